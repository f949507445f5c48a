#pragma once

#include "billing.pb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testservice {

// One online payment started with CreateYooKassaPayment.
struct PaymentRecord {
    std::string workspaceId;
    std::string userId;
    std::int64_t amountCents = 0;
    std::string confirmationToken;
    bool confirmed = false; // the payer finished on the payment page
    bool credited = false;  // the amount went to the balance
    std::string payerType;  // "individual", "legal_entity" or empty
    std::string payerName;
    std::string payerInn;
};

// The data of BillingService: plans, subscriptions, balances (in cents),
// transactions (oldest first) and payments. Tests read and change it
// through ServiceState::with<BillingState>.
struct BillingState {
    std::map<std::string, morlan::BillingPlan> plans;
    std::vector<std::string> planOrder;
    std::map<std::string, std::vector<morlan::Subscription>> subscriptions; // by workspace, oldest first
    std::map<std::string, std::int64_t> balanceCents;                     // by workspace
    std::map<std::string, std::vector<morlan::BalanceTransaction>> transactions; // by workspace
    std::map<std::string, PaymentRecord> payments;                          // by payment id
    // Payments count as finished by the payer at once; otherwise a test
    // confirms them, or the person trying the standalone service does with
    // SIGUSR1 (confirmPending), standing for the payment page.
    bool autoConfirmPayments = false;

    // Marks every payment not yet finished as paid; returns how many.
    int confirmPending()
    {
        int n = 0;
        for (auto& [id, p] : payments) {
            if (!p.confirmed) {
                p.confirmed = true;
                ++n;
            }
        }
        return n;
    }
    int lastNumber = 0;

    std::string nextId(const char* prefix)
    {
        char id[48];
        std::snprintf(id, sizeof id, "%s-0000-4000-8000-%012d", prefix, ++lastNumber);
        return id;
    }

    // Adds an active plan and returns its id.
    std::string addPlan(const std::string& name, const std::string& price, std::optional<int> periodDays,
                        std::optional<int> maxMembers = std::nullopt);

    // Moves a workspace's balance and records the movement.
    morlan::BalanceTransaction move(const std::string& workspaceId, const std::string& type, std::int64_t deltaCents,
                                    const std::string& description, const std::string& userId,
                                    const std::string& email);

    // The workspace's current subscription (the latest one that is active).
    const morlan::Subscription* current(const std::string& workspaceId) const;

    // "12.50" from 1250.
    static std::string formatCents(std::int64_t cents);
    // 1250 from "12.5", "12.50" or "12,50"; none for anything else (signs,
    // more than two decimals, blanks).
    static std::optional<std::int64_t> parseCents(const std::string& text);
};

} // namespace testservice
