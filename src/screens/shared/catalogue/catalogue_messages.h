#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The messages the catalogue screens show through AppTooltipNotifier.
namespace CatalogueMessages {

// The text of `key` as information, followed by " (count)" when a count
// is given.
void info(const QString& key, std::optional<qint64> count = std::nullopt);
// The text of `key` as an error.
void errorKey(const QString& key);
// The per-row errors of a batch or an import, as the service wrote them,
// shown as one error; nothing when there are none. At most `shown` lines,
// then the number left out.
void rowErrors(const QStringList& errors, int shown = 5);
// The text rowErrors shows.
QString rowErrorsText(const QStringList& errors, int shown = 5);

} // namespace CatalogueMessages
