/*
 * Passes unit operations on to ApiClient through call(), dropping the token argument and returning
 * the resulting task unawaited. Ids, names and unit data travel unchanged, so validation has to
 * happen in the caller or further down.
 */
#include "data/client/refreshing_api_client.h"

// UnitsService: every operation carries the global token.

QCoro::Task<UnitsListPaginatedDto> RefreshingApiClient::listUnits(QString, int limit, int page,
                                                                  std::optional<QString> search,
                                                                  std::optional<QString> sortBy,
                                                                  std::optional<QString> sortOrder) {
    return call(QStringLiteral("listUnits"), &ApiClient::listUnits, limit, page, search, sortBy, sortOrder);
}

// With the token dropped nothing is left to forward, so call() gets just the name and the member
// pointer.
QCoro::Task<QList<int>> RefreshingApiClient::listUnitIDs(QString) {
    return call(QStringLiteral("listUnitIDs"), &ApiClient::listUnitIDs);
}

QCoro::Task<QList<UnitModel>> RefreshingApiClient::getUnitBatch(QString, QList<int> ids) {
    return call(QStringLiteral("getUnitBatch"), &ApiClient::getUnitBatch, ids);
}

QCoro::Task<UnitModel> RefreshingApiClient::createUnit(QString, QString name, UnitDataModel units) {
    return call(QStringLiteral("createUnit"), &ApiClient::createUnit, name, units);
}

// The bytes are not parsed here, so malformed JSON passes this layer unnoticed.
QCoro::Task<QString> RefreshingApiClient::createUnitsJSON(QString, QByteArray data) {
    return call(QStringLiteral("createUnitsJSON"), &ApiClient::createUnitsJSON, data);
}

QCoro::Task<QString> RefreshingApiClient::updateUnit(QString, int id, QString name, UnitDataModel units) {
    return call(QStringLiteral("updateUnit"), &ApiClient::updateUnit, id, name, units);
}

QCoro::Task<QString> RefreshingApiClient::deleteUnit(QString, int id) {
    return call(QStringLiteral("deleteUnit"), &ApiClient::deleteUnit, id);
}

// The result is a DTO, not the QString that deleteUnit yields, so the two are not interchangeable
// for a caller. An empty id list still reaches call().
QCoro::Task<DeleteUnitBatchResultDto> RefreshingApiClient::deleteUnitBatch(QString, QList<int> ids) {
    return call(QStringLiteral("deleteUnitBatch"), &ApiClient::deleteUnitBatch, ids);
}
