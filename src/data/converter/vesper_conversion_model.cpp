/*
 * Reads a conversion of the history from its protobuf message and writes it out as a map with
 * snake_case keys. Both date texts pass through dateOf, so an unreadable date becomes an absent
 * one and the rest of the conversion still loads.
 */
#include "data/converter/vesper_conversion_model.h"

#include "core/utils/plain_file_name.h"
#include "data/dto_dates.h"

#include "vesper.pb.h"

#include <stdexcept>

namespace {

// A date text of the service; a number beyond the range of dates reads as
// no date, like any other text that cannot be read.
std::optional<QDateTime> dateOf(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    // parseIsoDate throws for a number out of range: "1e30" seconds gives 1e33 ms, above the limit
    // of 8.64e15. Without the catch, one such date would abort the reading of a whole list.
    try {
        return DtoDates::parseIsoDate(QString::fromStdString(text));
    } catch (const std::range_error &) {
        return std::nullopt;
    }
}

} // namespace

VesperConversionModel VesperConversionModel::fromProto(const morlan::VesperConversion &c) {
    VesperConversionModel m;
    m.id = QString::fromStdString(c.id());
    m.name = QString::fromStdString(c.name());
    // Reduced here so that later readers, such as VesperConvertResultModel, can take the names as
    // they are.
    m.sourceFilename = plainFileName(QString::fromStdString(c.sourcefilename()));
    m.resultFilename = plainFileName(QString::fromStdString(c.resultfilename()));
    m.sourceKey = QString::fromStdString(c.sourcekey());
    m.resultKey = QString::fromStdString(c.resultkey());
    m.sourceSize = c.sourcesize();
    m.resultSize = c.resultsize();
    m.userId = QString::fromStdString(c.userid());
    m.createdAt = dateOf(c.createdat());
    m.updatedAt = dateOf(c.updatedat());
    return m;
}

QVariantMap VesperConversionModel::toJson() const {
    QVariantMap json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("source_filename"), sourceFilename},
        {QStringLiteral("result_filename"), resultFilename},
        {QStringLiteral("source_key"), sourceKey},
        {QStringLiteral("result_key"), resultKey},
        {QStringLiteral("source_size"), sourceSize},
        {QStringLiteral("result_size"), resultSize},
        {QStringLiteral("user_id"), userId},
    };
    if (createdAt)
        json.insert(QStringLiteral("created_at"), *DtoDates::_dateToJson(createdAt));
    if (updatedAt)
        json.insert(QStringLiteral("updated_at"), *DtoDates::_dateToJson(updatedAt));
    return json;
}
