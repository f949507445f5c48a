#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The shown forms of a point in time, each written in local time by one
// function, so a list, a card and a message that share a form also share
// its text. An absent or invalid time shows `none`.
namespace morlan {

// Day.month.year hours:minutes, the year in four digits: 05.03.2024 09:07.
QString dayMonthYearMinutes(const std::optional<QDateTime>& time, const QString& none);

// Year-month-day hours:minutes, the year as a plain number: 2024-03-05 09:07.
QString yearMonthDayMinutes(const std::optional<QDateTime>& time, const QString& none = QStringLiteral("-"));

// Year-month-day hours:minutes:seconds, the year as a plain number:
// 2024-03-05 09:07:02.
QString yearMonthDaySeconds(const std::optional<QDateTime>& time, const QString& none = QStringLiteral("-"));

// Day/month/year hours:minutes:seconds, the year as a plain number:
// 05/03/2024 09:07:03.
QString daySlashYearSeconds(const std::optional<QDateTime>& time, const QString& none = QStringLiteral("-"));

} // namespace morlan
