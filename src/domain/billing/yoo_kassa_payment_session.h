#pragma once

#include <QString>

// A payment started with the payment provider: its id, for checking, and
// the confirmation token the payment page is opened with.
struct YooKassaPaymentSession {
    QString paymentId;
    QString confirmationToken;
};
