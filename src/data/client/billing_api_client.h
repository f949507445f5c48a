/*
 * Declares the plan, subscription, balance and payment operations from one list, which the
 * implementing clients expand again for their overrides. Every operation takes the token first. A
 * YooKassa payment takes two steps: createYooKassaPayment returns a payment id, and
 * checkYooKassaPayment takes that id with the workspace id and reports the status, plus the
 * balance and the transaction when the reply has them. The batch operations take a list of ids and
 * return one BatchResultDto for the whole list.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/batch_result_dto.h"
#include "data/billing/balance_transaction_model.h"
#include "data/billing/billing_plan_model.h"
#include "data/billing/billing_subscription_model.h"
#include "data/billing/list_plans_response_dto.h"
#include "data/billing/list_subscriptions_response_dto.h"
#include "data/billing/list_transactions_response_dto.h"
#include "data/billing/workspace_balance_model.h"
#include "data/billing/yoo_kassa_check_payment_result_model.h"
#include "data/billing/yoo_kassa_create_payment_result_model.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The operations of BillingService. Amounts are decimal texts, sent and
// returned as they are.
#define MORLAN_BILLING_API_OPERATIONS(OP) \
    OP(QCoro::Task<ListPlansResponseDto> listPlans(QString token, int limit, std::optional<int> page, \
                                                   std::optional<QString> search, std::optional<QString> sortBy, \
                                                   std::optional<QString> sortOrder, \
                                                   std::optional<QString> workspaceId)) \
    OP(QCoro::Task<BillingPlanModel> getPlan(QString token, QString id)) \
    OP(QCoro::Task<QString> createPlan(QString token, QString description, std::optional<int> maxMembers, \
                                       QString name, std::optional<int> periodDays, QString price)) \
    OP(QCoro::Task<QString> updatePlan(QString token, QString description, QString id, \
                                       std::optional<int> maxMembers, QString name, std::optional<int> periodDays, \
                                       QString price)) \
    OP(QCoro::Task<QString> activatePlan(QString token, QString id)) \
    OP(QCoro::Task<QString> deActivatePlan(QString token, QString id)) \
    OP(QCoro::Task<QString> deletePlan(QString token, QString id)) \
    OP(QCoro::Task<BatchResultDto> activatePlanBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<BatchResultDto> deActivatePlanBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<BatchResultDto> deletePlanBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<BillingSubscriptionModel> subscribeForWorkspace(QString token, QString planId, \
                                                                   QString workspaceId)) \
    OP(QCoro::Task<ListSubscriptionsResponseDto> listSubscriptions(QString token, QString workspaceId)) \
    OP(QCoro::Task<QString> enableAutoRenew(QString token, QString workspaceId)) \
    OP(QCoro::Task<QString> disableAutoRenew(QString token, QString workspaceId)) \
    OP(QCoro::Task<WorkspaceBalanceModel> getBalance(QString token, QString workspaceId)) \
    OP(QCoro::Task<BalanceTransactionModel> topUp(QString token, QString amount, QString description, \
                                                  QString workspaceId)) \
    OP(QCoro::Task<BalanceTransactionModel> topDown(QString token, QString amount, QString description, \
                                                    QString workspaceId)) \
    OP(QCoro::Task<ListTransactionsResponseDto> listTransactions(QString token, int limit, int page, \
                                                                 QString workspaceId)) \
    OP(QCoro::Task<YooKassaCreatePaymentResultModel> createYooKassaPayment( \
        QString token, QString amount, std::optional<QString> payerDisplayName, std::optional<QString> payerInn, \
        QString payerType, QString workspaceId)) \
    OP(QCoro::Task<YooKassaCheckPaymentResultModel> checkYooKassaPayment(QString token, QString paymentId, \
                                                                         QString workspaceId))

// A std::nullopt argument is distinct from zero or empty text, so an implementation can tell a
// plan without maxMembers from one where it is 0.
class BillingApiClient {
public:
    virtual ~BillingApiClient() = default;

    // Each entry becomes one declaration, for example virtual QCoro::Task<QString>
    // deletePlan(QString token, QString id) = 0. The commas between parameters are shielded by
    // their parentheses, but a comma in a return type, as in a template with two arguments, would
    // split the macro argument; the variadic macro joins the pieces again. Many neighbouring
    // parameters are QString, so the compiler accepts swapped arguments: updatePlan takes
    // description before id, and topUp takes amount, description, then workspaceId.
    MORLAN_BILLING_API_OPERATIONS(MORLAN_API_PURE)
};
