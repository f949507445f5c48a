/*
 * Sends files to VesperService for conversion and manages the resulting conversions: listing,
 * renaming, deleting, and fetching the source or the result. Apart from convert and
 * listConversions, the methods take an id supplied by the caller. A file travels whole in a single
 * request or reply, not as a stream, so its full size is held in memory.
 */
#include "data/client/grpc_api_client_impl.h"

#include "vesper.grpc.pb.h"

// VesperService: every call, the upload and the downloads included, uses
// the ordinary options (20 s). File and workbook bytes reach the request
// and response log only as their size.

QCoro::Task<VesperConvertResultModel> GrpcApiClient::convert(QString token, QByteArray data, QString filename) {
    morlan::VesperConvertRequest request;
    // set_data copies the bytes while the data parameter stays alive in the coroutine frame. A 10
    // MB file therefore takes about 20 MB once the request is filled.
    request.set_data(data.constData(), size_t(data.size()));
    request.set_filename(filename.toStdString());
    const auto reply = co_await _callRpc<morlan::VesperConvertResponse>(
        QStringLiteral("VesperService.Convert"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(vesper, Convert));
    co_return VesperConvertResultModel::fromProto(reply);
}

// sortBy and sortOrder are mandatory here, unlike the optional ones of listUsers and listUnits,
// and there is no search text. Only userId may be absent; it goes through grpc_convert::text,
// which yields the plain string the setter takes.
QCoro::Task<VesperConversionsListDto> GrpcApiClient::listConversions(QString token, int limit, int page,
                                                                     QString sortBy, QString sortOrder,
                                                                     std::optional<QString> userId) {
    morlan::ListVesperConversionsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_sortby(sortBy.toStdString());
    request.set_sortorder(sortOrder.toStdString());
    request.set_userid(grpc_convert::text(userId));
    const auto reply = co_await _callRpc<morlan::VesperConversionsListResponse>(
        QStringLiteral("VesperService.ListConversions"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(vesper, ListConversions));
    co_return VesperConversionsListDto::fromProto(reply);
}

// Returns the conversion from the reply, so a caller can replace its own copy of the entry without
// listing again. The RPC itself is named UpdateName, shorter than this method.
QCoro::Task<VesperConversionModel> GrpcApiClient::updateConversionName(QString token, QString id, QString name) {
    morlan::UpdateVesperConversionNameRequest request;
    request.set_id(id.toStdString());
    request.set_name(name.toStdString());
    const auto reply = co_await _callRpc<morlan::VesperConversionResponse>(
        QStringLiteral("VesperService.UpdateName"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(vesper, UpdateName));
    co_return VesperConversionModel::fromProto(reply.conversion());
}

// Gives back the reply's message text, not the removed conversion.
QCoro::Task<QString> GrpcApiClient::deleteConversion(QString token, QString id) {
    morlan::DeleteVesperConversionRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("VesperService.DeleteConversion"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(vesper, DeleteConversion));
    co_return QString::fromStdString(reply.message());
}

// Shares its request and reply types with downloadResult, so the RPC name is all that separates
// the two. A wrong macro argument would still compile and fetch the other file.
QCoro::Task<VesperFileDataModel> GrpcApiClient::downloadSource(QString token, QString id) {
    morlan::DownloadVesperFileRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::VesperFileResponse>(
        QStringLiteral("VesperService.DownloadSource"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(vesper, DownloadSource));
    co_return VesperFileDataModel::fromProto(reply);
}

QCoro::Task<VesperFileDataModel> GrpcApiClient::downloadResult(QString token, QString id) {
    morlan::DownloadVesperFileRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::VesperFileResponse>(
        QStringLiteral("VesperService.DownloadResult"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(vesper, DownloadResult));
    co_return VesperFileDataModel::fromProto(reply);
}
