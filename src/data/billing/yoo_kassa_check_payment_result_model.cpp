/*
 * Turns the reply to a payment check into Qt types and from there into a map with snake_case keys,
 * leaving the nested balance and transaction to their own models.
 */
#include "data/billing/yoo_kassa_check_payment_result_model.h"

#include "billing.pb.h"

YooKassaCheckPaymentResultModel
YooKassaCheckPaymentResultModel::fromProto(const morlan::CheckYooKassaPaymentResponse &message) {
    YooKassaCheckPaymentResultModel m;
    m.status = QString::fromStdString(message.status());
    m.balanceUpdated = message.balanceupdated();
    // Reading an unset message field yields a default instance, so without this test an absent
    // balance would look like an empty one.
    if (message.has_balance())
        m.balance = WorkspaceBalanceModel::fromProto(message.balance());
    if (message.has_transaction())
        m.transaction = BalanceTransactionModel::fromProto(message.transaction());
    return m;
}

QVariantMap YooKassaCheckPaymentResultModel::toJson() const {
    QVariantMap json{{QStringLiteral("status"), status}, {QStringLiteral("balance_updated"), balanceUpdated}};
    if (balance)
        json.insert(QStringLiteral("balance"), balance->toJson());
    if (transaction)
        json.insert(QStringLiteral("transaction"), transaction->toJson());
    return json;
}
