/*
 * Composes the catalogue's messages and hands them to the notifier. Messages with counts or row
 * lists are built as a ResolvedAppMessage holding both the finished text and a `retranslate`
 * function that composes it again. Those functions capture keys, counts and lists by value,
 * because they can run after the call that showed the message has returned. The import messages
 * share rowsRefusedText, which in turn uses rowErrorsText to limit the list.
 */
#include "screens/shared/catalogue/catalogue_messages.h"

#include "app/session/flow_binding.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/kit/kit_translate.h"

namespace {

// The test is for presence, not for a value above zero: a count of 0 still adds " (0)", and only a
// missing count leaves the text bare.
QString countedMessageText(const QString& key, std::optional<qint64> count)
{
    QString text = kitTranslate(key);
    if (count) {
        text += QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')');
    }
    return text;
}

// The reason comes in as finished text, so the caller can supply it in whichever language the
// message is being rebuilt for.
QString cutOffText(const QString& key, const QString& reason, qint64 stored, int fromLine, const QStringList& refused)
{
    QString text = Translator::translate(key, {{QStringLiteral("reason"), reason},
                                               {QStringLiteral("count"), stored},
                                               {QStringLiteral("line"), fromLine}});
    if (!refused.isEmpty()) {
        text += QLatin1Char('\n') + CatalogueMessages::rowsRefusedText(refused);
    }
    return text;
}

} // namespace

namespace CatalogueMessages {

void info(const QString& key, std::optional<qint64> count)
{
    ResolvedAppMessage message{AppMessageStatus::info, countedMessageText(key, count), std::nullopt};
    message.retranslate = [key, count](const QString&) { return countedMessageText(key, count); };
    AppTooltipNotifier::instance().showResolved(message);
}

void errorKey(const QString& key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

// With 8 errors and `shown` 5, the result is five lines and then "… +3"; with exactly 5 there is
// no extra line.
QString rowErrorsText(const QStringList& errors, int shown)
{
    QStringList lines = errors.mid(0, shown);
    if (errors.size() > shown) {
        lines << QStringLiteral("… +") + QString::number(errors.size() - shown);
    }
    return lines.join(QLatin1Char('\n'));
}

// The count covers all refused rows, while the list below it is cut to the default of
// rowErrorsText: 8 refused rows say 8, then give 5 reasons and "… +3".
QString rowsRefusedText(const QStringList& refused)
{
    return Translator::translate(TR_KEY("admin_product_import_rows_refused"),
                                 {{QStringLiteral("count"), int(refused.size())}})
           + QLatin1Char('\n') + rowErrorsText(refused);
}

void imported(qint64 stored, const QStringList& refused)
{
    if (refused.isEmpty()) {
        info(TR_KEY("admin_product_imported"), stored);
        return;
    }
    const QString key = TR_KEY("admin_product_imported");
    // The refused rows are the service's words; the rest follows the
    // language.
    const auto text = [key, stored, refused]() -> QString {
        return countedMessageText(key, stored) + QLatin1Char('\n') + rowsRefusedText(refused);
    };
    ResolvedAppMessage message{AppMessageStatus::warn, text(), key, true};
    message.retranslate = [text](const QString&) { return text(); };
    AppTooltipNotifier::instance().showResolved(message);
}

void importCutOff(std::exception_ptr error, qint64 stored, int fromLine, const QStringList& refused)
{
    const ResolvedAppMessage reason =
        AppMessageResolver::instance().resolveError(std::move(error), ERR_KEY("root.import_products.failed"));
    const QString key = TR_KEY("admin_product_import_cut_off");
    ResolvedAppMessage message{AppMessageStatus::error, cutOffText(key, reason.text, stored, fromLine, refused), key,
                               true};
    // The reason follows the language where it can (the service's words in
    // another language, or a text of the catalog).
    message.retranslate = [key, reason, stored, fromLine, refused](const QString& languageCode) {
        return cutOffText(key, reason.textIn(languageCode), stored, fromLine, refused);
    };
    AppTooltipNotifier::instance().showResolved(message);
}

void importStopped(const FlowBinding& binding, qint64 stored, int fromLine, const QStringList& refused)
{
    // The list of refused rows travels as a function that owns its copy, and gives an empty string
    // when no row was refused.
    binding.reportStop(TR_KEY("admin_product_import_left_workspace"), TR_KEY("admin_product_import_session_ended"),
                       {{QStringLiteral("count"), stored}, {QStringLiteral("line"), fromLine}},
                       [refused] { return refused.isEmpty() ? QString() : rowsRefusedText(refused); });
}

void rowErrors(const QStringList& errors, int shown)
{
    // Without this check an empty list would be shown as an error with no text.
    if (!errors.isEmpty()) {
        AppTooltipNotifier::instance().showErrorText(rowErrorsText(errors, shown));
    }
}

} // namespace CatalogueMessages
