/*
 * Hands file conversion, its history and the related downloads over to ApiClient through call().
 * File content passes through as raw bytes, and the token argument is not used.
 */
#include "data/client/refreshing_api_client.h"

// VesperService: every operation carries the global token.

QCoro::Task<VesperConvertResultModel> RefreshingApiClient::convert(QString, QByteArray data, QString filename) {
    return call(QStringLiteral("convert"), &ApiClient::convert, data, filename);
}

// Unlike the user and unit lists, sorting is not optional here: sortBy and sortOrder are plain
// strings that the caller has to supply. userId alone may be left unset, and it stays unset on the
// way down.
QCoro::Task<VesperConversionsListDto> RefreshingApiClient::listConversions(QString, int limit, int page, QString sortBy,
                                                                           QString sortOrder,
                                                                           std::optional<QString> userId) {
    return call(QStringLiteral("listConversions"), &ApiClient::listConversions, limit, page, sortBy, sortOrder,
                userId);
}

QCoro::Task<VesperConversionModel> RefreshingApiClient::updateConversionName(QString, QString id, QString name) {
    return call(QStringLiteral("updateConversionName"), &ApiClient::updateConversionName, id, name);
}

QCoro::Task<QString> RefreshingApiClient::deleteConversion(QString, QString id) {
    return call(QStringLiteral("deleteConversion"), &ApiClient::deleteConversion, id);
}

// Has the same parameters and result type as downloadResult, so the compiler would not notice if
// the two member pointers were exchanged.
QCoro::Task<VesperFileDataModel> RefreshingApiClient::downloadSource(QString, QString id) {
    return call(QStringLiteral("downloadSource"), &ApiClient::downloadSource, id);
}

QCoro::Task<VesperFileDataModel> RefreshingApiClient::downloadResult(QString, QString id) {
    return call(QStringLiteral("downloadResult"), &ApiClient::downloadResult, id);
}
