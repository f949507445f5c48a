/*
 * Copies one user's activity totals into a Qt row, with the operation counts as numbers but the
 * total quantity as text.
 */
#include "data/reports/user_activity_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

UserActivityEntryDto UserActivityEntryDto::fromProto(const morlan::UserActivityEntry &m) {
    UserActivityEntryDto e;
    e.userId = QString::fromStdString(m.userid());
    // Name and e-mail are kept apart here, not merged by userOf as in other rows.
    e.userName = QString::fromStdString(m.username());
    e.userEmail = QString::fromStdString(m.useremail());
    e.operationCount = m.operationcount();
    e.totalQuantity = QString::fromStdString(m.totalquantity());
    e.moveCount = m.movecount();
    e.inventoryCount = m.inventorycount();
    e.stornoCount = m.stornocount();
    return e;
}
