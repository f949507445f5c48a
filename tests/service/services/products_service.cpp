/*
 * Serves the product catalogue of a workspace from memory: listing, creating, CSV import, editing,
 * deleting, and links between analogous products. Each RPC hands a small lambda to serveProducts,
 * which settles the user, the workspace and the right to write, then runs the lambda with the
 * state locked. The lambdas share ProductsState, where products and analog links of all workspaces
 * lie together, so they reach a product by id through findProduct, which hides those of other
 * workspaces. OrgsState is only read, to copy a manufacturer into a product. Batch and import
 * calls answer OK and report refused items as error texts beside a count.
 */
#include "products_service.h"
#include "service_registry.h"

#include "directory_errors.h"
#include "directory_paging.h"
#include "org_records.h"
#include "orgs_state.h"
#include "products_state.h"
#include "service_host.h"
#include "workspace_caller.h"
#include "workspace_scope.h"
#include "workspace_state.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace testservice {

namespace {

using org_records::now;

grpc::Status productNotFound() { return notFound("Product not found", "Товар не найден"); }

// Reading is open to every member; changing products and analogs needs the
// owner, assistant or manager role. A workspace the service does not keep
// (the account's own, of tests that scope tokens by hand) has no roles to check.
bool isWriteMethod(const std::string& method)
{
    // Only these five names count as reading; any other name is treated as a write. A new read
    // method must be added here, or members without a managing role will be refused. The names
    // must match the strings the handlers pass to serveProducts exactly.
    static const char* const readers[] = {"ListIDs", "List", "Get", "GetBatch", "ListAnalogs"};
    for (const char* r : readers)
        if (method == r)
            return false;
    return true;
}

bool mayChangeProducts(WorkspaceState& workspaces, const std::string& ws, const std::string& userId)
{
    WorkspaceRecord* record = workspaces.find(ws);
    if (record == nullptr)
        return true;
    const WorkspaceMemberRecord* member = record->member(userId);
    // One bit shared with kWsManageBits is enough; the member does not need them all.
    return member == nullptr || (member->acl & kWsManageBits) != 0;
}

// Every method: the caller's workspace, the products (and the directory, for
// manufacturers) locked.
template <typename Req, typename Resp, typename Body>
grpc::ServerUnaryReactor* serveProducts(ServiceHost& host, grpc::CallbackServerContext* ctx, const char* method,
                                        const Req* request, Resp* response, Body body)
{
    // The method name serves twice: joined to the service prefix it forms the full RPC path for
    // the host, and on its own it decides the write flag. That flag is worked out here, once per
    // call, and captured by value, as are body and the flag's companions, while host is captured
    // by reference.
    return host.serve(ctx, std::string("/morlan.WsProductsService/") + method, request, response,
                      [&host, body, write = isWriteMethod(method)](const Req& in, Resp& out,
                                                                   const RecordedCall& call) {
                          return asSignedIn(host.state(), call, [&](const std::string& userId) {
                              // An ended workspace session is answered before any workspace is
                              // chosen, so such a call cannot fall back to the user's default
                              // workspace below and read or change products there.
                              if (workspaceSessionEnded(host.state(), call))
                                  return wserr::contextGone();
                              // The scope carried by the call wins; workspaceIdOf(userId) is used
                              // only when the call has none.
                              const std::string ws =
                                  scopedWorkspace(host.state(), call).value_or(workspaceIdOf(userId));
                              // Taken after the session and scope lookups above and held until
                              // body returns. The role check and the change therefore happen under
                              // one lock, and the pointers and references that body takes into the
                              // state stay good for its whole run. A body must not keep them
                              // beyond its return.
                              auto lock = host.state().lock();
                              if (write && !mayChangeProducts(host.state().get<WorkspaceState>(lock), ws, userId))
                                  return wserr::forbidden();
                              return body(in, out, host.state().get<ProductsState>(lock),
                                          host.state().get<OrgsState>(lock), ws);
                          });
                      });
}

morlan::WsProduct* findProduct(ProductsState& s, const std::string& ws, const std::string& id)
{
    auto it = s.products.find(id);
    return it == s.products.end() || it->second.workspaceid() != ws ? nullptr : &it->second;
}

// The manufacturer for a tax number: empty means none; else the directory's entry.
grpc::Status setManufacturer(morlan::WsProduct& p, const OrgsState& orgs, const std::string& inn)
{
    // An empty INN succeeds and removes a manufacturer already set, so callers can pass an
    // optional field straight through.
    if (inn.empty()) {
        p.clear_manufacturer();
        return grpc::Status::OK;
    }
    // Only the directory is searched, not the outside registry: an INN present just in
    // orgs.external is refused here. On refusal p is left as it was. On success the entry is
    // copied, so later changes in the directory do not reach products that already carry it.
    auto it = orgs.directory.find(inn);
    if (it == orgs.directory.end())
        return notFound("The manufacturer is not in the directory", "Производителя нет в справочнике");
    *p.mutable_manufacturer() = it->second;
    return grpc::Status::OK;
}

// The one place where products enter the store. It takes p by value and overwrites id, workspace,
// active flag and both times, so callers fill in just the descriptive fields. They must finish
// their checks first, since nothing here can refuse. Both times come from one now() call, so a
// product that was never edited has equal createdat and updatedat.
std::string addProduct(ProductsState& s, const std::string& ws, morlan::WsProduct p)
{
    p.set_id(s.nextId());
    p.set_workspaceid(ws);
    p.set_isactive(true);
    *p.mutable_createdat() = now();
    *p.mutable_updatedat() = p.createdat();
    s.products[p.id()] = p;
    return p.id();
}

// One CSV record: fields separated by ",", quoted fields may hold commas,
// doubled quotes and line breaks. Returns false at the end of the text.
bool readRecord(const std::string& text, std::size_t& pos, std::vector<std::string>& fields, bool& broken)
{
    // Both outputs are reset on each call, so a caller can reuse one vector for all records. pos
    // is the only thing carried between calls and ends up just past the record's line break.
    fields.clear();
    broken = false;
    // Text that ends in a line break yields no extra empty record, because pos already equals the
    // size here. An empty line in the middle does yield a record, with one empty field.
    if (pos >= text.size())
        return false;
    std::string field;
    bool quoted = false;
    // Tells whether the current field has any content yet. A quote opens a quoted part only as the
    // first character of a field; later it is plain text, so 5" stays 5". It is reset at a comma
    // but not at a closing quote.
    bool started = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one, and the second is stepped over.
                // The field "a ""b"", c" is read as a "b", c. A quote followed by anything else
                // closes the quoted part, and further text up to the comma is still added to the
                // field.
                if (pos < text.size() && text[pos] == '"') {
                    field += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                // Commas, line breaks and carriage returns inside quotes are kept as they are;
                // only outside quotes do they end something or get dropped.
                field += c;
            }
        } else if (c == '"' && !started) {
            quoted = true;
            started = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            started = false;
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            // Carriage returns outside quotes never get here, so files with CRLF and LF line ends
            // read alike.
            field += c;
            started = true;
        }
    }
    if (quoted)
        broken = true; // a quote left open up to the end of the chunk
    // The last field has no comma after it and is added here. A record "x," therefore gives two
    // fields, x and an empty one.
    fields.push_back(field);
    return true;
}

// True also for a record of nothing but commas, since all its fields are empty, not just for an
// empty line. Spaces and tabs count as empty too.
bool blank(const std::vector<std::string>& fields)
{
    for (const std::string& f : fields) {
        if (f.find_first_not_of(" \t") != std::string::npos)
            return false;
    }
    return true;
}

bool digitsOnly(const std::string& s)
{
    // The unsigned type matters: std::isdigit is undefined for negative values, which plain char
    // can hold for UTF-8 bytes such as Cyrillic letters. An empty string passes, so the caller
    // checks for emptiness itself.
    for (unsigned char c : s) {
        if (!std::isdigit(c))
            return false;
    }
    return true;
}

// The seven product columns, by their canonical names.
const std::vector<std::string>& csvColumns()
{
    // The order is part of the contract: the import compares the whole header with this list and
    // then reads name to description by the fixed positions 0 to 4. Moving an entry means changing
    // those positions as well, and the pair at 5 and 6 that the import swaps.
    static const std::vector<std::string> columns{"name",        "full_name", "model",           "article",
                                                  "description", "unit",      "inn_manufacturer"};
    return columns;
}

// Names are looked up on each reply instead of being stored with the link, so a renamed product
// shows its new name at once. If either product is gone, its name and model are simply left unset.
void fillAnalogNames(morlan::ProductAnalog& a, const ProductsState& s)
{
    if (auto it = s.products.find(a.productid()); it != s.products.end()) {
        a.set_productname(it->second.name());
        a.set_productmodel(it->second.model());
    }
    if (auto it = s.products.find(a.analogproductid()); it != s.products.end()) {
        a.set_analogproductname(it->second.name());
        a.set_analogproductmodel(it->second.model());
    }
}

// The ids of a batch that belong to the workspace; the others get an error text.
template <typename Ids, typename Errors, typename Body>
int forEachProduct(ProductsState& s, const std::string& ws, const Ids& ids, Errors* errors, Body body)
{
    // Counts the successful ids only. One bad id does not stop the rest, and an id listed twice
    // runs body twice and counts twice. The loop goes over ids, not over s.products, but body gets
    // a reference into the store, so it should not erase the product it is given.
    int done = 0;
    for (const std::string& id : ids) {
        if (morlan::WsProduct* p = findProduct(s, ws, id)) {
            body(*p);
            ++done;
        } else {
            errors->Add(id + ": product not found");
        }
    }
    return done;
}

} // namespace

ProductsService::ProductsService(ServiceHost& host)
    : HostedService(host)
{
}

// The caller owns the service and sees it only as a grpc::Service, so the concrete class stays out
// of its sight.
std::unique_ptr<grpc::Service> makeProductsService(ServiceHost& host)
{
    return std::make_unique<ProductsService>(host);
}

grpc::ServerUnaryReactor* ProductsService::ListIDs(grpc::CallbackServerContext* ctx,
                                                   const morlan::ListProductIDsRequest* request,
                                                   morlan::UUIDArrayResponse* response)
{
    return serveProducts(m_host, ctx, "ListIDs", request, response,
                         [](const morlan::ListProductIDsRequest&, morlan::UUIDArrayResponse& out, ProductsState& s,
                            OrgsState&, const std::string& ws) {
                             // Inactive products are included and there is no paging; the reply
                             // holds every id of the workspace.
                             for (const auto& [id, p] : s.products) {
                                 if (p.workspaceid() == ws)
                                     out.add_ids(id);
                             }
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::List(grpc::CallbackServerContext* ctx,
                                                const morlan::ListProductsRequest* request,
                                                morlan::ListProductsResponse* response)
{
    return serveProducts(m_host, ctx, "List", request, response,
                         [](const morlan::ListProductsRequest& in, morlan::ListProductsResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             // Holds pointers into s.products, not copies, so only the products of
                             // the chosen page need to be written to the reply. This relies on the
                             // lock held by serveProducts and on nothing being erased in between.
                             std::vector<const morlan::WsProduct*> hits;
                             for (const auto& [id, p] : s.products) {
                                 // Without onlyactive the list holds active and inactive products
                                 // alike.
                                 if (p.workspaceid() != ws || (in.onlyactive() && !p.isactive()))
                                     continue;
                                 if (matchesSearch(in.search(), {p.name(), p.fullname(), p.model(), p.article()}))
                                     hits.push_back(&p);
                             }
                             // Filtering is finished before paging, so the page is cut from the
                             // matches and not from the whole catalogue. The reply takes page and
                             // limit from the window that pageInto returns, not from the request.
                             const PageWindow w = pageInto(hits, in.page(), in.limit(), out.mutable_products());
                             out.set_page(w.page);
                             out.set_limit(w.limit);
                             out.set_total(w.total);
                             out.set_totalpages(w.totalPages);
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::Get(grpc::CallbackServerContext* ctx,
                                               const morlan::GetProductRequest* request,
                                               morlan::ProductResponse* response)
{
    return serveProducts(m_host, ctx, "Get", request, response,
                         [](const morlan::GetProductRequest& in, morlan::ProductResponse& out, ProductsState& s,
                            OrgsState&, const std::string& ws) {
                             const morlan::WsProduct* p = findProduct(s, ws, in.id());
                             if (!p)
                                 return productNotFound();
                             *out.mutable_product() = *p;
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::GetBatch(grpc::CallbackServerContext* ctx,
                                                    const morlan::GetProductBatchRequest* request,
                                                    morlan::GetProductBatchResponse* response)
{
    return serveProducts(m_host, ctx, "GetBatch", request, response,
                         [](const morlan::GetProductBatchRequest& in, morlan::GetProductBatchResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             // Unknown and foreign ids are skipped without an error, so the reply
                             // can be shorter than the request. Products come in the order asked
                             // for, and an id given twice comes back twice; clients must match by
                             // id, not by position.
                             for (const std::string& id : in.ids()) {
                                 if (const morlan::WsProduct* p = findProduct(s, ws, id))
                                     *out.add_products() = *p;
                             }
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::Create(grpc::CallbackServerContext* ctx,
                                                  const morlan::CreateProductRequest* request,
                                                  morlan::CreateProductResponse* response)
{
    return serveProducts(m_host, ctx, "Create", request, response,
                         [](const morlan::CreateProductRequest& in, morlan::CreateProductResponse& out,
                            ProductsState& s, OrgsState& orgs, const std::string& ws) {
                             // All checks come before addProduct, so a refused request stores
                             // nothing and uses up no id.
                             if (in.name().empty())
                                 return invalid("The name must not be empty", "Название не может быть пустым");
                             // A product made without choosing a unit carries the default set, whose
                             // base unit has no name yet.
                             if (!in.has_units())
                                 return invalid("The product needs a unit set", "У товара должен быть набор единиц");
                             morlan::WsProduct p;
                             p.set_name(in.name());
                             p.set_fullname(in.fullname());
                             p.set_model(in.model());
                             p.set_article(in.article());
                             p.set_description(in.description());
                             *p.mutable_units() = in.units();
                             // p is still a local here; returning the status as it is gives the
                             // client the directory's own error texts.
                             if (grpc::Status bad = setManufacturer(p, orgs, in.innmanufacturer()); !bad.ok())
                                 return bad;
                             out.set_id(addProduct(s, ws, p));
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::CreateCSV(grpc::CallbackServerContext* ctx,
                                                     const morlan::CreateProductCSVRequest* request,
                                                     morlan::ProductBatchResponse* response)
{
    return serveProducts(
        m_host, ctx, "CreateCSV", request, response,
        [](const morlan::CreateProductCSVRequest& in, morlan::ProductBatchResponse& out, ProductsState& s,
           OrgsState& orgs, const std::string& ws) {
            // Lets a test make the next imports fail as an expired session would: the call itself
            // succeeds, nothing is created and the only error reads "token expired". Each such
            // reply uses up one of the counter, so with 2 the third import works normally.
            if (s.expiredImportReplies > 0) {
                --s.expiredImportReplies;
                out.set_count(0);
                out.add_errors("token expired");
                return grpc::Status::OK;
            }
            const std::string& text = in.data();
            std::size_t pos = 0;
            std::vector<std::string> header;
            bool broken = false;
            // The client's column order names the manufacturer before the
            // unit; the older order (unit first) is read as well.
            std::vector<std::string> clientOrder = csvColumns();
            // Positions 5 and 6 are unit and inn_manufacturer, so the swap yields the client's
            // order and leaves the first five columns alone.
            std::swap(clientOrder[5], clientOrder[6]);
            // The header must equal one of the two orders exactly, with no trimming or change of
            // case. An empty text fails here too, since readRecord returns false. This is the one
            // fault that refuses the whole import; those found further down cost only their own
            // row.
            if (!readRecord(text, pos, header, broken) || (header != csvColumns() && header != clientOrder))
                return invalid("The CSV header is not the product columns",
                               "Заголовок CSV не совпадает со столбцами товаров");
            // With the client's order the unit is read from field 6 and the INN from field 5; with
            // the other order it is the reverse. Everything below goes through these two indices
            // and need not know which header came.
            const std::size_t unitAt = header == clientOrder ? 6 : 5;
            const std::size_t innAt = header == clientOrder ? 5 : 6;
            int created = 0;
            int line = 1;
            std::vector<std::string> row;
            while (readRecord(text, pos, row, broken)) {
                ++line;
                if (blank(row))
                    continue;
                const std::string where = "line " + std::to_string(line) + ": ";
                // Must come before any row[...] access below, which relies on exactly seven
                // fields.
                if (broken || row.size() != csvColumns().size()) {
                    out.add_errors(where + "expected 7 fields, found " + std::to_string(row.size()));
                    continue;
                }
                if (row[0].empty()) {
                    out.add_errors(where + "the name is empty");
                    continue;
                }
                if (row[unitAt].empty()) {
                    out.add_errors(where + "the unit is empty");
                    continue;
                }
                const std::string& inn = row[innAt];
                // An empty INN is allowed and means no manufacturer. Otherwise the form is checked
                // before the lookup, so a nine-digit 770123456 is reported as malformed, while a
                // well-formed 7701234567 goes on to the directory and may be refused there with a
                // different text.
                if (!inn.empty() && (!digitsOnly(inn) || (inn.size() != 10 && inn.size() != 12))) {
                    out.add_errors(where + "the manufacturer's INN is not 10 or 12 digits");
                    continue;
                }
                morlan::WsProduct p;
                p.set_name(row[0]);
                p.set_fullname(row[1]);
                p.set_model(row[2]);
                p.set_article(row[3]);
                p.set_description(row[4]);
                // "pcs/pieces", as the export writes a unit, or a bare name.
                const std::string& unit = row[unitAt];
                // Splits at the first slash only: "pcs/pieces" gives slash 3, name "pcs" and full
                // name "pieces". A bare "kg" has no slash and is used for both.
                const std::size_t slash = unit.find('/');
                p.mutable_units()->mutable_base()->set_name(slash == std::string::npos ? unit : unit.substr(0, slash));
                p.mutable_units()->mutable_base()->set_fullname(slash == std::string::npos ? unit
                                                                                           : unit.substr(slash + 1));
                // A row has no column for the conversion or the precision, so imported products
                // get these fixed values.
                p.mutable_units()->mutable_base()->set_tobase("1");
                p.mutable_units()->set_precision(3);
                // The status is dropped and replaced with a text that names the line. Since p is
                // not stored yet, skipping the row leaves nothing behind.
                if (!setManufacturer(p, orgs, inn).ok()) {
                    out.add_errors(where + "the manufacturer " + inn + " is not in the directory");
                    continue;
                }
                addProduct(s, ws, p);
                ++created;
            }
            // Rows created before or after a bad one stay; there is no rollback. A client has to
            // read the errors even when the status is OK.
            out.set_count(created);
            return grpc::Status::OK;
        });
}

grpc::ServerUnaryReactor* ProductsService::Update(grpc::CallbackServerContext* ctx,
                                                  const morlan::UpdateProductRequest* request,
                                                  morlan::MessageResponse* response)
{
    return serveProducts(m_host, ctx, "Update", request, response,
                         [](const morlan::UpdateProductRequest& in, morlan::MessageResponse& out, ProductsState& s,
                            OrgsState&, const std::string& ws) {
                             morlan::WsProduct* p = findProduct(s, ws, in.id());
                             if (!p)
                                 return productNotFound();
                             // Checked before the first setter, because p points at the stored
                             // product and a later refusal would leave it half changed.
                             if (in.name().empty())
                                 return invalid("The name must not be empty", "Название не может быть пустым");
                             // Replaces all five texts, so a field left empty in the request
                             // empties the stored one; there is no partial update. Units and
                             // manufacturer are not touched here.
                             p->set_name(in.name());
                             p->set_fullname(in.fullname());
                             p->set_model(in.model());
                             p->set_article(in.article());
                             p->set_description(in.description());
                             *p->mutable_updatedat() = now();
                             out.set_message("Product updated");
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::UpdateUnits(grpc::CallbackServerContext* ctx,
                                                       const morlan::UpdateProductUnitsRequest* request,
                                                       morlan::MessageResponse* response)
{
    return serveProducts(m_host, ctx, "UpdateUnits", request, response,
                         [](const morlan::UpdateProductUnitsRequest& in, morlan::MessageResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             morlan::WsProduct* p = findProduct(s, ws, in.id());
                             if (!p)
                                 return productNotFound();
                             // Stricter than Create, which accepts a unit set whose base unit has
                             // no name: once units are edited, the base must be named. The new set
                             // then replaces the old one whole, so units missing from the request
                             // are lost.
                             if (in.units().base().name().empty())
                                 return invalid("The product needs a base unit", "У товара должна быть базовая единица");
                             *p->mutable_units() = in.units();
                             *p->mutable_updatedat() = now();
                             out.set_message("Units updated");
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::SetActive(grpc::CallbackServerContext* ctx,
                                                     const morlan::SetActiveProductRequest* request,
                                                     morlan::MessageResponse* response)
{
    return serveProducts(m_host, ctx, "SetActive", request, response,
                         [](const morlan::SetActiveProductRequest& in, morlan::MessageResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             morlan::WsProduct* p = findProduct(s, ws, in.id());
                             if (!p)
                                 return productNotFound();
                             // A deactivated product stays in the store: Get and ListIDs still
                             // return it, and List leaves it out only when asked for active ones.
                             // Setting the value it already has succeeds too and still moves
                             // updatedat.
                             p->set_isactive(in.active());
                             *p->mutable_updatedat() = now();
                             out.set_message(in.active() ? "Product activated" : "Product deactivated");
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::SetActiveBatch(grpc::CallbackServerContext* ctx,
                                                          const morlan::SetActiveBatchProductRequest* request,
                                                          morlan::ProductBatchResponse* response)
{
    return serveProducts(m_host, ctx, "SetActiveBatch", request, response,
                         [](const morlan::SetActiveBatchProductRequest& in, morlan::ProductBatchResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             // in.ids() may mix good and bad ids: the good ones are switched, the
                             // others end up in errors, and count tells how many were switched.
                             out.set_count(forEachProduct(s, ws, in.ids(), out.mutable_errors(),
                                                          [&](morlan::WsProduct& p) {
                                                              p.set_isactive(in.active());
                                                              *p.mutable_updatedat() = now();
                                                          }));
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::Delete(grpc::CallbackServerContext* ctx,
                                                  const morlan::DeleteProductRequest* request,
                                                  morlan::MessageResponse* response)
{
    return serveProducts(m_host, ctx, "Delete", request, response,
                         [](const morlan::DeleteProductRequest& in, morlan::MessageResponse& out, ProductsState& s,
                            OrgsState&, const std::string& ws) {
                             if (!findProduct(s, ws, in.id()))
                                 return productNotFound();
                             // Erases by the request's id; the pointer findProduct gave was needed
                             // only to prove that the product is in this workspace.
                             s.products.erase(in.id());
                             out.set_message("Product deleted");
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::DeleteBatch(grpc::CallbackServerContext* ctx,
                                                       const morlan::UUIDArrayRequest* request,
                                                       morlan::ProductBatchResponse* response)
{
    return serveProducts(m_host, ctx, "DeleteBatch", request, response,
                         [](const morlan::UUIDArrayRequest& in, morlan::ProductBatchResponse& out, ProductsState& s,
                            OrgsState&, const std::string& ws) {
                             // Deleting takes two steps. The first only copies the ids, because p
                             // refers to an element of s.products and must stay alive while
                             // forEachProduct uses it. The second erases by the copied ids; for an
                             // id listed twice the second erase finds nothing and does no harm.
                             std::vector<std::string> gone;
                             out.set_count(forEachProduct(s, ws, in.ids(), out.mutable_errors(),
                                                          [&](morlan::WsProduct& p) { gone.push_back(p.id()); }));
                             for (const std::string& id : gone)
                                 s.products.erase(id);
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::CreateAnalog(grpc::CallbackServerContext* ctx,
                                                        const morlan::CreateProductAnalogRequest* request,
                                                        morlan::ProductAnalogResponse* response)
{
    return serveProducts(m_host, ctx, "CreateAnalog", request, response,
                         [](const morlan::CreateProductAnalogRequest& in, morlan::ProductAnalogResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             // Both ends must lie in the caller's workspace, so a link never joins
                             // two workspaces; ListAnalogs and DeleteAnalog rely on this and check
                             // one end only. An unknown id is reported as not found even if both
                             // ends are the same.
                             if (!findProduct(s, ws, in.productid()) || !findProduct(s, ws, in.analogproductid()))
                                 return productNotFound();
                             if (in.productid() == in.analogproductid())
                                 return invalid("A product is not its own analog", "Товар не может быть своим аналогом");
                             morlan::ProductAnalog a;
                             a.set_id(s.nextId());
                             a.set_productid(in.productid());
                             a.set_analogproductid(in.analogproductid());
                             // The ratio is a string, and an empty one becomes "1".
                             a.set_ratio(in.ratio().empty() ? "1" : in.ratio());
                             a.set_isbidirectional(in.isbidirectional());
                             a.set_note(in.note());
                             *a.mutable_createdat() = now();
                             // Stored before the names are filled in, so the kept link holds ids
                             // only. The names and the inverted flag belong to the reply copy.
                             s.analogs[a.id()] = a;
                             fillAnalogNames(a, s);
                             a.set_inverted(false);
                             *out.mutable_analog() = a;
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::ListAnalogs(grpc::CallbackServerContext* ctx,
                                                       const morlan::ListProductAnalogsRequest* request,
                                                       morlan::ListProductAnalogsResponse* response)
{
    return serveProducts(m_host, ctx, "ListAnalogs", request, response,
                         [](const morlan::ListProductAnalogsRequest& in, morlan::ListProductAnalogsResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             if (!findProduct(s, ws, in.productid()))
                                 return productNotFound();
                             for (const auto& [id, link] : s.analogs) {
                                 const bool direct = link.productid() == in.productid();
                                 // Links are stored once, even the two-way ones. For a link from A
                                 // to B, asking for A finds it as direct; asking for B finds it
                                 // only if it is bidirectional.
                                 const bool reverse = link.isbidirectional() && link.analogproductid() == in.productid();
                                 if (!direct && !reverse)
                                     continue;
                                 morlan::ProductAnalog a = link;
                                 fillAnalogNames(a, s);
                                 // The two ids are not swapped for a reverse match. With a two-way
                                 // link from A to B, a request for B still gets productid A and
                                 // analogproductid B, and inverted set to true tells the client to
                                 // read the link from the other side.
                                 a.set_inverted(!direct);
                                 *out.add_analogs() = a;
                             }
                             return grpc::Status::OK;
                         });
}

grpc::ServerUnaryReactor* ProductsService::DeleteAnalog(grpc::CallbackServerContext* ctx,
                                                        const morlan::DeleteProductAnalogRequest* request,
                                                        morlan::MessageResponse* response)
{
    return serveProducts(m_host, ctx, "DeleteAnalog", request, response,
                         [](const morlan::DeleteProductAnalogRequest& in, morlan::MessageResponse& out,
                            ProductsState& s, OrgsState&, const std::string& ws) {
                             auto it = s.analogs.find(in.id());
                             // A link has no workspace of its own, so it is judged by its first
                             // product. A link of another workspace gets the same answer as an
                             // unknown id.
                             if (it == s.analogs.end() || !findProduct(s, ws, it->second.productid()))
                                 return notFound("Analog link not found", "Связь аналогов не найдена");
                             s.analogs.erase(it);
                             out.set_message("Analog link deleted");
                             return grpc::Status::OK;
                         });
}

} // namespace testservice
