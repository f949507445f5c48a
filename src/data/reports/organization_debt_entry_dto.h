/*
 * Carries one debt row from the protobuf message towards the domain entity, with the quantity kept
 * as text, so arithmetic on it needs parsing first.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class OrganizationDebtEntry;
}

// One row of a report, from morlan.OrganizationDebtEntry.
struct OrganizationDebtEntryDto {
    ReportProductInfoDto product;
    QString targetPath;
    QString creditorPath;
    QString sourceStockId;
    QString sourceStockPath;
    QString debtQty;
    QString debtorId;
    QString debtorPath;

    static OrganizationDebtEntryDto fromProto(const morlan::OrganizationDebtEntry &m);
};
