#pragma once

#include <QDateTime>

#include <optional>

namespace google::protobuf {
class Timestamp;
}

// The report rows' dates: UTC instants at microsecond precision (the
// nanoseconds truncated to whole microseconds, then held as QDateTime's
// milliseconds); none for a timestamp of 0 seconds and 0 nanoseconds.
class ReportDates {
public:
    static std::optional<QDateTime> _tsToDate(const google::protobuf::Timestamp &ts);
};
