#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class FlowBinding;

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
// The rows an import stored (the text of "admin_product_imported" and the
// count). With rows the service refused, a warning that lists their reasons
// (rowsRefusedText), kept until the user closes it.
void imported(qint64 stored, const QStringList& refused);
// How many rows the service refused, then their reasons (rowErrorsText).
QString rowsRefusedText(const QStringList& refused);
// An import that stopped on `error` after the service had stored `stored`
// rows: why, how many rows are stored and from which line of the file
// nothing is, and the rows refused before; kept until the user closes it.
void importCutOff(std::exception_ptr error, qint64 stored, int fromLine, const QStringList& refused);
// An import that stopped before a chunk because the workspace or the session
// it started in (`binding`) has ended: how many rows are stored in which
// workspace, from which line of the file nothing was sent, and the rows
// refused before (FlowBinding::reportStop).
void importStopped(const FlowBinding& binding, qint64 stored, int fromLine, const QStringList& refused);

} // namespace CatalogueMessages
