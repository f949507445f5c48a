#pragma once

#include "domain/reports/user_activity_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct UserActivityReport {
    QList<UserActivityEntry> entries;
};
