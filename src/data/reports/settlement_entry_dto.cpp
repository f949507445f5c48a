/*
 * Copies one settlement message into a Qt row, with the planned, delivered and debt quantities
 * kept as the texts the service sent.
 */
#include "data/reports/settlement_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

SettlementEntryDto SettlementEntryDto::fromProto(const morlan::SettlementEntry &m) {
    SettlementEntryDto e;
    // An unset product reads as protobuf's default instance, so the row gets a product with empty
    // texts and no unit.
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.providerId = QString::fromStdString(m.providerid());
    e.providerName = QString::fromStdString(m.providername());
    e.targetId = QString::fromStdString(m.targetid());
    e.targetName = QString::fromStdString(m.targetname());
    e.plannedQty = QString::fromStdString(m.plannedqty());
    e.deliveredQty = QString::fromStdString(m.deliveredqty());
    e.debtQty = QString::fromStdString(m.debtqty());
    e.actualSource = QString::fromStdString(m.actualsource());
    return e;
}
