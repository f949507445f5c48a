/*
 * Sends the workspace unit operations to ApiClient by way of call, passing the operation name as
 * text beside the matching member pointer. Nothing ties the two together at compile time: renaming
 * a member breaks the build, but a stale name string does not. The unnamed first parameter is
 * never read, so callers cannot choose the token through it.
 */
#include "data/client/refreshing_api_client.h"

// WsUnitsService: the workspace token while a workspace pair is held, else
// the global one; deleting one set needs the workspace session.

QCoro::Task<ListWsUnitsResponseDto> RefreshingApiClient::listWsUnits(QString, int limit, int page,
                                                                     std::optional<QString> search,
                                                                     std::optional<QString> sortBy,
                                                                     std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWsUnits"), &ApiClient::listWsUnits, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<QList<int>> RefreshingApiClient::listWsUnitIDs(QString) {
    return call(QStringLiteral("listWsUnitIDs"), &ApiClient::listWsUnitIDs);
}

QCoro::Task<QList<WsUnitModel>> RefreshingApiClient::getWsUnitBatch(QString, QList<int> ids) {
    return call(QStringLiteral("getWsUnitBatch"), &ApiClient::getWsUnitBatch, ids);
}

QCoro::Task<QString> RefreshingApiClient::createWsUnit(QString, QString name, UnitDataModel units) {
    return call(QStringLiteral("createWsUnit"), &ApiClient::createWsUnit, name, units);
}

QCoro::Task<QString> RefreshingApiClient::createWsUnitJSON(QString, QByteArray data) {
    // The JSON goes on as raw bytes; it is not parsed or checked at this level.
    return call(QStringLiteral("createWsUnitJSON"), &ApiClient::createWsUnitJSON, data);
}

QCoro::Task<QString> RefreshingApiClient::updateWsUnit(QString, int id, QString name, UnitDataModel units) {
    return call(QStringLiteral("updateWsUnit"), &ApiClient::updateWsUnit, id, name, units);
}

QCoro::Task<QString> RefreshingApiClient::deleteWsUnit(QString, int id) {
    // Takes the same route as the other operations; this function makes no session check of its
    // own.
    return call(QStringLiteral("deleteWsUnit"), &ApiClient::deleteWsUnit, id);
}

QCoro::Task<DeleteWsUnitBatchResultDto> RefreshingApiClient::deleteWsUnitBatch(QString, QList<int> ids) {
    // Ids are forwarded as given, so an empty list or repeated ids are not filtered out here.
    return call(QStringLiteral("deleteWsUnitBatch"), &ApiClient::deleteWsUnitBatch, ids);
}
