#pragma once

#include <QStringList>

#include <optional>

// The journal's short reports through the application's notifier.
namespace JournalMessages {

// The text of `key`, with " (count)" when a count is given, as info; it
// follows a change of language.
void info(const QString& key, std::optional<qint64> count = std::nullopt);
// The text of `key` as an error.
void errorKey(const QString& key);
// The service's per-item error texts, the first `shown` of them, as one error.
void rowErrors(const QStringList& errors, int shown = 5);

} // namespace JournalMessages
