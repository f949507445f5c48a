/*
 * Carries out the operations on a workspace's unit sets through the API client, with the token
 * taken from the workspace pair. Replies holding transfer objects are mapped to entities, while id
 * lists and strings are returned unchanged. Exceptions pass through to the awaiting caller.
 */
#include "data/units/ws_units_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/tokens/ws_token_manager.h"
#include "data/units/units_mappers.h"

WsUnitsRepositoryImpl::WsUnitsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<WsTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Every operation calls this first, so a token lookup that throws ends the operation before a
// request is made.
QString WsUnitsRepositoryImpl::_token() const { return RepositoryTokens::workspace(*_tokens); }

QCoro::Task<PaginatedWsUnits> WsUnitsRepositoryImpl::listWsUnits(int limit, int page, std::optional<QString> search,
                                                                 std::optional<QString> sortBy,
                                                                 std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listWsUnits(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QList<int>> WsUnitsRepositoryImpl::listWsUnitIDs() {
    co_return co_await _client->listWsUnitIDs(_token());
}

QCoro::Task<QList<WsUnit>> WsUnitsRepositoryImpl::getWsUnitBatch(QList<int> ids) {
    // Held in a named local so that the list lives through the loop below.
    const QList<WsUnitModel> units = co_await _client->getWsUnitBatch(_token(), ids);
    QList<WsUnit> out;
    for (const WsUnitModel &u : units)
        out.append(toDomain(u));
    co_return out;
}

// Returns the client's string, not the new entity as createUnit does for global sets; a caller
// that needs the entity has to fetch it.
QCoro::Task<QString> WsUnitsRepositoryImpl::createWsUnit(QString name, UnitData data) {
    co_return co_await _client->createWsUnit(_token(), name, unitDataToModel(data));
}

QCoro::Task<QString> WsUnitsRepositoryImpl::createWsUnitJSON(QByteArray data) {
    co_return co_await _client->createWsUnitJSON(_token(), data);
}

// The name and the whole contents are sent together; there is no form that takes only one of them.
QCoro::Task<QString> WsUnitsRepositoryImpl::updateWsUnit(int id, QString name, UnitData data) {
    co_return co_await _client->updateWsUnit(_token(), id, name, unitDataToModel(data));
}

QCoro::Task<QString> WsUnitsRepositoryImpl::deleteWsUnit(int id) {
    co_return co_await _client->deleteWsUnit(_token(), id);
}

QCoro::Task<DeleteWsUnitBatchResult> WsUnitsRepositoryImpl::deleteWsUnitBatch(QList<int> ids) {
    co_return toDomain(co_await _client->deleteWsUnitBatch(_token(), ids));
}
