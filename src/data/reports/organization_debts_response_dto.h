#pragma once

#include "data/reports/organization_debt_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class OrganizationDebtsResponse;
}

// A report as the service sent it, from morlan.OrganizationDebtsResponse.
struct OrganizationDebtsResponseDto {
    QList<OrganizationDebtEntryDto> entries;

    static OrganizationDebtsResponseDto fromProto(const morlan::OrganizationDebtsResponse &m);
};
