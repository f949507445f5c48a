#pragma once

#include "data/billing/balance_transaction_model.h"
#include "data/billing/workspace_balance_model.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class CheckYooKassaPaymentResponse;
}

// The state of a started payment; the balance and the transaction only
// when the reply carries them.
struct YooKassaCheckPaymentResultModel {
    QString status;
    bool balanceUpdated = false;
    std::optional<WorkspaceBalanceModel> balance;
    std::optional<BalanceTransactionModel> transaction;

    static YooKassaCheckPaymentResultModel fromProto(const morlan::CheckYooKassaPaymentResponse &message);
    QVariantMap toJson() const;
};
