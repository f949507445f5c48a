/*
 * Checks the text of the top-up form and builds the address of the payment page. validateInnLive()
 * tolerates a number that is still being typed, while validateTopUp() demands a finished form and
 * reports each field separately, so several errors can show at once.
 */
#include "screens/workspaces/yoo_kassa_top_up_input.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "screens/workspaces/workspace_amount.h"

#include <algorithm>

namespace {

// Accepts only 0 to 9, where QChar::isDigit() would also take digits of other scripts. Empty text
// passes, so callers test for it first.
bool onlyDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString payerTypeCode(YooKassaPayerType type)
{
    return type == YooKassaPayerType::legalEntity ? QStringLiteral("legal_entity") : QStringLiteral("individual");
}

std::optional<QString> validateInnLive(const QString& typed)
{
    const QString inn = typed.trimmed();
    if (inn.isEmpty()) {
        return std::nullopt;
    }
    if (!onlyDigits(inn)) {
        return Translator::translate(TR_KEY("workspace_top_up_inn_digits"));
    }
    // Only too long a number is refused here: 5 digits may still grow, and the submit check judges
    // the exact length.
    if (inn.size() > 12) {
        return Translator::translate(TR_KEY("workspace_top_up_inn_length"));
    }
    return std::nullopt;
}

YooKassaTopUpErrors validateTopUp(const QString& amount, YooKassaPayerType payer, const QString& name,
                                  const QString& inn)
{
    YooKassaTopUpErrors errors;
    // Read as the balance dialog reads its amount, with the same reasons.
    if (const WorkspaceAmount read = WorkspaceAmount::read(amount, TR_KEY("workspace_top_up_amount_required"));
        !read.amount) {
        errors.amount = read.refusal;
    }
    if (payer == YooKassaPayerType::legalEntity) {
        if (name.trimmed().isEmpty()) {
            errors.name = Translator::translate(TR_KEY("workspace_top_up_name_required"));
        }
        const QString i = inn.trimmed();
        if (i.isEmpty()) {
            errors.inn = Translator::translate(TR_KEY("workspace_top_up_inn_required"));
        } else if (!onlyDigits(i)) {
            errors.inn = Translator::translate(TR_KEY("workspace_top_up_inn_digits"));
        } else if (i.size() != 10 && i.size() != 12) {
            errors.inn = Translator::translate(TR_KEY("workspace_top_up_inn_length"));
        }
    }
    return errors;
}

// Only the host and port of webOrigin are used; the scheme is always https and the origin's path
// is dropped.
QUrl buildYooKassaRedirectUrl(const QString& webOrigin, const QString& confirmationToken)
{
    QUrl origin(webOrigin);
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(origin.host());
    // port() gives -1 when the origin names none.
    if (origin.port() != -1) {
        page.setPort(origin.port());
    }
    // Copied before either path is set, so the return page shares host and port with the payment
    // page.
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
