/*
 * Copies the reply to a payment creation into Qt strings and writes them out again as a map with
 * snake_case keys. The payer fields keep their absence through both steps: unset on the wire stays
 * nullopt in the model and gives no key in the map.
 */
#include "data/billing/yoo_kassa_create_payment_result_model.h"

#include "billing.pb.h"

YooKassaCreatePaymentResultModel
YooKassaCreatePaymentResultModel::fromProto(const morlan::CreateYooKassaPaymentResponse &message) {
    YooKassaCreatePaymentResultModel m;
    m.paymentId = QString::fromStdString(message.paymentid());
    m.confirmationToken = QString::fromStdString(message.confirmationtoken());
    m.status = QString::fromStdString(message.status());
    m.amount = QString::fromStdString(message.amount());
    m.currency = QString::fromStdString(message.currency());
    // An unset string field reads as empty text, so presence is tested first.
    if (message.has_payertype())
        m.payerType = QString::fromStdString(message.payertype());
    if (message.has_payerdisplayname())
        m.payerDisplayName = QString::fromStdString(message.payerdisplayname());
    if (message.has_payerinn())
        m.payerInn = QString::fromStdString(message.payerinn());
    return m;
}

QVariantMap YooKassaCreatePaymentResultModel::toJson() const {
    QVariantMap json{{QStringLiteral("payment_id"), paymentId},
                     {QStringLiteral("confirmation_token"), confirmationToken},
                     {QStringLiteral("status"), status},
                     {QStringLiteral("amount"), amount},
                     {QStringLiteral("currency"), currency}};
    // Only nullopt drops the key; a payer type that is present but empty is still written.
    if (payerType)
        json.insert(QStringLiteral("payer_type"), *payerType);
    if (payerDisplayName)
        json.insert(QStringLiteral("payer_display_name"), *payerDisplayName);
    if (payerInn)
        json.insert(QStringLiteral("payer_inn"), *payerInn);
    return json;
}
