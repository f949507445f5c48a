/*
 * Answers the workspace report RPCs by computing their figures from the stock journal, the plan
 * positions and the substitutions in c.stocks. MORLAN_TS_SERVE generates each handler, which
 * enters through m_host.serve, obtains a WorkspaceCall from inWorkspaceCall and then runs the
 * report body to fill the reply. Reports with a period parse it first and return its error before
 * they write any rows. In a journal entry kt is the stock that gives and dt the stock that
 * receives, and the sign of every movement follows from that. The helpers in the unnamed namespace
 * hold the arithmetic that several reports share, and quantities leave as text through
 * quantityText.
 */
#include "ws_reports_service.h"
#include "service_registry.h"

#include "service_host.h"
#include "workspace_call.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace testservice {

namespace {

// The seconds a period covers; false for a bound that is no calendar date.
struct Period {
    // The defaults are the extreme values, so a bound that is never set leaves that side of the
    // period open.
    std::int64_t from = INT64_MIN;
    std::int64_t to = INT64_MAX;
    // Both ends are inclusive, which is why periodOf stores the last second of the final day and
    // not the following midnight. If from lies after to, nothing matches and the report has no
    // entries from the period.
    bool contains(std::int64_t t) const { return t >= from && t <= to; }
};

// Writes the result only on success, so a failed parse leaves the caller's value as it was.
bool parseDay(const std::string& text, std::int64_t* seconds)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c detects leftover text: "2024-03-05" converts three fields and passes, while
    // "2024-03-05T" converts four and is refused. Too few fields give a count below three and fail
    // as well.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // The remaining fields stay zero, which means midnight. tm counts years from 1900 and months
    // from 0, so 2024-03-05 becomes 124, 2 and 5; timegm reads it as UTC whatever the time zone of
    // the machine.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    *seconds = timegm(&tm);
    return true;
}

// Turns the optional text bounds into seconds. An empty bound keeps the open default from Period;
// on an error the period may be half filled, so callers must return the status and not use it.
grpc::Status periodOf(const morlan::DateRange& range, Period* period)
{
    std::int64_t day = 0;
    if (!range.datefrom().empty()) {
        if (!parseDay(range.datefrom(), &day))
            return invalidArgument("The period's start is no date", "Начало периода не является датой");
        period->from = day;
    }
    if (!range.dateto().empty()) {
        if (!parseDay(range.dateto(), &day))
            return invalidArgument("The period's end is no date", "Конец периода не является датой");
        // Moves from the first to the last second of the day so that the whole end date counts:
        // 1970-01-02 starts at 86400 and ends at 172799.
        period->to = day + 86'399;
    }
    return grpc::Status::OK;
}

// Describes a product in a report row. The id is set before the lookup, so a row whose product is
// not found still says which product it concerns.
void fillProduct(WorkspaceCall& c, const std::string& productId, morlan::ReportProductInfo* m)
{
    m->set_productid(productId);
    const StockProduct* p = c.stocks.product(productId);
    if (!p)
        return;
    m->set_productname(p->name);
    m->set_productfullname(p->fullName);
    m->set_productmodel(p->model);
    m->set_productarticle(p->article);
    m->set_productdescription(p->description);
    // mutable_manufacturer() creates the submessage as soon as it is called; the check keeps the
    // field unset when there is neither an INN nor a name.
    if (!p->manufacturerInn.empty() || !p->manufacturerName.empty()) {
        m->mutable_manufacturer()->set_inn(p->manufacturerInn);
        m->mutable_manufacturer()->set_shortname(p->manufacturerName);
    }
    if (p->units)
        *m->mutable_unit() = *p->units;
}

// Gives an empty string when no stock node is found, so callers can pass either side of a journal
// entry without checking it first.
std::string nameOf(WorkspaceCall& c, const std::string& stockId)
{
    const StockNode* s = c.stocks.stock(stockId);
    return s ? s->name : std::string();
}

std::string pathOf(WorkspaceCall& c, const std::string& stockId)
{
    const StockNode* s = c.stocks.stock(stockId);
    return s ? s->path : std::string();
}

// Formats a share with two decimals: 30 of 120 gives "25.00". A whole of zero gives "0.00" and
// avoids the division, which matters for products with nothing planned or no movement.
std::string percent(double part, double whole)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", whole == 0 ? 0.0 : part * 100.0 / whole);
    return buffer;
}

// A template because the report rows are unrelated message types that merely have the same
// set_username and set_useremail methods.
template <typename Entry>
void setUser(WorkspaceCall& c, const std::string& userId, Entry* m)
{
    const auto [name, email] = c.userNameAndEmail(userId);
    m->set_username(name);
    m->set_useremail(email);
}

// What was delivered on a plan: moves of its product from the provider to
// the target that were not reversed.
double delivered(WorkspaceCall& c, const PlanPosition& p)
{
    // A delivery is matched by product, provider and target, as a journal entry is not compared
    // with a plan id. With standing moves of 4 and 3 and a reversed one of 5, the result is 7.
    double sum = 0;
    for (const JournalEntry& e : c.stocks.journal)
        if (e.stands() && e.productId == p.productId && e.kt == p.providerId && e.dt == p.targetId)
            sum += e.quantity;
    return sum;
}

// Adds up the planned quantity of the substitutions tied to this position by its id, leaving out
// those that have a cancellation time.
double substituted(WorkspaceCall& c, const PlanPosition& p)
{
    double sum = 0;
    for (const Substitution& s : c.stocks.substitutions)
        if (s.planId == p.id && !s.cancelledAt)
            sum += s.qtyPlanned;
    return sum;
}

// Writes one row per plan position for the three settlement reports. An empty id switches its
// filter off, so the summary passes two empty strings and gets every position.
void settlement(WorkspaceCall& c, morlan::SettlementResponse& out, const std::string& providerId,
                const std::string& targetId)
{
    for (const PlanPosition& p : c.stocks.plans) {
        if ((!providerId.empty() && p.providerId != providerId) || (!targetId.empty() && p.targetId != targetId))
            continue;
        morlan::SettlementEntry* e = out.add_entries();
        fillProduct(c, p.productId, e->mutable_product());
        e->set_providerid(p.providerId);
        e->set_providername(nameOf(c, p.providerId));
        e->set_targetid(p.targetId);
        e->set_targetname(nameOf(c, p.targetId));
        const double done = delivered(c, p);
        e->set_plannedqty(quantityText(p.planned));
        e->set_deliveredqty(quantityText(done));
        // Clamped at zero so that an excess delivery is not shown as a negative debt: 10 planned
        // and 12 delivered gives 0.
        e->set_debtqty(quantityText(std::max(0.0, p.planned - done)));
        e->set_actualsource(nameOf(c, p.providerId));
        e->set_substitutedqty(quantityText(substituted(c, p)));
    }
}

// Fills one row shared by the transfer, incoming and outgoing reports; the source is the kt side
// and the destination the dt side, whichever stock was asked for. The note is set only if the
// entry has one.
void transfer(WorkspaceCall& c, const JournalEntry& j, morlan::StockTransferEntry* e)
{
    fillProduct(c, j.productId, e->mutable_product());
    *e->mutable_date() = timestampOf(j.createdAt);
    e->set_quantity(quantityText(j.quantity));
    e->set_sourcestockid(j.kt);
    e->set_sourcestockname(nameOf(c, j.kt));
    e->set_deststockid(j.dt);
    e->set_deststockname(nameOf(c, j.dt));
    if (j.note)
        e->set_note(*j.note);
    setUser(c, j.userId, e);
}

// Journal entries of a period that pass `keep`, oldest first; with
// `standingOnly`, none that a reversal cancelled and no reversal.
template <typename Keep>
std::vector<const JournalEntry*> entriesIn(WorkspaceCall& c, const Period& period, Keep keep,
                                           bool standingOnly = true)
{
    // The result points into the journal itself, so the journal must not change while it is in
    // use. balanceAfter also relies on these being the original entries and not copies. Nothing is
    // sorted here: the order is that of the journal.
    std::vector<const JournalEntry*> out;
    for (const JournalEntry& e : c.stocks.journal)
        if ((!standingOnly || e.stands()) && period.contains(e.createdAt) && keep(e))
            out.push_back(&e);
    return out;
}

// The balance of a product on a stock just after a journal entry, over the
// entries that stand (a reversed entry and its reversal cancel out).
double balanceAfter(WorkspaceCall& c, const std::string& stockId, const JournalEntry& upTo)
{
    double sum = 0;
    for (const JournalEntry& e : c.stocks.journal) {
        if (e.productId == upTo.productId && e.stands()) {
            // Two separate tests and no else: an entry with the same stock on both sides is added
            // and subtracted, which leaves the balance unchanged.
            if (e.dt == stockId)
                sum += e.quantity;
            if (e.kt == stockId)
                sum -= e.quantity;
        }
        // Compares addresses, so upTo must be an element of the journal; with a copy the loop
        // would run to the end and return the final balance. The test comes after the sums so that
        // the entry itself is included: 10 in and then 4 out gives 6 for the second entry.
        if (&e == &upTo)
            break;
    }
    return sum;
}

// Lists the moves of one product, on one stock or, with an empty stockId, on all of them. It
// serves both the product card and the movements report.
void cardEntries(WorkspaceCall& c, const Period& period, const std::string& productId, const std::string& stockId,
                 morlan::ProductCardResponse& out)
{
    fillProduct(c, productId, out.mutable_product());
    out.set_stockname(nameOf(c, stockId));
    for (const JournalEntry* j : entriesIn(c, period, [&](const JournalEntry& e) {
             return e.productId == productId && (stockId.empty() || e.dt == stockId || e.kt == stockId);
         })) {
        morlan::ProductCardEntry* e = out.add_entries();
        *e->mutable_date() = timestampOf(j->createdAt);
        e->set_sourcestockid(j->kt);
        e->set_sourcestockname(nameOf(c, j->kt));
        e->set_deststockid(j->dt);
        e->set_deststockname(nameOf(c, j->dt));
        e->set_quantity(quantityText(j->quantity));
        // Picks the stock from whose side the row is told. Without a chosen stock this is the
        // receiving one, or the giving one if nothing receives, so the balances of neighbouring
        // rows may belong to different stocks.
        const std::string& seen = stockId.empty() ? (j->dt.empty() ? j->kt : j->dt) : stockId;
        e->set_isincoming(j->dt == seen);
        // The balance counts from the start of the journal and not from the start of the period,
        // so the first row already includes earlier stock. Each row walks the journal again.
        e->set_balanceafter(quantityText(balanceAfter(c, seen, *j)));
        if (j->note)
            e->set_note(*j->note);
        setUser(c, j->userId, e);
    }
}

// Compares what is planned for a stock with its balance, one row per product. With overOnly,
// products at or below the plan are left out: a plan of 10 and a balance of 12 stays, with a
// difference of 2 and "120.00" percent.
void fulfillment(WorkspaceCall& c, const std::string& stockId, bool overOnly, morlan::SupplyFulfillmentResponse& out)
{
    std::map<std::string, double> planned;
    std::vector<std::string> order;
    for (const PlanPosition& p : c.stocks.plans)
        if (p.targetId == stockId) {
            // The map would iterate by product id, so order remembers the sequence in which
            // products first appear in the plans. The count must be checked before the sum below,
            // because operator[] inserts the key.
            if (!planned.count(p.productId))
                order.push_back(p.productId);
            // Several positions for one product merge into one row: 10 and 5 planned become 15.
            planned[p.productId] += p.planned;
        }
    for (const std::string& productId : order) {
        const double plan = planned[productId];
        const double balance = c.stocks.balance(stockId, productId);
        if (overOnly && balance <= plan)
            continue;
        morlan::SupplyFulfillmentEntry* e = out.add_entries();
        fillProduct(c, productId, e->mutable_product());
        e->set_plannedqty(quantityText(plan));
        e->set_balanceqty(quantityText(balance));
        e->set_diffqty(quantityText(balance - plan));
        e->set_fulfillmentpct(percent(balance, plan));
        // The row may stand for several plan positions, so their substitutions are added up in the
        // same way as the planned quantities.
        double subst = 0;
        for (const PlanPosition& p : c.stocks.plans)
            if (p.targetId == stockId && p.productId == productId)
                subst += substituted(c, p);
        e->set_substitutedqty(quantityText(subst));
    }
}

} // namespace

WsReportsService::WsReportsService(ServiceHost& host)
    : HostedService(host)
{
}

// Returns the service as a plain grpc::Service, so the code that receives and owns it does not
// need the concrete class.
std::unique_ptr<grpc::Service> makeWsReportsService(ServiceHost& host)
{
    return std::make_unique<WsReportsService>(host);
}

// Defines one handler whose body sees in, out and c. The body is taken as variadic arguments
// because its commas, as in a std::map type, would otherwise split it into several macro
// arguments. It becomes a lambda with a deduced return type, so each return must yield a
// grpc::Status. The method name also forms the RPC path: GetTurnover gives
// "/morlan.WsReportsService/GetTurnover".
#define MORLAN_TS_SERVE(Method, Request, Reply, ...)                                                                \
    grpc::ServerUnaryReactor* WsReportsService::Method(grpc::CallbackServerContext* ctx,                            \
                                                       const morlan::Request* request, morlan::Reply* response)     \
    {                                                                                                                \
        return m_host.serve(ctx, "/morlan.WsReportsService/" #Method, request, response,                            \
                            [this](const morlan::Request& in, morlan::Reply& out, const RecordedCall& call) {       \
                                return inWorkspaceCall(m_host.state(), call, [&](WorkspaceCall& c) __VA_ARGS__);        \
                            });                                                                                      \
    }

// Declares period in the handler's own scope and returns from the handler on a bad date, so it
// cannot be wrapped in a block. Use it once per body, before filling the reply.
#define MORLAN_PERIOD(range)                                                                                         \
    Period period;                                                                                                   \
    if (grpc::Status bad = periodOf(range, &period); !bad.ok())                                                      \
        return bad;

// Passes false so that products below or exactly at their plan are listed too; the over-supply
// report runs the same code with true.
MORLAN_TS_SERVE(GetSupplyFulfillment, ReportSupplyFulfillmentRequest, SupplyFulfillmentResponse, {
    fulfillment(c, in.stockid(), false, out);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetOverSupply, ReportOverSupplyRequest, SupplyFulfillmentResponse, {
    fulfillment(c, in.stockid(), true, out);
    return grpc::Status::OK;
})

// The positions that supply the supply stock, against what the chosen
// stocks hold of each product.
MORLAN_TS_SERVE(GetSupplyStatement, ReportSupplyStatementRequest, SupplyStatementResponse, {
    out.set_supplystockid(in.supplystockid());
    std::vector<std::string> withEntries;
    for (const PlanPosition& p : c.stocks.plans) {
        if (p.targetId != in.supplystockid())
            continue;
        const double done = delivered(c, p);
        double onStocks = 0;
        for (const std::string& id : in.stockids()) {
            const double b = c.stocks.balance(id, p.productId);
            onStocks += b;
            // Collects a stock once, as soon as it has a non-zero balance of any product in the
            // statement. The reply is filled from the request's list afterwards, so the ids come
            // back in the order they were asked for.
            if (b != 0 && std::find(withEntries.begin(), withEntries.end(), id) == withEntries.end())
                withEntries.push_back(id);
        }
        const double remaining = std::max(0.0, p.planned - done);
        morlan::SupplyStatementEntry* e = out.add_entries();
        fillProduct(c, p.productId, e->mutable_product());
        e->set_plannedqty(quantityText(p.planned));
        e->set_deliveredqty(quantityText(done));
        e->set_remainingqty(quantityText(remaining));
        e->set_onstocksqty(quantityText(onStocks));
        // Stock at hand covers the open part first: 100 planned and 30 delivered leaves 70, and
        // with 50 on the chosen stocks the need is 20. With 90 on them it is 0 and not -20.
        e->set_needqty(quantityText(std::max(0.0, remaining - onStocks)));
        e->set_substitutedqty(quantityText(substituted(c, p)));
    }
    for (const std::string& id : in.stockids())
        if (std::find(withEntries.begin(), withEntries.end(), id) != withEntries.end())
            out.add_stockidswithentries(id);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetMultiStockBalance, ReportMultiStockBalanceRequest, ReportMultiStockBalanceResponse, {
    std::vector<std::string> order;
    std::map<std::string, double> sums;
    for (const std::string& id : in.stockids()) {
        bool any = false;
        for (const std::string& productId : c.stocks.productsOn(id)) {
            const double b = c.stocks.balance(id, productId);
            // A zero balance neither creates a product row nor marks the stock as having entries.
            // A product can still end with a sum of 0 if the balances of two stocks cancel out,
            // such as 5 and -5.
            if (b == 0)
                continue;
            any = true;
            if (!sums.count(productId))
                order.push_back(productId);
            sums[productId] += b;
        }
        if (any)
            out.add_stockidswithentries(id);
    }
    for (const std::string& productId : order) {
        morlan::ReportStockBalanceEntry* e = out.add_entries();
        fillProduct(c, productId, e->mutable_product());
        e->set_balance(quantityText(sums[productId]));
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetOrgBalance, ReportOrgBalanceRequest, ReportStockBalanceResponse, {
    std::vector<std::string> order;
    std::map<std::string, double> sums;
    for (const StockNode& s : c.stocks.stocks) {
        if (s.inn != in.inn())
            continue;
        // An organisation can have several stocks; the reply carries the first non-empty name
        // among them, while the sums below run over all of them.
        if (out.stockname().empty())
            out.set_stockname(s.name);
        for (const std::string& productId : c.stocks.productsOn(s.id)) {
            // Products with a zero balance are kept here, unlike in the multi-stock report.
            if (!sums.count(productId))
                order.push_back(productId);
            sums[productId] += c.stocks.balance(s.id, productId);
        }
    }
    for (const std::string& productId : order) {
        morlan::ReportStockBalanceEntry* e = out.add_entries();
        fillProduct(c, productId, e->mutable_product());
        e->set_balance(quantityText(sums[productId]));
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetTurnover, ReportTurnoverRequest, TurnoverResponse, {
    MORLAN_PERIOD(in.period())
    out.set_stockname(nameOf(c, in.stockid()));
    for (const std::string& productId : c.stocks.productsOn(in.stockid())) {
        // The rows follow productsOn, so a product without movement in the period still appears,
        // with its opening and closing balances equal.
        double opening = 0, incoming = 0, outgoing = 0;
        for (const JournalEntry& e : c.stocks.journal) {
            // Only entries after the end are dropped by date. Those before the start are needed
            // for the opening balance, which is why entriesIn is not used here.
            if (e.productId != productId || e.createdAt > period.to || !e.stands())
                continue;
            const double in_ = e.dt == in.stockid() ? e.quantity : 0;
            const double out_ = e.kt == in.stockid() ? e.quantity : 0;
            // Earlier entries collapse into one net figure, later ones are kept apart by
            // direction. Without a start date no entry is earlier, so the opening balance is 0.
            if (e.createdAt < period.from) {
                opening += in_ - out_;
            } else {
                incoming += in_;
                outgoing += out_;
            }
        }
        morlan::TurnoverEntry* t = out.add_entries();
        fillProduct(c, productId, t->mutable_product());
        t->set_openingbalance(quantityText(opening));
        t->set_incoming(quantityText(incoming));
        t->set_outgoing(quantityText(outgoing));
        // Derived from the three figures above so that the row adds up: opening 10, incoming 5 and
        // outgoing 3 give 12.
        t->set_closingbalance(quantityText(opening + incoming - outgoing));
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetProductCard, ReportProductCardRequest, ProductCardResponse, {
    MORLAN_PERIOD(in.period())
    cardEntries(c, period, in.productid(), in.stockid(), out);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetProductMovements, ReportProductMovementsRequest, ProductCardResponse, {
    MORLAN_PERIOD(in.period())
    cardEntries(c, period, in.productid(), std::string(), out);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetStockTransfers, ReportStockTransfersRequest, StockTransfersResponse, {
    MORLAN_PERIOD(in.period())
    for (const JournalEntry* j : entriesIn(c, period, [&](const JournalEntry& e) {
             // Both sides must match, so moves in the opposite direction between the same two
             // stocks are not listed.
             return e.kt == in.sourcestockid() && e.dt == in.deststockid();
         }))
        transfer(c, *j, out.add_entries());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetIncoming, ReportIncomingRequest, StockTransfersResponse, {
    MORLAN_PERIOD(in.period())
    for (const JournalEntry* j :
         entriesIn(c, period, [&](const JournalEntry& e) { return e.dt == in.stockid() && !e.isInventory; }))
        transfer(c, *j, out.add_entries());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetOutgoing, ReportOutgoingRequest, StockTransfersResponse, {
    MORLAN_PERIOD(in.period())
    for (const JournalEntry* j :
         entriesIn(c, period, [&](const JournalEntry& e) { return e.kt == in.stockid() && !e.isInventory; }))
        transfer(c, *j, out.add_entries());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetSettlementByProvider, ReportSettlementProviderRequest, SettlementResponse, {
    settlement(c, out, in.providerid(), std::string());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetSettlementByTarget, ReportSettlementTargetRequest, SettlementResponse, {
    settlement(c, out, std::string(), in.targetid());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetSettlementSummary, ReportSettlementSummaryRequest, SettlementResponse, {
    (void)in;
    settlement(c, out, std::string(), std::string());
    return grpc::Status::OK;
})

// What providers still owe: the undelivered part of each plan position;
// the target is the creditor, the provider the debtor.
MORLAN_TS_SERVE(GetOrganizationDebts, ReportOrganizationDebtsRequest, OrganizationDebtsResponse, {
    for (const PlanPosition& p : c.stocks.plans) {
        // An empty id switches its filter off; when both are given, a position has to pass both.
        if ((!in.targetid().empty() && p.targetId != in.targetid()) ||
            (!in.creditorid().empty() && p.targetId != in.creditorid() && p.providerId != in.creditorid()))
            continue;
        const double debt = p.planned - delivered(c, p);
        // Settled and over-delivered positions have no debt and get no row, so the quantity below
        // is positive without clamping.
        if (debt <= 0)
            continue;
        morlan::OrganizationDebtEntry* e = out.add_entries();
        fillProduct(c, p.productId, e->mutable_product());
        e->set_targetpath(pathOf(c, p.targetId));
        e->set_creditorpath(pathOf(c, p.targetId));
        e->set_sourcestockid(p.providerId);
        e->set_sourcestockpath(pathOf(c, p.providerId));
        e->set_debtqty(quantityText(debt));
        e->set_debtorid(p.providerId);
        e->set_debtorpath(pathOf(c, p.providerId));
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetInventoryReport, ReportInventoryRequest, InventoryReportResponse, {
    MORLAN_PERIOD(in.period())
    for (const JournalEntry* j : entriesIn(c, period, [&](const JournalEntry& e) {
             return e.isInventory && (e.dt == in.stockid() || e.kt == in.stockid());
         })) {
        // The balance includes the correction itself, so the quantity before it is found by taking
        // the difference off again: 7 after a correction of -3 means 10 before.
        const double after = balanceAfter(c, in.stockid(), *j);
        // The filter above guarantees that the stock is on one of the two sides, so if it is not
        // the receiver it is the giver and the quantity counts as negative.
        const double diff = j->dt == in.stockid() ? j->quantity : -j->quantity;
        morlan::InventoryReportEntry* e = out.add_entries();
        fillProduct(c, j->productId, e->mutable_product());
        *e->mutable_date() = timestampOf(j->createdAt);
        e->set_beforeqty(quantityText(after - diff));
        e->set_afterqty(quantityText(after));
        e->set_diffqty(quantityText(diff));
        setUser(c, j->userId, e);
        e->set_stockname(nameOf(c, in.stockid()));
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetStornoReport, ReportStornoRequest, StornoReportResponse, {
    MORLAN_PERIOD(in.period())
    // The reversals themselves: what this report is about.
    for (const JournalEntry* j :
         entriesIn(c, period, [](const JournalEntry& e) { return !e.stornoId.empty(); }, false)) {
        // The period was tested against the date of the reversal; the original may be older than
        // the period. A reversal whose original is not found gets no row, as half of its fields
        // come from there.
        const JournalEntry* original = c.stocks.entry(j->stornoId);
        if (!original)
            continue;
        morlan::StornoReportEntry* e = out.add_entries();
        fillProduct(c, j->productId, e->mutable_product());
        *e->mutable_originaldate() = timestampOf(original->createdAt);
        *e->mutable_stornodate() = timestampOf(j->createdAt);
        e->set_quantity(quantityText(j->quantity));
        // Source and destination are those of the original move, whereas the quantity and the note
        // come from the reversal.
        e->set_sourcestockname(nameOf(c, original->kt));
        e->set_deststockname(nameOf(c, original->dt));
        // The original and the reversal may have different users, so both are looked up.
        const auto [originalName, originalEmail] = c.userNameAndEmail(original->userId);
        const auto [stornoName, stornoEmail] = c.userNameAndEmail(j->userId);
        e->set_originaluser(originalName);
        e->set_originaluseremail(originalEmail);
        e->set_stornouser(stornoName);
        e->set_stornouseremail(stornoEmail);
        if (j->note)
            e->set_note(*j->note);
    }
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetUserActivity, ReportUserActivityRequest, UserActivityResponse, {
    MORLAN_PERIOD(in.period())
    std::vector<std::string> order;
    std::map<std::string, morlan::UserActivityEntry> rows;
    std::map<std::string, double> totals;
    // What each user did: a reversed move was done, and so was its reversal.
    for (const JournalEntry* j : entriesIn(c, period, [](const JournalEntry&) { return true; }, false)) {
        // The first entry of a user creates the row and fixes its place in the reply; the name is
        // looked up only once per user.
        if (!rows.count(j->userId)) {
            order.push_back(j->userId);
            rows[j->userId].set_userid(j->userId);
            setUser(c, j->userId, &rows[j->userId]);
        }
        morlan::UserActivityEntry& r = rows[j->userId];
        r.set_operationcount(r.operationcount() + 1);
        // Quantities are added without a sign, so a move of 5 and a reversal of 5 make 10. This
        // measures activity and not stock.
        totals[j->userId] += j->quantity;
        // The order of the tests decides the category: a reversal counts as one even if it is also
        // an inventory entry. An entry with only one side that is neither counts just as an
        // operation, so the three counters can add up to less than operationcount.
        if (!j->stornoId.empty())
            r.set_stornocount(r.stornocount() + 1);
        else if (j->isInventory)
            r.set_inventorycount(r.inventorycount() + 1);
        else if (!j->dt.empty() && !j->kt.empty())
            r.set_movecount(r.movecount() + 1);
    }
    for (const std::string& id : order) {
        // The total is kept as a number during the loop and turned into text once, when it is
        // complete.
        rows[id].set_totalquantity(quantityText(totals[id]));
        *out.add_entries() = rows[id];
    }
    return grpc::Status::OK;
})

// Products ranked by how much of them moved through the stock in the
// period: A up to 80 % of the movement, B up to 95 %, C the rest.
MORLAN_TS_SERVE(GetAbcAnalysis, ReportAbcAnalysisRequest, AbcAnalysisResponse, {
    MORLAN_PERIOD(in.period())
    out.set_stockname(nameOf(c, in.stockid()));
    std::map<std::string, std::pair<double, int>> movement;
    for (const JournalEntry* j : entriesIn(c, period, [&](const JournalEntry& e) {
             return e.dt == in.stockid() || e.kt == in.stockid();
         })) {
        // Both directions add to the movement: 10 in and 4 out makes 14 in two operations. The map
        // is ordered by product id, and the stable sort keeps that order among products with equal
        // movement.
        movement[j->productId].first += j->quantity;
        movement[j->productId].second += 1;
    }
    std::vector<std::pair<std::string, std::pair<double, int>>> ranked(movement.begin(), movement.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    double total = 0;
    for (const auto& r : ranked)
        total += r.second.first;
    double cumulative = 0;
    for (const auto& [productId, m] : ranked) {
        const double before = cumulative;
        cumulative += m.first;
        morlan::AbcAnalysisEntry* e = out.add_entries();
        fillProduct(c, productId, e->mutable_product());
        e->set_totalmovement(quantityText(m.first));
        e->set_operationcount(m.second);
        e->set_sharepct(percent(m.first, total));
        e->set_cumulativepct(percent(cumulative, total));
        // The category depends on the cumulative share before the product, not after it. Movements
        // of 70, 20 and 10 start at 0, 70 and 90 percent and become A, A and B, so the top product
        // is A even if it alone exceeds 80 percent. With no movement at all the start is 0, which
        // avoids dividing by zero.
        const double startPct = total == 0 ? 0 : before * 100 / total;
        e->set_category(startPct < 80 ? "A" : startPct < 95 ? "B" : "C");
    }
    return grpc::Status::OK;
})

#undef MORLAN_TS_SERVE
#undef MORLAN_PERIOD

} // namespace testservice
