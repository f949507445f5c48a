#include "screens/shared/catalogue/catalogue_messages.h"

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

void rowErrors(const QStringList& errors, int shown)
{
    if (!errors.isEmpty()) {
        AppTooltipNotifier::instance().showErrorText(rowErrorsText(errors, shown));
    }
}

} // namespace CatalogueMessages
