/*
 * Pins down four ways of writing a local date and time, each with a caller-chosen text for a
 * missing one. The forms share one signature, so a single table runs them all over the same three
 * moments. They differ in the order of parts, the separators, the seconds and the padding of the
 * year.
 */
#include "core/utils/date_texts.h"

#include <gtest/gtest.h>

using namespace morlan;

// Each form of a point in time, with the text shown for none.
TEST(DateTexts, EachFormWritesItsPartsPadded)
{
    using Form = QString (*)(const std::optional<QDateTime>&, const QString&);
    // Single-digit parts throughout, so that missing zero padding would show.
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 2), Qt::LocalTime);
    const QDateTime lastSecond(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    // A three-digit year tells the forms apart: only the first pads it to 0812, the others write
    // 812.
    const QDateTime early(QDate(812, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    const struct {
        const char* form;
        Form write;
        const char* morning;
        const char* lastSecond;
        const char* early;
    } cases[] = {
        {"day.month.year minutes", dayMonthYearMinutes, "05.03.2024 09:07", "31.12.2025 23:59", "02.01.0812 03:04"},
        {"year-month-day minutes", yearMonthDayMinutes, "2024-03-05 09:07", "2025-12-31 23:59", "812-01-02 03:04"},
        {"year-month-day seconds", yearMonthDaySeconds, "2024-03-05 09:07:02", "2025-12-31 23:59:59",
         "812-01-02 03:04:05"},
        {"day/month/year seconds", daySlashYearSeconds, "05/03/2024 09:07:02", "31/12/2025 23:59:59",
         "02/01/812 03:04:05"},
    };
    const QString none = QStringLiteral("—");
    for (const auto& c : cases) {
        EXPECT_EQ(c.write(morning, none), QString::fromUtf8(c.morning)) << c.form;
        EXPECT_EQ(c.write(lastSecond, none), QString::fromUtf8(c.lastSecond)) << c.form;
        EXPECT_EQ(c.write(early, none), QString::fromUtf8(c.early)) << c.form;
        EXPECT_EQ(c.write(std::nullopt, none), none) << c.form;
        // The optional is filled here but the time in it is invalid, so checking for a value alone
        // would not be enough.
        EXPECT_EQ(c.write(QDateTime(), none), none) << c.form << ": an invalid time reads as none";
        // A time held in UTC is shown at its local wall-clock time.
        EXPECT_EQ(c.write(morning.toUTC(), none), c.write(morning, none)) << c.form;
    }
}
