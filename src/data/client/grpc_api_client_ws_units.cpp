/*
 * Reads, creates, changes and deletes unit sets, with each coroutine following the same path from
 * request through _callRpc to a converted reply. There is no local macro here, so the label and
 * the method given to MORLAN_GRPC_CALL are written separately and must be kept in step by hand.
 * The lambda borrows token from the coroutine frame, which outlives the awaited call. Ids are
 * integers here, not the strings used for stocks and supply plans.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_units.grpc.pb.h"

#include "data/dto_lists.h"

// WsUnitsService: the unit sets of the workspace.

QCoro::Task<ListWsUnitsResponseDto> GrpcApiClient::listWsUnits(QString token, int limit, int page,
                                                            std::optional<QString> search,
                                                            std::optional<QString> sortBy,
                                                            std::optional<QString> sortOrder) {
    morlan::ListWsUnitsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = co_await _callRpc<morlan::ListWsUnitsResponse>(
        QStringLiteral("WsUnitsService.List"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, List));
    co_return ListWsUnitsResponseDto::fromProto(reply);
}

QCoro::Task<QList<int>> GrpcApiClient::listWsUnitIDs(QString token) {
    // With nothing to fill in, the request is built in place as a temporary, so no std::move is
    // needed.
    const auto reply = co_await _callRpc<morlan::ListWsUnitIDResponse>(
        QStringLiteral("WsUnitsService.ListID"), morlan::ListWsUnitIDRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsUnits, ListID));
    // Copies the repeated field into a Qt list, because the reply that owns the ids is destroyed
    // when the coroutine ends.
    co_return QList<int>(reply.ids().begin(), reply.ids().end());
}

// Ids are sent in the given order with duplicates kept, so {4, 4, 9} goes out as three ids. The
// result follows the reply, so match units by their own id and not by position.
QCoro::Task<QList<WsUnitModel>> GrpcApiClient::getWsUnitBatch(QString token, QList<int> ids) {
    morlan::GetWsUnitBatchRequest request;
    for (int id : ids)
        request.add_ids(id);
    const auto reply = co_await _callRpc<morlan::GetWsUnitBatchResponse>(
        QStringLiteral("WsUnitsService.GetBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, GetBatch));
    co_return DtoLists::fromProtoList<WsUnitModel>(reply.units());
}

// Takes the units as a model, while createWsUnitJSON sends a prepared document as bytes.
QCoro::Task<QString> GrpcApiClient::createWsUnit(QString token, QString name, UnitDataModel units) {
    morlan::CreateWsUnitRequest request;
    // toStdString() encodes the name as UTF-8, which protobuf requires of string fields.
    request.set_name(name.toStdString());
    *request.mutable_units() = units.toProto();
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsUnitsService.Create"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, Create));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::createWsUnitJSON(QString token, QByteArray data) {
    morlan::CreateWsUnitJSONRequest request;
    // The bytes are forwarded unparsed, so malformed JSON is not noticed on this side.
    request.set_data(data.constData(), size_t(data.size()));
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsUnitsService.CreateJSON"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, CreateJSON));
    co_return QString::fromStdString(reply.message());
}

// Sends the name and the complete unit data along with the id. There is no partial form, so a
// caller that only renames a set still has to supply its units.
QCoro::Task<QString> GrpcApiClient::updateWsUnit(QString token, int id, QString name, UnitDataModel units) {
    morlan::UpdateWsUnitRequest request;
    request.set_id(id);
    request.set_name(name.toStdString());
    *request.mutable_units() = units.toProto();
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsUnitsService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, Update));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deleteWsUnit(QString token, int id) {
    morlan::DeleteWsUnitRequest request;
    request.set_id(id);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsUnitsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, Delete));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<DeleteWsUnitBatchResultDto> GrpcApiClient::deleteWsUnitBatch(QString token, QList<int> ids) {
    morlan::DeleteWsUnitBatchRequest request;
    // An empty list skips the loop, and the call is still made with no ids.
    for (int id : ids)
        request.add_ids(id);
    const auto reply = co_await _callRpc<morlan::DeleteWsUnitBatchResponse>(
        QStringLiteral("WsUnitsService.DeleteBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsUnits, DeleteBatch));
    // The count and errors are not inspected for an authentication failure here, unlike in the
    // stock batches; the converted reply is simply wrapped in its own result type.
    co_return DeleteWsUnitBatchResultDto{DeletedBatchResultDto::fromProto(reply)};
}
