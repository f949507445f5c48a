#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Who pays a top-up: a private person, or a company or sole trader.
enum class YooKassaPayerType { individual, legalEntity };

// The payer type as the payment request carries it.
QString payerTypeCode(YooKassaPayerType type);

// What the top-up dialog hands to its caller.
struct YooKassaTopUpInput {
    QString amount; // as sent: a decimal above zero with "." ("1,5" typed gives "1.5")
    YooKassaPayerType payerType = YooKassaPayerType::individual;
    std::optional<QString> payerName; // legal entity only
    std::optional<QString> payerInn;  // legal entity only
};

// The errors of the top-up form; none where a field is fine.
struct YooKassaTopUpErrors {
    std::optional<QString> amount;
    std::optional<QString> name;
    std::optional<QString> inn;
    bool isValid() const { return !amount && !name && !inn; }
};

// The check of a tax number as it is typed (the blanks around it aside):
// only digits, at most 12.
std::optional<QString> validateInnLive(const QString& inn);
// The check on submit. An individual's name and tax number are not read.
YooKassaTopUpErrors validateTopUp(const QString& amount, YooKassaPayerType payer, const QString& name,
                                  const QString& inn);

// The payment page of the service's site ("/pay/") with the confirmation
// token and the return page, each properly encoded as one query value.
QUrl buildYooKassaRedirectUrl(const QString& webOrigin, const QString& confirmationToken);
