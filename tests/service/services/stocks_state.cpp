/*
 * Answers questions about one workspace's stocks by scanning its vectors, and converts quantities
 * to and from text. Balances are not stored anywhere here: they are summed from the journal on
 * each call, so adding an entry is enough to change them. It also defines DocumentsState::link,
 * which ties a stored document to an entity such as a journal operation.
 */
#include "stocks_state.h"
#include "documents_state.h"

#include <google/protobuf/util/time_util.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace testservice {

// The pointer leads into the vector, so adding or removing stocks may invalidate it; null means no
// such id. product() and entry() work the same way on their own vectors.
StockNode* WorkspaceStocks::stock(const std::string& id)
{
    for (StockNode& s : stocks)
        if (s.id == id)
            return &s;
    return nullptr;
}

const StockProduct* WorkspaceStocks::product(const std::string& id) const
{
    for (const StockProduct& p : products)
        if (p.id == id)
            return &p;
    return nullptr;
}

JournalEntry* WorkspaceStocks::entry(const std::string& id)
{
    for (JournalEntry& e : journal)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool WorkspaceStocks::hasChildren(const std::string& id) const
{
    for (const StockNode& s : stocks)
        if (s.parentId == id)
            return true;
    return false;
}

// Cancelled entries and their reversals both count, since they even out: demo-p3 at site A is 60
// after the mistaken move and 0 after its reversal. An `asOf` between the two still shows the 60.
double WorkspaceStocks::balance(const std::string& stockId, const std::string& productId,
                                std::optional<std::int64_t> asOf) const
{
    double sum = 0;
    for (const JournalEntry& e : journal) {
        if (e.productId != productId || (asOf && e.createdAt > *asOf))
            continue;
        // Two separate tests, so an entry with the same stock on both sides adds and subtracts and
        // leaves the sum unchanged.
        if (e.dt == stockId)
            sum += e.quantity;
        if (e.kt == stockId)
            sum -= e.quantity;
    }
    return sum;
}

std::vector<std::string> WorkspaceStocks::productsOn(const std::string& stockId) const
{
    std::vector<std::string> out;
    for (const JournalEntry& e : journal)
        if ((e.dt == stockId || e.kt == stockId) && std::find(out.begin(), out.end(), e.productId) == out.end())
            out.push_back(e.productId);
    return out;
}

// Takes the highest last number among the siblings plus one, not their count, so gaps are not
// refilled: "2.1" and "2.3" under "2" give "2.4".
std::string WorkspaceStocks::nextChildPath(const std::string& parentId)
{
    const StockNode* parent = parentId.empty() ? nullptr : stock(parentId);
    int last = 0;
    for (const StockNode& s : stocks)
        if (s.parentId == parentId) {
            const auto dot = s.path.rfind('.');
            last = std::max(last, std::atoi(s.path.c_str() + (dot == std::string::npos ? 0 : dot + 1)));
        }
    const std::string own = std::to_string(last + 1);
    return parent ? parent->path + "." + own : own;
}

std::string quantityText(double value)
{
    // Values that would print as zero are made zero first, so -0.0004 doesn't come out with a
    // minus sign.
    if (std::fabs(value) < 0.0005)
        value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    // Three decimals are always printed, so stripping stops at the point at the latest: "100.000"
    // becomes "100." and then "100", while "12.500" becomes "12.5".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::optional<double> parseQuantity(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    // A decimal comma is accepted as a point, so "1,5" is 1.5. It is not a thousands separator:
    // "1,000" is 1.
    std::string normal = text;
    for (char& c : normal)
        if (c == ',')
            c = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // The number must use up the whole text, which rejects "5 kg", and the finite test rejects
    // "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool DocumentsState::link(const std::string& workspaceId, const std::string& id, const std::string& entityType,
                          const std::string& entityId, const std::string& userId, std::int64_t now)
{
    StoredDocument* d = find(workspaceId, id);
    if (!d)
        return false;
    // Linking twice succeeds without a second link, and the first link's user and time are kept.
    for (const auto& l : d->links)
        if (l.entitytype() == entityType && l.entityid() == entityId)
            return true;
    morlan::DocumentLinkMessage l;
    l.set_entitytype(entityType);
    l.set_entityid(entityId);
    l.set_createdby(userId);
    *l.mutable_createdat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(now);
    d->links.push_back(std::move(l));
    return true;
}

} // namespace testservice
