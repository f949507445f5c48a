#pragma once

#include "domain/converter/paginated_vesper_conversions.h"
#include "domain/converter/vesper_convert_result.h"
#include "domain/converter/vesper_file_data.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// The converter of export files of the outside system Vesper into XLSX
// workbooks, and its history. Every operation carries the global token.
class VesperRepository {
public:
    virtual ~VesperRepository() = default;

    virtual QCoro::Task<VesperConvertResult> convert(QByteArray data, QString filename) = 0;
    virtual QCoro::Task<PaginatedVesperConversions> listConversions(int limit, int page, QString sortBy,
                                                                    QString sortOrder,
                                                                    std::optional<QString> userId) = 0;
    virtual QCoro::Task<VesperConversion> updateConversionName(QString id, QString name) = 0;
    virtual QCoro::Task<QString> deleteConversion(QString id) = 0;
    virtual QCoro::Task<VesperFileData> downloadSource(QString id) = 0;
    virtual QCoro::Task<VesperFileData> downloadResult(QString id) = 0;
};
