/*
 * Copies one organisation debt row from its protobuf message, with the quantity kept as text.
 */
#include "data/reports/organization_debt_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

OrganizationDebtEntryDto OrganizationDebtEntryDto::fromProto(const morlan::OrganizationDebtEntry &m) {
    OrganizationDebtEntryDto e;
    // No presence check is made: for an unset product, protobuf hands over a default instance, so
    // the conversion still has a valid message to read.
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.targetPath = QString::fromStdString(m.targetpath());
    e.creditorPath = QString::fromStdString(m.creditorpath());
    e.sourceStockId = QString::fromStdString(m.sourcestockid());
    e.sourceStockPath = QString::fromStdString(m.sourcestockpath());
    e.debtQty = QString::fromStdString(m.debtqty());
    e.debtorId = QString::fromStdString(m.debtorid());
    e.debtorPath = QString::fromStdString(m.debtorpath());
    return e;
}
