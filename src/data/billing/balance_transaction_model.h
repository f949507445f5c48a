#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class BalanceTransaction;
}

// One movement of a workspace's balance. The optional texts are present
// only when the reply carries them (an empty text included).
struct BalanceTransactionModel {
    QString id;
    QString workspaceId;
    QString type;
    QString amount;
    QString balanceAfter;
    std::optional<QString> description;
    std::optional<QString> referenceId;
    std::optional<QString> userId;
    std::optional<QString> email;
    std::optional<QString> paymentId;
    std::optional<QString> receipt;
    std::optional<QString> currency;
    std::optional<QString> refundId;
    std::optional<QString> refundAmount;
    std::optional<QString> refundStatus;
    std::optional<QString> refundType;
    std::optional<QString> refundEmail;
    std::optional<QDateTime> createdAt;

    static BalanceTransactionModel fromProto(const morlan::BalanceTransaction &message);
    QVariantMap toJson() const;
};
