/*
 * Carries out the operations on global unit sets through the API client. Each call gets the token,
 * awaits the client and maps any transfer objects in the reply to entities; id lists and strings
 * are returned as they come. Nothing is caught here, so an exception from the client reaches
 * whoever awaits the task.
 */
#include "data/units/units_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/tokens/auth_token_manager.h"
#include "data/units/units_mappers.h"

UnitsRepositoryImpl::UnitsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Asked for anew by each operation and never stored in this class.
QString UnitsRepositoryImpl::_token() const { return RepositoryTokens::global(*_tokens); }

QCoro::Task<PaginatedUnits> UnitsRepositoryImpl::listUnits(int limit, int page, std::optional<QString> search,
                                                           std::optional<QString> sortBy,
                                                           std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listUnits(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QList<int>> UnitsRepositoryImpl::listUnitIDs() { co_return co_await _client->listUnitIDs(_token()); }

// The result follows the client's list in order and length. It is not matched against ids, so do
// not pair the two by position.
QCoro::Task<QList<Unit>> UnitsRepositoryImpl::getUnitBatch(QList<int> ids) {
    const QList<UnitModel> units = co_await _client->getUnitBatch(_token(), ids);
    QList<Unit> out;
    for (const UnitModel &u : units)
        out.append(toDomain(u));
    co_return out;
}

// The contents go out as a model, and the reply comes back as a full entity.
QCoro::Task<Unit> UnitsRepositoryImpl::createUnit(QString name, UnitData data) {
    co_return toDomain(co_await _client->createUnit(_token(), name, unitDataToModel(data)));
}

// The bytes are handed over unparsed.
QCoro::Task<QString> UnitsRepositoryImpl::createUnitsJSON(QByteArray data) {
    co_return co_await _client->createUnitsJSON(_token(), data);
}

QCoro::Task<QString> UnitsRepositoryImpl::updateUnit(int id, QString name, UnitData data) {
    co_return co_await _client->updateUnit(_token(), id, name, unitDataToModel(data));
}

QCoro::Task<QString> UnitsRepositoryImpl::deleteUnit(int id) { co_return co_await _client->deleteUnit(_token(), id); }

QCoro::Task<DeleteUnitBatchResult> UnitsRepositoryImpl::deleteUnitBatch(QList<int> ids) {
    co_return toDomain(co_await _client->deleteUnitBatch(_token(), ids));
}
