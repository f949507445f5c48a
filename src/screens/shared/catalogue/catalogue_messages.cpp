#include "screens/shared/catalogue/catalogue_messages.h"

#include "app/session/flow_binding.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/kit/kit_translate.h"

namespace CatalogueMessages {

void info(const QString& key, std::optional<qint64> count)
{
    QString text = kitTranslate(key);
    if (count) {
        text += QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')');
    }
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, text, std::nullopt});
}

void errorKey(const QString& key)
{
    AppTooltipNotifier::instance().showErrorText(kitTranslate(key));
}

QString rowErrorsText(const QStringList& errors, int shown)
{
    QStringList lines = errors.mid(0, shown);
    if (errors.size() > shown) {
        lines << QStringLiteral("… +") + QString::number(errors.size() - shown);
    }
    return lines.join(QLatin1Char('\n'));
}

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
    const QString text = kitTranslate(key) + QStringLiteral(" (") + QString::number(stored) + QStringLiteral(")\n")
                         + rowsRefusedText(refused);
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::warn, text, key, true});
}

void importCutOff(std::exception_ptr error, qint64 stored, int fromLine, const QStringList& refused)
{
    const QString reason =
        AppMessageResolver::instance().resolveError(std::move(error), ERR_KEY("root.import_products.failed")).text;
    const QString key = TR_KEY("admin_product_import_cut_off");
    QString text = Translator::translate(key, {{QStringLiteral("reason"), reason},
                                               {QStringLiteral("count"), stored},
                                               {QStringLiteral("line"), fromLine}});
    if (!refused.isEmpty()) {
        text += QLatin1Char('\n') + rowsRefusedText(refused);
    }
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::error, text, key, true});
}

void importStopped(const FlowBinding& binding, qint64 stored, int fromLine, const QStringList& refused)
{
    binding.reportStop(TR_KEY("admin_product_import_left_workspace"), TR_KEY("admin_product_import_session_ended"),
                       {{QStringLiteral("count"), stored}, {QStringLiteral("line"), fromLine}},
                       refused.isEmpty() ? QString() : rowsRefusedText(refused));
}

void rowErrors(const QStringList& errors, int shown)
{
    if (!errors.isEmpty()) {
        AppTooltipNotifier::instance().showErrorText(rowErrorsText(errors, shown));
    }
}

} // namespace CatalogueMessages
