#pragma once

#include "domain/reports/organization_debt_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct OrganizationDebtsReport {
    QList<OrganizationDebtEntry> entries;
};
