/*
 * Writes a point in time in several fixed layouts. Each public function first passes its argument
 * through one helper that drops absent or invalid times and converts the rest to local time, then
 * joins the date and time pieces. The layouts differ in order, separators, seconds and the padding
 * of the year.
 */
#include "core/utils/date_texts.h"

#include "core/utils/screen_numbers.h"

namespace morlan {

namespace {

std::optional<QDateTime> local(const std::optional<QDateTime>& time)
{
    if (!time || !time->isValid()) {
        return std::nullopt;
    }
    // Conversion must come before the date is taken, because it can change the day: 23:30 UTC is
    // already 02:30 of the next day at UTC+3.
    return time->toLocalTime();
}

QString yearMonthDay(const QDate& d)
{
    return QString::number(d.year()) + QLatin1Char('-') + _two(d.month()) + QLatin1Char('-') + _two(d.day());
}

QString hoursMinutes(const QTime& t)
{
    return _two(t.hour()) + QLatin1Char(':') + _two(t.minute());
}

} // namespace

QString dayMonthYearMinutes(const std::optional<QDateTime>& time, const QString& none)
{
    const auto t = local(time);
    if (!t) {
        return none;
    }
    const QDate d = t->date();
    // The padding affects only years below 1000, so 987 is shown as "0987"; longer years are not
    // cut.
    return _two(d.day()) + QLatin1Char('.') + _two(d.month()) + QLatin1Char('.')
           + QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char(' ') + hoursMinutes(t->time());
}

QString yearMonthDayMinutes(const std::optional<QDateTime>& time, const QString& none)
{
    const auto t = local(time);
    return t ? yearMonthDay(t->date()) + QLatin1Char(' ') + hoursMinutes(t->time()) : none;
}

QString yearMonthDaySeconds(const std::optional<QDateTime>& time, const QString& none)
{
    const auto t = local(time);
    return t ? yearMonthDay(t->date()) + QLatin1Char(' ') + hoursMinutes(t->time()) + QLatin1Char(':')
                   + _two(t->time().second())
             : none;
}

QString daySlashYearSeconds(const std::optional<QDateTime>& time, const QString& none)
{
    const auto t = local(time);
    if (!t) {
        return none;
    }
    const QDate d = t->date();
    return _two(d.day()) + QLatin1Char('/') + _two(d.month()) + QLatin1Char('/') + QString::number(d.year())
           + QLatin1Char(' ') + hoursMinutes(t->time()) + QLatin1Char(':') + _two(t->time().second());
}

} // namespace morlan
