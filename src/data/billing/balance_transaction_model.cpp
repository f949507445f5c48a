/*
 * Copies a balance transaction from its protobuf message into a plain struct, and writes that
 * struct out as a map with snake_case keys. Required texts are copied directly, while optional
 * ones pass through two small helpers that keep "absent" apart from "empty" on both legs. Amounts
 * stay texts throughout and are never parsed into numbers.
 */
#include "data/billing/balance_transaction_model.h"

#include "data/dto_dates.h"

#include "billing.pb.h"

namespace {

// The flag is needed because a protobuf getter returns an empty string for an unset field. With
// has false the result is nullopt; with has true and an empty value it is an optional holding an
// empty QString.
std::optional<QString> present(bool has, const std::string &value) {
    if (!has)
        return std::nullopt;
    return QString::fromStdString(value);
}

// Tests presence, not content: an empty text still gets its key, while an absent one leaves the
// key out instead of writing a null.
void putOptional(QVariantMap &json, const char *key, const std::optional<QString> &value) {
    if (value)
        json.insert(QString::fromLatin1(key), *value);
}

} // namespace

BalanceTransactionModel BalanceTransactionModel::fromProto(const morlan::BalanceTransaction &message) {
    BalanceTransactionModel m;
    m.id = QString::fromStdString(message.id());
    m.workspaceId = QString::fromStdString(message.workspaceid());
    m.type = QString::fromStdString(message.type());
    // Kept as text so that no decimal digits are lost to floating point: "10.10" stays "10.10".
    m.amount = QString::fromStdString(message.amount());
    m.balanceAfter = QString::fromStdString(message.balanceafter());
    // Each has_ call must be paired with the getter of the same field; a mismatch would compile
    // and silently lose or invent a value.
    m.description = present(message.has_description(), message.description());
    m.referenceId = present(message.has_referenceid(), message.referenceid());
    m.userId = present(message.has_userid(), message.userid());
    m.email = present(message.has_email(), message.email());
    m.paymentId = present(message.has_paymentid(), message.paymentid());
    m.receipt = present(message.has_receipt(), message.receipt());
    m.currency = present(message.has_currency(), message.currency());
    m.refundId = present(message.has_refundid(), message.refundid());
    m.refundAmount = present(message.has_refundamount(), message.refundamount());
    m.refundStatus = present(message.has_refundstatus(), message.refundstatus());
    m.refundType = present(message.has_refundtype(), message.refundtype());
    m.refundEmail = present(message.has_refundemail(), message.refundemail());
    m.createdAt = DtoDates::_tsToDate(message.createdat());
    return m;
}

QVariantMap BalanceTransactionModel::toJson() const {
    // These five keys are written even when their texts are empty, unlike the optional ones below.
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("amount"), amount},
                     {QStringLiteral("balance_after"), balanceAfter}};
    putOptional(json, "description", description);
    putOptional(json, "reference_id", referenceId);
    putOptional(json, "user_id", userId);
    putOptional(json, "email", email);
    putOptional(json, "payment_id", paymentId);
    putOptional(json, "receipt", receipt);
    putOptional(json, "currency", currency);
    putOptional(json, "refund_id", refundId);
    putOptional(json, "refund_amount", refundAmount);
    putOptional(json, "refund_status", refundStatus);
    putOptional(json, "refund_type", refundType);
    putOptional(json, "refund_email", refundEmail);
    // The date helper may yield nothing, and then "created_at" is left out.
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    return json;
}
