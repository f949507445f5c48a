/*
 * Turns a protobuf timestamp into an optional UTC QDateTime for the report rows.
 */
#include "data/reports/report_dates.h"

#include <google/protobuf/timestamp.pb.h>

std::optional<QDateTime> ReportDates::_tsToDate(const google::protobuf::Timestamp &ts) {
    if (ts.seconds() == 0 && ts.nanos() == 0)
        return std::nullopt;
    // For example, 1 s and 234567890 ns give 1234567 microseconds, then 1234 milliseconds.
    const qint64 micros = ts.seconds() * 1'000'000 + ts.nanos() / 1000;
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
}
