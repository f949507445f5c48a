/*
 * Converts dates between protobuf timestamps, service texts and the texts of the map form, all
 * through QDateTime at millisecond resolution. Results are local time by default; a text that
 * names UTC or an offset ends up in UTC, which _dateToJson marks with a trailing Z.
 */
#include "data/dto_dates.h"

#include <google/protobuf/timestamp.pb.h>

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

namespace {

// floor(a / b) for b > 0
qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    // C++ division rounds toward zero, so a negative remainder needs one step down: -1 / 1000
    // gives 0, but the floor is -1.
    if ((a % b) != 0 && a < 0)
        --q;
    return q;
}

} // namespace

std::optional<QDateTime> DtoDates::_tsToDate(const google::protobuf::Timestamp &ts) {
    if (ts.seconds() == 0 && ts.nanos() == 0)
        return std::nullopt;
    const qint64 micros = qint64(ts.seconds()) * 1'000'000 + ts.nanos() / 1000;
    return QDateTime::fromMSecsSinceEpoch(floorDiv(micros, 1000), Qt::LocalTime);
}

std::optional<QDateTime> DtoDates::parseIsoDate(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;

    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    // Numbers are tried before dates, so "2024" means 2024 seconds after the epoch, not a year;
    // "1.5" gives 1500 ms.
    if (number.match(*text).hasMatch()) {
        bool ok = false;
        const double seconds = text->trimmed().toDouble(&ok);
        const double ms = std::round(seconds * 1000.0);
        // Checked while still a double, because converting a value that qint64 cannot hold is
        // undefined.
        if (!ok || !std::isfinite(ms) || std::fabs(ms) > double(maxEpochMs))
            throw std::range_error("date value out of range: " + text->toStdString());
        return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::LocalTime);
    }

    const QString t = text->trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        // A date alone is midnight, local time.
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        dt = d.startOfDay(Qt::LocalTime);
    }
    if (dt.timeSpec() == Qt::LocalTime)
        return dt;
    return dt.toUTC();
}

std::optional<QString> DtoDates::_dateToJson(const std::optional<QDateTime> &date) {
    if (!date || !date->isValid())
        return std::nullopt;
    // Without a zone mark, parseIsoDate reads this text back as local time.
    if (date->timeSpec() == Qt::LocalTime)
        return date->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return date->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

void DtoDates::putDate(QVariantMap &json, const char *key, const std::optional<QDateTime> &date) {
    // An absent or invalid date leaves the key out.
    if (const auto text = _dateToJson(date))
        json.insert(QLatin1String(key), *text);
}
