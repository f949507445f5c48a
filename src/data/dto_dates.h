#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace google::protobuf {
class Timestamp;
}

// Date conversions shared by the transfer objects. Dates are QDateTime
// (millisecond resolution), local time unless a converter says UTC.
class DtoDates {
public:
    // A reply timestamp as a local date-time; seconds 0 and nanos 0 mean no date.
    static std::optional<QDateTime> _tsToDate(const google::protobuf::Timestamp &ts);

    // Seconds since the epoch (a decimal number) or an ISO-8601 date or
    // date-time. None for none, "" and a text that is neither. A number
    // outside the range of dates throws std::range_error.
    static std::optional<QDateTime> parseIsoDate(const std::optional<QString> &text);

    // "2024-03-01T12:30:00.000" for a local date-time, with "Z" for UTC.
    static std::optional<QString> _dateToJson(const std::optional<QDateTime> &date);

    // The date in that form under key in a map form; nothing for none.
    static void putDate(QVariantMap &json, const char *key, const std::optional<QDateTime> &date);

    // Milliseconds since the epoch that a date may have: ±100,000,000 days.
    static constexpr qint64 maxEpochMs = 8'640'000'000'000'000LL;
};
