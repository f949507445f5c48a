#pragma once

#include "domain/stocks/stock_journal.h"
#include "domain/stocks/stock_journal_full.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// How every view of the stock journal shows an entry: its status, its
// movement sign, its quantity text, and the counted quantities of
// inventories on one stock. Pure functions: every input gives a value.

enum class JournalEntryStatusKind { cancelled, storno, inventory, active };

// The first that holds: cancelled, a reversal (storno reference set and not
// empty), an inventory, otherwise active.
JournalEntryStatusKind journalEntryStatusKind(bool isCancelled, bool isInventory,
                                              const std::optional<QString>& stornoId);
// "cancelled", "storno", "inventory" or "active".
QString journalEntryStatusKey(bool isCancelled, bool isInventory, const std::optional<QString>& stornoId);
QString journalEntryStatusKey(JournalEntryStatusKind kind);
// The translation key of a status key's caption; unknown keys read as active.
QString journalEntryStatusTextKey(const QString& statusKey);

// "+" or "-": for an inventory, the direction on the viewed stock (or on the
// one stock it names); otherwise, and when that says nothing, whether the
// entry is in force.
QString journalMovementSign(const StockJournal& entry, const std::optional<QString>& viewedStockId = std::nullopt);
QString journalMovementSignFull(const StockJournalFull& entry);

// The quantity cell: the formatted quantity; for an inventory the counted
// quantity when there is one, otherwise the quantity signed by its side.
QString journalQuantityDisplay(const StockJournal& entry, const std::optional<QString>& countedQuantity = std::nullopt,
                               const std::optional<QString>& viewedStockId = std::nullopt);
QString journalQuantityDisplayFull(const StockJournalFull& entry);

// A quantity in the service's form (optional sign, digits, "." as the
// separator, optional exponent), trimmed; none for anything else, blank
// text included. A comma is not a separator.
std::optional<double> parseJournalQuantity(const std::optional<QString>& text);
// A quantity for display: exact decimals without trailing zeros ("5.000"
// gives "5", "7.10" gives "7.1"), tiny magnitudes in exponent form ("1e-7").
// Text that is not a number, or a number that is infinite or an integer
// outside the 64-bit range, comes back exactly as received.
std::optional<QString> formatJournalQuantity(const std::optional<QString>& text);

// The balance right after each inventory entry on `stockId`, by entry id,
// walking back from the current `balance` through the entries newest first
// (equal times: the greater id first, a longer id being the greater). Empty
// when the balance is not a number. Cancelled inventories get no value but
// still count.
QHash<QString, QString> buildInventoryCountedQuantities(const std::optional<QString>& balance,
                                                        const QList<StockJournal>& entries, const QString& stockId);

// The journal's time format: local "yyyy-MM-dd HH:mm:ss"; "-" when missing.
QString formatJournalDateTime(const std::optional<QDateTime>& time);
