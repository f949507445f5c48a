/*
 * Serves gRPC calls that keep planned deliveries from a supplying stock to a target stock,
 * together with the substitutions recorded against those plans. The serving macro routes a call
 * through the host and inWorkspaceCall, and its body then reads or changes the plans and
 * substitutions held in that call's c.stocks. Create, CreateCSV and Update share checkPosition, so
 * one set of rules decides whether a position is acceptable. A substitution refers to its plan by
 * id, which is why deleting a plan also erases its substitutions. Replies are built by fillPlan
 * and fillSubstitution, which look up names and documents while filling.
 */
#include "ws_supply_plans_service.h"
#include "service_registry.h"

#include "csv_rows.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "supply_plan_products.h"
#include "workspace_call.h"

#include <algorithm>

namespace testservice {

namespace {

// These strings are the keys under which documents are linked and later read back. Linking and
// filling must use the same constant, otherwise a record's documents would not appear in its
// reply.
constexpr const char* kPlanEntity = "supply_plan";
constexpr const char* kSubstitutionEntity = "supply_plan_substitution";

// Scans the plans in order and returns a pointer to the stored element, so Update's writes through
// it change the stored plan directly. Do not keep the pointer across an insertion into or erasure
// from the plans.
PlanPosition* findPlan(WorkspaceCall& c, const std::string& id)
{
    for (PlanPosition& p : c.stocks.plans)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Cancelled substitutions are found too, which lets CancelSubstitution tell one that is already
// cancelled from an id that does not exist.
Substitution* findSubstitution(WorkspaceCall& c, const std::string& id)
{
    for (Substitution& s : c.stocks.substitutions)
        if (s.id == id)
            return &s;
    return nullptr;
}

// An id with no stock gives an empty name instead of an error, so a list can still show a plan
// whose stock cannot be found.
std::string stockName(WorkspaceCall& c, const std::string& id)
{
    const StockNode* s = c.stocks.stock(id);
    return s ? s->name : std::string();
}

// The units are optional on a product; without this check a product lacking them would be
// dereferenced through an empty value.
std::string unitName(const StockProduct& p)
{
    return p.units ? p.units->base().name() : std::string();
}

// A plan stores only ids, so names are resolved anew for each reply and follow later changes to a
// stock or product. The message is expected to be freshly added, since fields without a value are
// skipped, not cleared.
void fillPlan(WorkspaceCall& c, const PlanPosition& p, morlan::SupplyPlanFullMessage* m)
{
    m->set_id(p.id);
    m->set_providerid(p.providerId);
    m->set_providername(stockName(c, p.providerId));
    m->set_targetid(p.targetId);
    m->set_targetname(stockName(c, p.targetId));
    m->set_productid(p.productId);
    // When the product cannot be found, its id is still sent and the descriptive fields stay at
    // their defaults.
    if (const StockProduct* product = c.stocks.product(p.productId)) {
        m->set_productname(product->name);
        m->set_productmodel(product->model);
        m->set_productarticle(product->article);
        m->set_manufacturername(product->manufacturerName);
        m->set_unitname(unitName(*product));
    }
    m->set_plannedqty(quantityText(p.planned));
    if (p.note)
        m->set_note(*p.note);
    *m->mutable_createdat() = timestampOf(p.createdAt);
    *m->mutable_updatedat() = timestampOf(p.updatedAt);
    c.addDocuments(m->mutable_documents(), kPlanEntity, p.id);
}

// Serves both the substitution replies and the list view, so the two show the same fields. The
// workspace id comes from the call because the code reads none from the substitution.
void fillSubstitution(WorkspaceCall& c, const Substitution& s, morlan::SubstitutionMessage* m)
{
    m->set_id(s.id);
    m->set_workspaceid(c.workspaceId);
    m->set_planid(s.planId);
    m->set_substituteproductid(s.substituteProductId);
    m->set_qtyplanned(quantityText(s.qtyPlanned));
    m->set_qtysubstitute(quantityText(s.qtySubstitute));
    if (s.reason)
        m->set_reason(*s.reason);
    m->set_userid(s.userId);
    *m->mutable_createdat() = timestampOf(s.createdAt);
    // The presence of this timestamp is what marks a substitution as cancelled; for an active one
    // the field stays unset.
    if (s.cancelledAt)
        *m->mutable_cancelledat() = timestampOf(*s.cancelledAt);
    c.addDocuments(m->mutable_documents(), kSubstitutionEntity, s.id);
}

// Checks a position's stocks, product and quantity.
grpc::Status checkPosition(WorkspaceCall& c, const std::string& providerId, const std::string& targetId,
                           const std::string& productId, const std::string& plannedQty, double* planned)
{
    // The checks run in a fixed order: both stocks, the provider flag, the product, then the
    // quantity. The first failure decides the status, so a request with several mistakes reports
    // only one.
    const StockNode* provider = c.stocks.stock(providerId);
    if (!provider || !c.stocks.stock(targetId))
        return notFound("stock");
    if (!provider->isProvider)
        return invalidArgument("The supplying stock is no provider", "Склад-поставщик не отмечен как поставщик");
    if (!ensureStockProduct(c, productId))
        return notFound("product");
    // Text that does not parse and a value of zero or less get the same answer. The output
    // parameter is written only after this check, so on failure the caller's value is unchanged.
    const std::optional<double> qty = parseQuantity(plannedQty);
    if (!qty || *qty <= 0)
        return invalidArgument("The planned quantity must be a positive number",
                               "Плановое количество должно быть положительным числом");
    *planned = *qty;
    return grpc::Status::OK;
}

} // namespace

WsSupplyPlansService::WsSupplyPlansService(ServiceHost& host)
    : HostedService(host)
{
}

// Hands ownership to the caller through the grpc::Service base. Calls are served through the host,
// so it must outlive the returned service.
std::unique_ptr<grpc::Service> makeWsSupplyPlansService(ServiceHost& host)
{
    return std::make_unique<WsSupplyPlansService>(host);
}

// Defines one handler per use, with the braced body as the inner lambda, where in, out and c are
// in scope. The body is variadic because commas outside parentheses would otherwise split it into
// extra arguments. #Method completes the call path, so Create becomes
// "/morlan.WsSupplyPlansService/Create". The lambda's return type is deduced, so all returns in
// one body must agree on it.
#define MORLAN_TS_SERVE(Method, Request, Reply, ...)                                                                \
    grpc::ServerUnaryReactor* WsSupplyPlansService::Method(grpc::CallbackServerContext* ctx,                        \
                                                           const morlan::Request* request, morlan::Reply* response) \
    {                                                                                                                \
        return m_host.serve(ctx, "/morlan.WsSupplyPlansService/" #Method, request, response,                        \
                            [this](const morlan::Request& in, morlan::Reply& out, const RecordedCall& call) {       \
                                return inWorkspaceCall(m_host.state(), call, [&](WorkspaceCall& c) __VA_ARGS__);        \
                            });                                                                                      \
    }

// Collects all matches before cutting out a page, so the total covers the whole result. A limit or
// page below 1 becomes 20 or 1, and the reply carries the adjusted values. With 45 matches, limit
// 20 and page 3, from is 40, to is 45 and the page count is (45 + 19) / 20 = 3. A page past the
// end is empty but keeps the total.
MORLAN_TS_SERVE(ListPaginated, ListSupplyPlansPaginatedRequest, ListSupplyPlansPaginatedResponse, {
    std::vector<const PlanPosition*> matching;
    for (const PlanPosition& p : c.stocks.plans) {
        if (p.targetId != in.targetid())
            continue;
        // The search is a case-sensitive substring match on the product's name or article. A plan
        // whose product cannot be found is dropped only when there is search text.
        if (in.has_search() && !in.search().empty()) {
            const StockProduct* product = c.stocks.product(p.productId);
            if (!product || (product->name.find(in.search()) == std::string::npos &&
                             product->article.find(in.search()) == std::string::npos))
                continue;
        }
        matching.push_back(&p);
    }
    const int limit = in.limit() < 1 ? 20 : in.limit();
    const int page = in.page() < 1 ? 1 : in.page();
    const size_t from = std::min(matching.size(), size_t(page - 1) * size_t(limit));
    const size_t to = std::min(matching.size(), from + size_t(limit));
    for (size_t i = from; i < to; ++i)
        fillPlan(c, *matching[i], out.add_plans());
    out.set_total(std::int64_t(matching.size()));
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(int((matching.size() + size_t(limit) - 1) / size_t(limit)));
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(Create, CreateSupplyPlanRequest, MessageResponse, {
    double planned = 0;
    if (grpc::Status ok = checkPosition(c, in.providerid(), in.targetid(), in.productid(), in.plannedqty(), &planned);
        !ok.ok())
        return ok;
    if (!c.documentsExist(in.documentids()))
        return notFound("document");
    PlanPosition p;
    p.id = c.nextId("plan-");
    p.providerId = in.providerid();
    p.targetId = in.targetid();
    p.productId = in.productid();
    p.planned = planned;
    if (in.has_note())
        p.note = in.note();
    p.createdAt = p.updatedAt = nowSeconds();
    c.linkDocuments(in.documentids(), kPlanEntity, p.id);
    c.stocks.plans.push_back(std::move(p));
    out.set_message("Plan position created");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(CreateCSV, CreateSupplyPlanCSVRequest, SupplyPlanBatchResponse, {
    if (!c.documentsExist(in.documentids()))
        return notFound("document");
    std::vector<CsvRow> rows;
    bool byArticle = false;
    if (!parseCsv(in.data(), &rows, &byArticle))
        return invalidArgument("The CSV file has no product and quantity columns",
                               "В файле CSV нет столбцов товара и количества");
    int done = 0;
    for (const CsvRow& row : rows) {
        // The column is taken as a product id unless the parser reports articles. If several
        // products share the article, the last one wins, as the loop does not stop; with no match
        // the original text goes on to checkPosition.
        std::string productId = row.product;
        if (byArticle)
            for (const StockProduct& p : c.stocks.products)
                if (p.article == row.product)
                    productId = p.id;
        double planned = 0;
        const grpc::Status ok = checkPosition(c, in.providerid(), in.targetid(), productId, row.quantity, &planned);
        // A bad row is reported with its line number and skipped, while rows already added stay.
        // The call therefore still returns OK, and callers must look at both the count and the
        // errors.
        if (!ok.ok()) {
            out.add_errors("line " + std::to_string(row.line) + ": " + ok.error_message());
            continue;
        }
        PlanPosition p;
        p.id = c.nextId("plan-");
        p.providerId = in.providerid();
        p.targetId = in.targetid();
        p.productId = productId;
        p.planned = planned;
        p.createdAt = p.updatedAt = nowSeconds();
        // The documents are linked to each created plan. This has to come before the push_back,
        // which moves p and leaves its id unreliable.
        c.linkDocuments(in.documentids(), kPlanEntity, p.id);
        c.stocks.plans.push_back(std::move(p));
        ++done;
    }
    out.set_count(done);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(Update, UpdateSupplyPlanRequest, MessageResponse, {
    PlanPosition* p = findPlan(c, in.id());
    if (!p)
        return notFound("plan position");
    double planned = 0;
    if (grpc::Status ok = checkPosition(c, in.providerid(), in.targetid(), in.productid(), in.plannedqty(), &planned);
        !ok.ok())
        return ok;
    p->providerId = in.providerid();
    p->targetId = in.targetid();
    p->productId = in.productid();
    p->planned = planned;
    if (in.has_note())
        p->note = in.note();
    p->updatedAt = nowSeconds();
    out.set_message("Plan position updated");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(DeleteBatch, UUIDArrayRequest, SupplyPlanBatchResponse, {
    int done = 0;
    for (const std::string& id : in.ids()) {
        // Each id is looked up just before its removal, so a repeated id counts once: for an
        // existing plan listed twice, the count is 1 and the second occurrence adds a "not found"
        // error.
        if (!findPlan(c, id)) {
            out.add_errors(id + ": not found");
            continue;
        }
        std::erase_if(c.stocks.plans, [&](const PlanPosition& p) { return p.id == id; });
        // Substitutions go with their plan, cancelled ones included, so none is left pointing at a
        // removed id.
        std::erase_if(c.stocks.substitutions, [&](const Substitution& s) { return s.planId == id; });
        ++done;
    }
    out.set_count(done);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(CreateSubstitution, CreateSubstitutionRequest, SubstitutionResponse, {
    if (!findPlan(c, in.planid()))
        return notFound("plan position");
    if (!ensureStockProduct(c, in.substituteproductid()))
        return notFound("product");
    if (!c.documentsExist(in.documentids()))
        return notFound("document");
    const std::optional<double> planned = parseQuantity(in.qtyplanned());
    const std::optional<double> substitute = parseQuantity(in.qtysubstitute());
    if (!planned || !substitute || *planned <= 0 || *substitute <= 0)
        return invalidArgument("Both quantities must be positive numbers",
                               "Оба количества должны быть положительными числами");
    Substitution s;
    s.id = c.nextId("subst-");
    s.planId = in.planid();
    s.substituteProductId = in.substituteproductid();
    s.qtyPlanned = *planned;
    s.qtySubstitute = *substitute;
    if (in.has_reason())
        s.reason = in.reason();
    s.userId = c.userId;
    s.createdAt = nowSeconds();
    c.linkDocuments(in.documentids(), kSubstitutionEntity, s.id);
    c.stocks.substitutions.push_back(s);
    fillSubstitution(c, c.stocks.substitutions.back(), out.mutable_substitution());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListSubstitutions, ListSubstitutionsPaginatedRequest, ListSubstitutionsPaginatedResponse, {
    std::vector<const Substitution*> matching;
    for (const Substitution& s : c.stocks.substitutions) {
        const PlanPosition* plan = findPlan(c, s.planId);
        if (in.has_planid() && s.planId != in.planid())
            continue;
        // Only the plan knows the target stock, so with this filter a substitution without a plan
        // is left out; without the filter it stays listed.
        if (in.has_targetid() && (!plan || plan->targetId != in.targetid()))
            continue;
        if (!in.includecancelled() && s.cancelledAt)
            continue;
        matching.push_back(&s);
    }
    const int limit = in.limit() < 1 ? 20 : in.limit();
    const int page = in.page() < 1 ? 1 : in.page();
    const size_t from = std::min(matching.size(), size_t(page - 1) * size_t(limit));
    const size_t to = std::min(matching.size(), from + size_t(limit));
    for (size_t i = from; i < to; ++i) {
        const Substitution& s = *matching[i];
        morlan::SubstitutionViewMessage* v = out.add_substitutions();
        fillSubstitution(c, s, v->mutable_substitution());
        const PlanPosition* plan = findPlan(c, s.planId);
        // The plan's fields are left at their defaults if it is missing, while the substitution
        // itself is still returned.
        if (plan) {
            v->set_plannedproductid(plan->productId);
            if (const StockProduct* p = c.stocks.product(plan->productId)) {
                v->set_plannedproductname(p->name);
                v->set_plannedproductmodel(p->model);
            }
            v->set_targetid(plan->targetId);
            v->set_targetname(stockName(c, plan->targetId));
            v->set_providerid(plan->providerId);
            v->set_providername(stockName(c, plan->providerId));
        }
        if (const StockProduct* p = c.stocks.product(s.substituteProductId)) {
            v->set_substituteproductname(p->name);
            v->set_substituteproductmodel(p->model);
        }
        v->set_username(c.userNameAndEmail(s.userId).first);
        // Counts the documents that fillSubstitution put into the nested message above, so it must
        // run after that call.
        v->set_documentcount(v->substitution().documents_size());
    }
    out.set_total(std::int64_t(matching.size()));
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(int((matching.size() + size_t(limit) - 1) / size_t(limit)));
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(CancelSubstitution, CancelSubstitutionRequest, SubstitutionResponse, {
    Substitution* s = findSubstitution(c, in.id());
    if (!s)
        return notFound("substitution");
    if (s->cancelledAt)
        return invalidArgument("The substitution is already cancelled", "Замена уже отменена");
    s->cancelledAt = nowSeconds();
    fillSubstitution(c, *s, out.mutable_substitution());
    return grpc::Status::OK;
})

#undef MORLAN_TS_SERVE

} // namespace testservice
