/*
 * Passes the journal's texts on to the catalogue's messages and the application's notifier,
 * cutting a long list of error texts short.
 */
#include "screens/journal/journal_messages.h"

#include "core/messages/app_tooltip_notifier.h"
#include "screens/shared/catalogue/catalogue_messages.h"

namespace JournalMessages {

void info(const QString& key, std::optional<qint64> count) { CatalogueMessages::info(key, count); }

void errorKey(const QString& key) { AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key); }

void rowErrors(const QStringList& errors, int shown)
{
    if (errors.isEmpty()) {
        return;
    }
    QStringList lines = errors.mid(0, shown);
    // With 8 errors and shown = 5, five lines are followed by "… +3".
    if (errors.size() > shown) {
        lines << QStringLiteral("… +") + QString::number(errors.size() - shown);
    }
    AppTooltipNotifier::instance().showErrorText(lines.join(QLatin1Char('\n')));
}

} // namespace JournalMessages
