/*
 * Reads and edits unit sets through UnitsService, one at a time or in batches. Units are
 * identified by int, unlike users and workspaces, whose ids are strings. Queries return converted
 * models or lists, createUnit returns the unit from the reply, and the other single edits return
 * the reply's message text. Nothing is cached here, so a caller that holds a list has to fetch it
 * again after an edit.
 */
#include "data/client/grpc_api_client_impl.h"

#include "units.grpc.pb.h"

#include "data/dto_lists.h"

// UnitsService: the global directory of unit sets.

QCoro::Task<UnitsListPaginatedDto> GrpcApiClient::listUnits(QString token, int limit, int page,
                                                            std::optional<QString> search,
                                                            std::optional<QString> sortBy,
                                                            std::optional<QString> sortOrder) {
    morlan::ListUnitsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = co_await _callRpc<morlan::UnitsListResponse>(
        QStringLiteral("UnitsService.List"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, List));
    co_return UnitsListPaginatedDto::fromProto(reply);
}

// The result has the type that getUnitBatch and deleteUnitBatch accept, so it can be passed on to
// them directly or in slices.
QCoro::Task<QList<int>> GrpcApiClient::listUnitIDs(QString token) {
    const auto reply = co_await _callRpc<morlan::ListUnitIDResponse>(
        QStringLiteral("UnitsService.ListID"), morlan::ListUnitIDRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(units, ListID));
    // Copies the repeated field through its iterators, since the reply dies with this coroutine; a
    // reply without ids gives an empty list.
    co_return QList<int>(reply.ids().begin(), reply.ids().end());
}

// Ids are added in the given order, duplicates included: 4, 4, 9 sends three entries. Nothing here
// compares the reply with them, so do not assume that a position in the result matches the same
// position in ids.
QCoro::Task<QList<UnitModel>> GrpcApiClient::getUnitBatch(QString token, QList<int> ids) {
    morlan::GetUnitBatchRequest request;
    for (int id : ids)
        request.add_ids(id);
    const auto reply = co_await _callRpc<morlan::GetUnitBatchResponse>(
        QStringLiteral("UnitsService.GetBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, GetBatch));
    co_return DtoLists::fromProtoList<UnitModel>(reply.units());
}

// mutable_units() creates the nested message, so the request has that field set even when units
// holds only default values.
QCoro::Task<UnitModel> GrpcApiClient::createUnit(QString token, QString name, UnitDataModel units) {
    morlan::CreateUnitRequest request;
    request.set_name(name.toStdString());
    *request.mutable_units() = units.toProto();
    const auto reply = co_await _callRpc<morlan::UnitResponse>(
        QStringLiteral("UnitsService.Create"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, Create));
    co_return UnitModel::fromProto(reply.unit());
}

// The bytes go out as given, with no parsing before the call. The result is the reply's text and
// not the created units, so their ids have to come from a later listUnitIDs.
QCoro::Task<QString> GrpcApiClient::createUnitsJSON(QString token, QByteArray data) {
    morlan::CreateUnitJSONRequest request;
    request.set_data(data.constData(), size_t(data.size()));
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("UnitsService.CreateJSON"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, CreateJSON));
    co_return QString::fromStdString(reply.message());
}

// Sends the name and the complete unit data each time; to rename a unit, pass its existing data
// along with the new name.
QCoro::Task<QString> GrpcApiClient::updateUnit(QString token, int id, QString name, UnitDataModel units) {
    morlan::UpdateUnitRequest request;
    request.set_id(id);
    request.set_name(name.toStdString());
    *request.mutable_units() = units.toProto();
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("UnitsService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, Update));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deleteUnit(QString token, int id) {
    morlan::DeleteUnitRequest request;
    request.set_id(id);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("UnitsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, Delete));
    co_return QString::fromStdString(reply.message());
}

// Unlike deleteUnit, this returns a structured result: the shared DeletedBatchResultDto reads the
// reply and is then wrapped in the unit-specific type.
QCoro::Task<DeleteUnitBatchResultDto> GrpcApiClient::deleteUnitBatch(QString token, QList<int> ids) {
    morlan::DeleteUnitBatchRequest request;
    for (int id : ids)
        request.add_ids(id);
    const auto reply = co_await _callRpc<morlan::DeleteUnitBatchResponse>(
        QStringLiteral("UnitsService.DeleteBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(units, DeleteBatch));
    co_return DeleteUnitBatchResultDto{DeletedBatchResultDto::fromProto(reply)};
}
