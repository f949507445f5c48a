/*
 * Turns stock journal entries into the texts the journal views show, and works back from a stock's
 * balance to what its inventories counted. Both entry types are reduced to a QtyView, so sign and
 * display hold the rules once for the short and the full form. Quantity text is read as an exact
 * decimal first and as a double when that fails, for the cells and the running balance alike.
 */
#include "screens/shared/journal/journal_rules.h"

#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "core/utils/date_texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool isSet(const std::optional<QString>& id) { return id && !id->isEmpty(); }
// A missing id matches nothing, not even an empty `other`.
bool equals(const std::optional<QString>& id, const QString& other) { return id && *id == other; }

// The five values the sign and quantity rules read.
struct QtyView {
    QString quantity;
    std::optional<QString> dt;
    std::optional<QString> kt;
    bool isActive;
    bool isInventory;

    static QtyView fromJournal(const StockJournal& e)
    {
        // Filled by position: stockDtId and stockKtId have the same type, so swapping them would
        // still compile and turn the signs round.
        return {e.quantity, e.stockDtId, e.stockKtId, e.isActive, e.isInventory};
    }
    static QtyView fromFull(const StockJournalFull& e)
    {
        return {e.quantity, e.stockDtId, e.stockKtId, e.isActive, e.isInventory};
    }
};

// An inventory takes its sign from its side. One that matches neither side falls through to the
// flag: with dt "A", viewed from "B" and active, it gives "+" because of isActive.
QString sign(const QtyView& v, const std::optional<QString>& viewed)
{
    if (v.isInventory) {
        if (!viewed) {
            if (isSet(v.dt)) {
                return QStringLiteral("+");
            }
            if (isSet(v.kt)) {
                return QStringLiteral("-");
            }
        } else {
            if (equals(v.dt, *viewed)) {
                return QStringLiteral("+");
            }
            if (equals(v.kt, *viewed)) {
                return QStringLiteral("-");
            }
        }
    }
    return v.isActive ? QStringLiteral("+") : QStringLiteral("-");
}

// formatJournalQuantity returns a value whenever it is given text, so the value_or calls here just
// unwrap it.
QString display(const QtyView& v, const std::optional<QString>& counted, const std::optional<QString>& viewed)
{
    if (!v.isInventory) {
        return formatJournalQuantity(v.quantity).value_or(QString());
    }
    // A count is a balance, not a movement, so it gets no added sign.
    if (counted && !counted->isEmpty()) {
        return formatJournalQuantity(*counted).value_or(QString());
    }
    const QString t = formatJournalQuantity(v.quantity).value_or(QString());
    if (!viewed) {
        if (isSet(v.kt)) {
            return QLatin1Char('-') + t;
        }
        return isSet(v.dt) ? QLatin1Char('+') + t : t;
    }
    // Quantity "2.0" with kt equal to the viewed stock gives "-2"; when neither side names that
    // stock the text stays unsigned.
    if (equals(v.kt, *viewed)) {
        return QLatin1Char('-') + t;
    }
    return equals(v.dt, *viewed) ? QLatin1Char('+') + t : t;
}

// The service's number form: sign, digits with an optional "." part, and an
// optional exponent.
const QRegularExpression& numberPattern()
{
    // Takes "5.", ".5" and "1e3", but not a lone "." or "nan". Here \d means ASCII digits, so
    // parseJournalQuantity can convert a matched text to Latin-1 without loss.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re;
}

// A quantity as an exact decimal: a plain decimal with "." as the
// separator, or a finite number in exponent form that the exact type holds.
std::optional<ExactDecimal> exactQuantity(const std::optional<QString>& text)
{
    if (!text || text->contains(QLatin1Char(','))) {
        return std::nullopt;
    }
    const QString t = text->trimmed();
    if (auto exact = ExactDecimal::parse(t)) {
        return exact;
    }
    const std::optional<double> value = parseJournalQuantity(t);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // The 'f' format writes the digits out for the exact parser: "2.5e-3" becomes "0.0025".
    return ExactDecimal::parse(QString::number(*value, 'f', QLocale::FloatingPointShortest));
}

// The shortest text that reads back as the same double; exponent form below
// one millionth ("1e-7", not "1e-07").
QString shortestText(double value)
{
    if (value != 0 && std::fabs(value) < 1e-6) {
        QString e = QString::number(value, 'e', QLocale::FloatingPointShortest);
        static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d)"));
        // Drops padding zeros but keeps the last digit: "1.5e-07" becomes "1.5e-7", while "e-10"
        // stays as it is.
        e.replace(exponent, QStringLiteral("e\\1\\2"));
        e.replace(QStringLiteral("e+"), QStringLiteral("e"));
        return e;
    }
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Integral doubles that convert to a 64-bit integer with a defined result.
bool fitsInt64(double value) { return value >= -9223372036854775808.0 && value < 9223372036854775808.0; }

} // namespace

JournalEntryStatusKind journalEntryStatusKind(bool isCancelled, bool isInventory,
                                              const std::optional<QString>& stornoId)
{
    if (isCancelled) {
        return JournalEntryStatusKind::cancelled;
    }
    if (isSet(stornoId)) {
        return JournalEntryStatusKind::storno;
    }
    return isInventory ? JournalEntryStatusKind::inventory : JournalEntryStatusKind::active;
}

QString journalEntryStatusKey(JournalEntryStatusKind kind)
{
    switch (kind) {
    case JournalEntryStatusKind::cancelled:
        return QStringLiteral("cancelled");
    case JournalEntryStatusKind::storno:
        return QStringLiteral("storno");
    case JournalEntryStatusKind::inventory:
        return QStringLiteral("inventory");
    case JournalEntryStatusKind::active:
        break;
    }
    return QStringLiteral("active");
}

QString journalEntryStatusKey(bool isCancelled, bool isInventory, const std::optional<QString>& stornoId)
{
    return journalEntryStatusKey(journalEntryStatusKind(isCancelled, isInventory, stornoId));
}

// Compares against the strings journalEntryStatusKey returns, so a new status has to be added in
// both functions; otherwise its caption reads as active.
QString journalEntryStatusTextKey(const QString& statusKey)
{
    if (statusKey == QLatin1String("cancelled")) {
        return TR_KEY("admin_journal_status_cancelled");
    }
    if (statusKey == QLatin1String("storno")) {
        return TR_KEY("admin_journal_status_storno");
    }
    if (statusKey == QLatin1String("inventory")) {
        return TR_KEY("admin_journal_status_inventory");
    }
    return TR_KEY("admin_journal_status_active");
}

QString journalMovementSign(const StockJournal& entry, const std::optional<QString>& viewedStockId)
{
    return sign(QtyView::fromJournal(entry), viewedStockId);
}

QString journalMovementSignFull(const StockJournalFull& entry) { return sign(QtyView::fromFull(entry), std::nullopt); }

QString journalQuantityDisplay(const StockJournal& entry, const std::optional<QString>& countedQuantity,
                               const std::optional<QString>& viewedStockId)
{
    return display(QtyView::fromJournal(entry), countedQuantity, viewedStockId);
}

QString journalQuantityDisplayFull(const StockJournalFull& entry)
{
    return display(QtyView::fromFull(entry), std::nullopt, std::nullopt);
}

std::optional<double> parseJournalQuantity(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString t = text->trimmed();
    if (t.isEmpty() || !numberPattern().match(t).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (ok) {
        return value;
    }
    // Out of the double range: the C library's reading (infinity or zero).
    const QByteArray bytes = t.toLatin1();
    // "1e999" comes back as infinity, which is why exactQuantity and formatJournalQuantity test
    // isfinite before using the value.
    return std::strtod(bytes.constData(), nullptr);
}

std::optional<QString> formatJournalQuantity(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString t = text->trimmed();
    if (t.contains(QLatin1Char(','))) {
        return *text; // a comma is not the service's separator
    }
    if (const std::optional<ExactDecimal> exact = ExactDecimal::parse(t)) {
        const QString plain = exact->toString();
        // The double serves the size test and the tiny form: "0.0000001" becomes "1e-7", while
        // "0.000001" is not below the limit and stays plain.
        const double value = QLocale::c().toDouble(plain);
        if (!exact->isZero() && std::fabs(value) < 1e-6) {
            return shortestText(value);
        }
        return plain;
    }
    // Exponent forms and numbers beyond the exact type.
    const std::optional<double> value = parseJournalQuantity(t);
    if (!value || !std::isfinite(*value)) {
        return *text;
    }
    // Whole numbers in exponent form are written out: "1e3" gives "1000", but "1e19" does not fit
    // qint64 and returns as received.
    if (*value == std::round(*value)) {
        if (!fitsInt64(*value)) {
            return *text;
        }
        return QString::number(static_cast<qint64>(*value));
    }
    return shortestText(*value);
}

// Undoes the entries one by one. With balance 10, a newest receipt of 3 and before it an inventory
// that added 2: the receipt takes the running balance to 7, the inventory is recorded as "7", and
// undoing it leaves 5 for older entries.
QHash<QString, QString> buildInventoryCountedQuantities(const std::optional<QString>& balance,
                                                        const QList<StockJournal>& entries, const QString& stockId)
{
    QHash<QString, QString> counted;
    std::optional<ExactDecimal> running = exactQuantity(balance);
    if (!running) {
        return counted;
    }
    // A missing or invalid time counts as the epoch, which puts the entry behind those dated after
    // 1970.
    auto timeOf = [](const StockJournal& e) -> qint64 {
        return e.createdAt && e.createdAt->isValid() ? e.createdAt->toMSecsSinceEpoch() : 0;
    };
    QList<const StockJournal*> order;
    order.reserve(entries.size());
    for (const StockJournal& e : entries) {
        order << &e;
    }
    std::stable_sort(order.begin(), order.end(), [&](const StockJournal* a, const StockJournal* b) {
        const qint64 ta = timeOf(*a);
        const qint64 tb = timeOf(*b);
        if (ta != tb) {
            return ta > tb;
        }
        // Equal times: the greater id first; a longer id counts as greater,
        // so numbered ids order as numbers.
        return a->id.size() != b->id.size() ? a->id.size() > b->id.size() : a->id > b->id;
    });
    for (const StockJournal* e : order) {
        // An unreadable quantity counts as zero, so the entry is passed over and the walk goes on.
        const ExactDecimal quantity = exactQuantity(e->quantity).value_or(ExactDecimal());
        std::optional<ExactDecimal> effect;
        if (equals(e->stockDtId, stockId)) {
            effect = quantity;
        } else if (equals(e->stockKtId, stockId)) {
            effect = quantity.negated();
        }
        // Entries on other stocks and zero movements leave the balance alone. They are skipped
        // before the insert, so an inventory of zero gets no counted quantity.
        if (!effect || effect->isZero()) {
            continue;
        }
        // Must run before the subtraction, while `running` is still the balance right after this
        // entry.
        if (e->isInventory && !e->isCancelled) {
            counted.insert(e->id, formatJournalQuantity(running->toString()).value_or(QString()));
        }
        running = running->sub(*effect);
        if (!running) {
            break; // beyond the exact range: older inventories get no count rather than a wrong one
        }
    }
    return counted;
}

QString formatJournalDateTime(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDaySeconds(time);
}
