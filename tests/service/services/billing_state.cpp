/*
 * Creates plans, moves balances and converts money between text and whole cents. Balances are kept
 * as integers, so sums stay exact; text appears only in the protobuf messages, written by
 * formatCents. Plans and transactions draw their ids from one counter and differ by prefix.
 * Nothing here takes a lock, so callers must already hold the state.
 */
#include "billing_state.h"

#include <google/protobuf/util/time_util.h>

#include <cctype>

namespace testservice {

std::string BillingState::addPlan(const std::string& name, const std::string& price, std::optional<int> periodDays,
                                  std::optional<int> maxMembers)
{
    const std::string id = nextId("00000001");
    morlan::BillingPlan& p = plans[id];
    p.set_id(id);
    p.set_name(name);
    p.set_description("");
    p.set_price(price);
    // An absent value leaves the field unset, which is different from setting it to 0.
    if (periodDays)
        p.set_perioddays(*periodDays);
    if (maxMembers)
        p.set_maxmembers(*maxMembers);
    p.set_isactive(true);
    const auto now = google::protobuf::util::TimeUtil::GetCurrentTime();
    *p.mutable_createdat() = now;
    *p.mutable_updatedat() = now;
    // The map sorts by id, so the order of creation is kept separately; both containers have to be
    // updated together.
    planOrder.push_back(id);
    return id;
}

morlan::BalanceTransaction BillingState::move(const std::string& workspaceId, const std::string& type,
                                              std::int64_t deltaCents, const std::string& description,
                                              const std::string& userId, const std::string& email)
{
    // A workspace seen for the first time gets a balance of 0 here. No lower limit is applied, so
    // a debit can take it below zero.
    std::int64_t& balance = balanceCents[workspaceId];
    balance += deltaCents;
    morlan::BalanceTransaction t;
    t.set_id(nextId("00000002"));
    t.set_workspaceid(workspaceId);
    t.set_type(type);
    // The amount is written without its sign, while the balance keeps it: moving 1000 cents by
    // -1250 records "12.50" and a balance after of "-2.50".
    t.set_amount(formatCents(deltaCents < 0 ? -deltaCents : deltaCents));
    t.set_balanceafter(formatCents(balance));
    if (!description.empty())
        t.set_description(description);
    if (!userId.empty())
        t.set_userid(userId);
    if (!email.empty())
        t.set_email(email);
    t.set_currency("RUB");
    *t.mutable_createdat() = google::protobuf::util::TimeUtil::GetCurrentTime();
    transactions[workspaceId].push_back(t);
    return t;
}

// Searches from the newest entry back. The pointer leads into the stored vector, so adding a
// subscription to that workspace can invalidate it.
const morlan::Subscription* BillingState::current(const std::string& workspaceId) const
{
    auto it = subscriptions.find(workspaceId);
    if (it == subscriptions.end())
        return nullptr;
    for (auto s = it->second.rbegin(); s != it->second.rend(); ++s)
        if (s->status() == "active")
            return &*s;
    return nullptr;
}

std::string BillingState::formatCents(std::int64_t cents)
{
    // The sign is taken off first because -5 / 100 is 0 and would lose it; this way -5 gives
    // "-0.05".
    const bool negative = cents < 0;
    const std::int64_t v = negative ? -cents : cents;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", static_cast<long long>(v / 100),
                  static_cast<long long>(v % 100));
    return buf;
}

std::optional<std::int64_t> BillingState::parseCents(const std::string& text)
{
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    // -1 means no separator yet; from 0 up it counts the digits after it.
    int fractionDigits = -1;
    bool anyDigit = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (fractionDigits >= 0 || !anyDigit)
                return std::nullopt;
            fractionDigits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            anyDigit = true;
            if (fractionDigits >= 0) {
                if (++fractionDigits > 2)
                    return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            } else {
                // Checked before multiplying, so whole stays near 10^13 at most and the final step
                // to cents fits in 64 bits.
                if (whole > 1'000'000'000'000LL)
                    return std::nullopt;
                whole = whole * 10 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a trailing separator, as in "12.".
    if (!anyDigit || fractionDigits == 0)
        return std::nullopt;
    // One decimal means tenths: "12,5" has fraction 5, made 50, which gives 1250.
    if (fractionDigits == 1)
        fraction *= 10;
    return whole * 100 + fraction;
}

} // namespace testservice
