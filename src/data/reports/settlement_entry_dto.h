/*
 * Holds one settlement row between a provider and a target, each given by id and name, with
 * quantities as text.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class SettlementEntry;
}

// One row of a report, from morlan.SettlementEntry.
struct SettlementEntryDto {
    ReportProductInfoDto product;
    QString providerId;
    QString providerName;
    QString targetId;
    QString targetName;
    QString plannedQty;
    QString deliveredQty;
    QString debtQty;
    QString actualSource;

    static SettlementEntryDto fromProto(const morlan::SettlementEntry &m);
};
