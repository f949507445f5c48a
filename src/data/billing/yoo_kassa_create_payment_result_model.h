#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class CreateYooKassaPaymentResponse;
}

// A payment the service started with the payment provider. The
// confirmation token opens the payment page; it is a secret of the payer.
struct YooKassaCreatePaymentResultModel {
    QString paymentId;
    QString confirmationToken;
    QString status;
    QString amount;
    QString currency;
    std::optional<QString> payerType;        // present only when on the wire
    std::optional<QString> payerDisplayName; // present only when on the wire
    std::optional<QString> payerInn;         // present only when on the wire

    static YooKassaCreatePaymentResultModel fromProto(const morlan::CreateYooKassaPaymentResponse &message);
    QVariantMap toJson() const;
};
