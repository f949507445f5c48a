/*
 * Holds one user's operation counts and total as plain Qt values, with the counts starting at 0
 * and totalQuantity kept as text, not parsed into a number.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class UserActivityEntry;
}

// One row of a report, from morlan.UserActivityEntry.
struct UserActivityEntryDto {
    QString userId;
    QString userName;
    QString userEmail;
    int operationCount = 0;
    QString totalQuantity;
    int moveCount = 0;
    int inventoryCount = 0;
    int stornoCount = 0;

    static UserActivityEntryDto fromProto(const morlan::UserActivityEntry &m);
};
