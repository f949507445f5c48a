#pragma once

// Billing transfer objects to their entities.

#include "data/batch_result_mappers.h"
#include "data/billing/balance_transaction_model.h"
#include "data/billing/billing_plan_model.h"
#include "data/billing/billing_subscription_model.h"
#include "data/billing/workspace_balance_model.h"
#include "data/billing/yoo_kassa_check_payment_result_model.h"
#include "data/billing/yoo_kassa_create_payment_result_model.h"
#include "domain/billing/balance_transaction.h"
#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"
#include "domain/billing/workspace_balance.h"
#include "domain/billing/yoo_kassa_check_result.h"
#include "domain/billing/yoo_kassa_payment_session.h"

// The entity is filled by position, so this list must follow the field order of BillingPlan.
// Neighbours of the same type, such as periodDays and maxMembers, could be swapped without a
// compile error.
inline BillingPlan toDomain(const BillingPlanModel &m) {
    return BillingPlan{m.id, m.name, m.description, m.price, m.periodDays, m.maxMembers, m.isActive, m.createdAt};
}

// Only the plan, state, dates, renewal flag and creator's email go on; the subscription's own id
// and its workspace id are dropped.
inline BillingSubscription toDomain(const BillingSubscriptionModel &m) {
    return BillingSubscription{m.planId, m.status, m.startedAt, m.expiresAt, m.autoRenew, m.createdByEmail};
}

inline BalanceTransaction toDomain(const BalanceTransactionModel &m) {
    // Most of these are texts or optional texts, so inserting or moving a field in the entity can
    // shift values unnoticed. Change both sides together.
    return BalanceTransaction{m.id,        m.workspaceId, m.type,         m.amount,       m.balanceAfter,
                              m.description, m.referenceId, m.userId,     m.email,        m.paymentId,
                              m.receipt,   m.currency,    m.refundId,     m.refundAmount, m.refundStatus,
                              m.refundType, m.refundEmail, m.createdAt};
}

inline WorkspaceBalance toDomain(const WorkspaceBalanceModel &m) {
    return WorkspaceBalance{m.amount};
}

inline YooKassaPaymentSession toDomain(const YooKassaCreatePaymentResultModel &m) {
    return YooKassaPaymentSession{m.paymentId, m.confirmationToken};
}

inline YooKassaCheckResult toDomain(const YooKassaCheckPaymentResultModel &m) {
    // The balance starts empty and is filled only when the reply has one, so callers can tell "no
    // balance sent" from a balance of zero.
    YooKassaCheckResult r{m.status, m.balanceUpdated, std::nullopt};
    if (m.balance)
        r.balance = toDomain(*m.balance);
    return r;
}

// A list of transfer objects mapped item by item, in order.
template <typename Entity, typename Model>
QList<Entity> mapBillingList(const QList<Model> &models) {
    QList<Entity> out;
    out.reserve(models.size());
    for (const Model &m : models)
        out.append(toDomain(m));
    return out;
}
