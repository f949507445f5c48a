// A bulk delete's answer as the user reads it: the rows the service reports
// as not found were gone already and count as deleted; every other error
// stays, as the service wrote it.
#include "app/list/list_bulk_result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

TEST(ListDeleteResult, ARowNotFoundCountsAsDeletedAndOtherErrorsStay)
{
    const struct {
        const char* error;
        bool gone;
    } cases[] = {
        {"7800000002: organisation not found", true},
        {"unit set 5: not found", true},
        {"plan 5: Not Found", true},
        {"5|u-1: inbox entry not found", true},
        {"5: товар не найден", true},
        // Not a row sent, or not a row gone.
        {"unit set 15: not found", false},
        {"unit set 5a: not found", false},
        {"5: used by a stock", false},
        {"not found", false},
    };
    for (const auto& c : cases) {
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(listErrorSaysGone(error, {QStringLiteral("5"), QStringLiteral("7800000002"), QStringLiteral("5|u-1")}),
                  c.gone)
            << c.error;
    }

    const ListBulkResult result =
        listDeleteResult(1, {QStringLiteral("unit set 5: not found"), QStringLiteral("unit set 7: in use")},
                         QList<int>{4, 5, 7});
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("unit set 7: in use")});
}
