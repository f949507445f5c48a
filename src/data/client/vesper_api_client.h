/*
 * Declares file conversion and the handling of past conversions. convert takes the bytes with a
 * file name; later calls address a conversion by its id, and the same id serves for downloading
 * both the source and the result.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/converter/vesper_conversion_model.h"
#include "data/converter/vesper_conversions_list_dto.h"
#include "data/converter/vesper_convert_result_model.h"
#include "data/converter/vesper_file_data_model.h"

#include <QByteArray>

#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of VesperService.
#define MORLAN_VESPER_API_OPERATIONS(OP) \
    OP(QCoro::Task<VesperConvertResultModel> convert(QString token, QByteArray data, QString filename)) \
    OP(QCoro::Task<VesperConversionsListDto> listConversions(QString token, int limit, int page, QString sortBy, \
                                                             QString sortOrder, std::optional<QString> userId)) \
    OP(QCoro::Task<VesperConversionModel> updateConversionName(QString token, QString id, QString name)) \
    OP(QCoro::Task<QString> deleteConversion(QString token, QString id)) \
    OP(QCoro::Task<VesperFileDataModel> downloadSource(QString token, QString id)) \
    OP(QCoro::Task<VesperFileDataModel> downloadResult(QString token, QString id))

// listConversions needs sortBy and sortOrder as plain strings, so the caller has to pick a sort;
// only userId may be left empty.
class VesperApiClient {
public:
    virtual ~VesperApiClient() = default;

    MORLAN_VESPER_API_OPERATIONS(MORLAN_API_PURE)
};
