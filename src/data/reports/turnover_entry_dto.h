/*
 * Holds one product's opening and closing balances with the movement between them, all of it as
 * unparsed text.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class TurnoverEntry;
}

// One row of a report, from morlan.TurnoverEntry.
struct TurnoverEntryDto {
    ReportProductInfoDto product;
    QString openingBalance;
    QString incoming;
    QString outgoing;
    QString closingBalance;

    static TurnoverEntryDto fromProto(const morlan::TurnoverEntry &m);
};
