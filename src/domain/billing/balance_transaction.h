/*
 * Plain data for one balance movement, where the optional fields tell an absent value from an
 * empty text.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One movement of a workspace's balance; amounts are decimal texts.
struct BalanceTransaction {
    QString id;
    QString workspaceId;
    QString type;
    // Parse before comparing or sorting: as texts, "9.50" comes after "10.00", although the number
    // is smaller.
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
    // Can be absent, so test it before sorting or formatting by date.
    std::optional<QDateTime> createdAt;
};
