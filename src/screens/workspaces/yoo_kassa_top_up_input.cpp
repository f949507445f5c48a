#include "screens/workspaces/yoo_kassa_top_up_input.h"

#include <QRegularExpression>

namespace {

bool onlyDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString payerTypeCode(YooKassaPayerType type)
{
    return type == YooKassaPayerType::legalEntity ? QStringLiteral("legal_entity") : QStringLiteral("individual");
}

std::optional<QString> validateInnLive(const QString& inn)
{
    if (inn.isEmpty()) {
        return std::nullopt;
    }
    if (!onlyDigits(inn)) {
        return QStringLiteral("ИНН должен содержать только цифры");
    }
    if (inn.size() > 12) {
        return QStringLiteral("ИНН должен содержать 10 или 12 цифр");
    }
    return std::nullopt;
}

YooKassaTopUpErrors validateTopUp(const QString& amount, YooKassaPayerType payer, const QString& name,
                                  const QString& inn)
{
    YooKassaTopUpErrors errors;
    const QString a = amount.trimmed();
    static const QRegularExpression decimal(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (a.isEmpty()) {
        errors.amount = QStringLiteral("Укажите сумму пополнения");
    } else if (!decimal.match(a).hasMatch() || !std::any_of(a.cbegin(), a.cend(), [](QChar c) {
                   return c >= QLatin1Char('1') && c <= QLatin1Char('9');
               })) {
        errors.amount = QStringLiteral("Сумма должна быть больше 0");
    }
    if (payer == YooKassaPayerType::legalEntity) {
        if (name.trimmed().isEmpty()) {
            errors.name = QStringLiteral("Укажите наименование юрлица или ИП");
        }
        const QString i = inn.trimmed();
        if (i.isEmpty()) {
            errors.inn = QStringLiteral("Укажите ИНН");
        } else if (!onlyDigits(i)) {
            errors.inn = QStringLiteral("ИНН должен содержать только цифры");
        } else if (i.size() != 10 && i.size() != 12) {
            errors.inn = QStringLiteral("ИНН должен содержать 10 или 12 цифр");
        }
    }
    return errors;
}

QUrl buildYooKassaRedirectUrl(const QString& webOrigin, const QString& confirmationToken)
{
    QUrl origin(webOrigin);
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(origin.host());
    if (origin.port() != -1) {
        page.setPort(origin.port());
    }
    QUrl back = page;
    back.setPath(QStringLiteral("/pay/return.html"));
    page.setPath(QStringLiteral("/pay/"));
    // Each value is percent-encoded whole, so no character of the token can
    // end its parameter or start another.
    const QByteArray query = "token=" + QUrl::toPercentEncoding(confirmationToken) + "&return=" +
                             QUrl::toPercentEncoding(back.toString(QUrl::FullyEncoded));
    page.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return page;
}
