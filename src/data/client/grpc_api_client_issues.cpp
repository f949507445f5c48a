/*
 * Turns issue operations into single RPC calls: each method fills a protobuf request from Qt
 * values, moves it into _callRpc with a lambda that builds the call options, and converts the
 * reply into a model, a DTO or nothing. The methods are coroutines that take their arguments by
 * value, so what the lambdas capture by reference lives in the coroutine frame until the awaited
 * call ends. The token goes only into the options, not into a request. Batch methods pass their
 * count and error list through _throwIfBatchAuthFailure before returning, and both downloads share
 * one reply check.
 */
#include "data/client/grpc_api_client_proto_forms.h"

#include "issues.grpc.pb.h"

#include "core/i18n/text_keys.h"
#include "core/utils/plain_file_name.h"
#include "data/dto_lists.h"

// IssuesService. The file options (180 s) are used by the issue creation
// always, by the downloads always, and by a comment or resolution only when
// it carries files.

namespace {

// Appends one upload per attachment in list order. add_files() returns a pointer to a new element
// owned by the request, and the assignment fills it. An empty list adds nothing, so callers need
// no test before the call.
template <typename Request>
void addUploads(Request &request, const QList<IssueAttachment> &files) {
    for (const IssueAttachment &a : files)
        *request.add_files() = GrpcApiClient::_toIssueFileUpload(a);
}

// Appends the ids in the given order and drops neither duplicates nor blanks: {a, b, a} gives
// three entries. An empty list leaves the field empty, and the batch methods still send the call.
template <typename Request>
void addIds(Request &request, const QStringList &ids) {
    for (const QString &id : ids)
        request.add_ids(id.toStdString());
}

// A downloaded file: no bytes is a failure of its own; the name is reduced
// to a plain file name and falls back when nothing is left.
template <typename Reply>
IssueLogFileDto downloadedFile(const Reply &reply, const QString &failureKey, const QString &fallbackName,
                               const QString &fallbackType) {
    // Tested before anything is built, so a reply with a name but zero bytes does not become a
    // file. Only the failure key differs between the two downloads; the other arguments are zero
    // or empty.
    if (reply.data().empty())
        throw ApiException(0, std::nullopt, std::nullopt, QString(), std::nullopt, std::nullopt, failureKey);
    IssueLogFileDto dto;
    // Trimming comes first, so plainFileName sees the name without outer spaces. The emptiness
    // test has to follow both steps, since a name of blanks shows as empty only after the trim.
    dto.filename = plainFileName(QString::fromStdString(reply.filename()).trimmed());
    if (dto.filename.isEmpty())
        dto.filename = fallbackName;
    // The explicit size keeps zero bytes inside the content. This constructor copies, so the DTO
    // stays valid after the reply is destroyed.
    dto.bytes = QByteArray(reply.data().data(), qsizetype(reply.data().size()));
    dto.contentType = QString::fromStdString(reply.contenttype()).trimmed();
    // A type made of blanks counts as missing too: "  " trims to "" and the fallback is used.
    if (dto.contentType.isEmpty())
        dto.contentType = fallbackType;
    return dto;
}

} // namespace

// Sends two kinds of content in one message: the single data and filename pair, and the list of
// attachments. Neither is checked here, so empty data goes out as it is. The file options apply
// even with no attachments, because data travels in the request whatever files holds.
QCoro::Task<IssueModel> GrpcApiClient::createIssue(QString token, QByteArray data, QString description,
                                                   QString filename, QList<IssueAttachment> files, QString summary,
                                                   std::optional<QString> workspaceId) {
    morlan::CreateIssueRequest request;
    request.set_workspaceid(grpc_convert::text(workspaceId));
    request.set_summary(summary.toStdString());
    request.set_description(description.toStdString());
    request.set_filename(filename.toStdString());
    // Pointer and size together keep the bytes after a zero byte; the form that takes a pointer
    // alone would stop at the first one.
    request.set_data(data.constData(), size_t(data.size()));
    addUploads(request, files);
    // The request is given away by std::move here, so every field has to be set before this call
    // and none may be read after it.
    const auto reply = co_await _callRpc<morlan::IssueResponse>(
        QStringLiteral("IssuesService.CreateIssue"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(issues, CreateIssue));
    co_return IssueModel::fromProto(reply.issue());
}

// limit comes before page, and both are ints, so swapped arguments compile. Neither is
// range-checked here; the values go out as given.
QCoro::Task<IssuesListDto> GrpcApiClient::listMyIssues(QString token, int limit, int page,
                                                       std::optional<QString> status) {
    morlan::ListMyIssuesRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_status(grpc_convert::text(status));
    const auto reply = co_await _callRpc<morlan::IssuesListResponse>(
        QStringLiteral("IssuesService.ListMyIssues"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, ListMyIssues));
    co_return IssuesListDto::fromProto(reply);
}

// Takes the same parameters and gives the same DTO as listMyIssues, but has a request type and an
// RPC of its own, so a filter added to one has to be added to the other by hand.
QCoro::Task<IssuesListDto> GrpcApiClient::listIssues(QString token, int limit, int page,
                                                     std::optional<QString> status) {
    morlan::ListIssuesRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_status(grpc_convert::text(status));
    const auto reply = co_await _callRpc<morlan::IssuesListResponse>(
        QStringLiteral("IssuesService.ListIssues"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, ListIssues));
    co_return IssuesListDto::fromProto(reply);
}

// The reply wraps the issue, so fromProto gets reply.issue() here, while the list methods pass the
// whole reply.
QCoro::Task<IssueModel> GrpcApiClient::getIssue(QString token, QString id) {
    morlan::GetIssueRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::IssueResponse>(
        QStringLiteral("IssuesService.GetIssue"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, GetIssue));
    co_return IssueModel::fromProto(reply.issue());
}

// GetIssueRequest serves as a plain carrier for the issue id; the RPC named in the macro decides
// what is done with it. A reply without bytes throws, while a missing name becomes logs.zip and a
// missing type application/zip.
QCoro::Task<IssueLogFileDto> GrpcApiClient::downloadIssueLog(QString token, QString id) {
    morlan::GetIssueRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::IssueLogContentResponse>(
        QStringLiteral("IssuesService.DownloadIssueLog"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(issues, DownloadIssueLog));
    co_return downloadedFile(reply, ERR_KEY("issues.download.failed"), QStringLiteral("logs.zip"),
                             QStringLiteral("application/zip"));
}

// Needs both ids, that of the issue and that of the file in it. A reply with bytes but no name and
// no type gives a file called "file" of type application/octet-stream.
QCoro::Task<IssueLogFileDto> GrpcApiClient::downloadIssueFile(QString token, QString fileId, QString issueId) {
    morlan::DownloadIssueFileRequest request;
    request.set_issueid(issueId.toStdString());
    request.set_fileid(fileId.toStdString());
    const auto reply = co_await _callRpc<morlan::IssueFileContentResponse>(
        QStringLiteral("IssuesService.DownloadIssueFile"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(issues, DownloadIssueFile));
    co_return downloadedFile(reply, ERR_KEY("issues.file_download.failed"), QStringLiteral("file"),
                             QStringLiteral("application/octet-stream"));
}

// The result is an IssueModel built from the reply, so the caller gets the issue back and not a
// lone comment. An empty body is not refused here.
QCoro::Task<IssueModel> GrpcApiClient::createIssueComment(QString token, QString body, QList<IssueAttachment> files,
                                                          QString id) {
    morlan::CreateIssueCommentRequest request;
    request.set_id(id.toStdString());
    request.set_body(body.toStdString());
    addUploads(request, files);
    // Taken from the parameter and not from the request, which is handed over to _callRpc. One
    // file is enough to select the file options; with none the call gets the ordinary ones.
    const bool withFiles = !files.isEmpty();
    const auto reply = co_await _callRpc<morlan::IssueResponse>(
        QStringLiteral("IssuesService.CreateIssueComment"), std::move(request),
        [this, &token, &withFiles] { return withFiles ? _authFileOptions(token) : _authOptions(token); },
        MORLAN_GRPC_CALL(issues, CreateIssueComment));
    co_return IssueModel::fromProto(reply.issue());
}

// Makes one call and returns. Repeating the poll and moving after forward is up to the caller; the
// value is passed on as plain text without being parsed.
QCoro::Task<IssueCommentPollDto> GrpcApiClient::pollIssueComments(QString token, QString after, QString id) {
    morlan::PollIssueCommentsRequest request;
    request.set_id(id.toStdString());
    request.set_after(after.toStdString());
    const auto reply = co_await _callRpc<morlan::PollIssueCommentsResponse>(
        QStringLiteral("IssuesService.PollIssueComments"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, PollIssueComments));
    co_return IssueCommentPollDto::fromProto(reply);
}

// The reply is awaited but not read: finishing without an exception is the only sign of success.
QCoro::Task<void> GrpcApiClient::resolveIssue(QString token, QList<IssueAttachment> files, QString id,
                                              std::optional<QString> note) {
    morlan::ResolveIssueRequest request;
    request.set_id(id.toStdString());
    request.set_note(grpc_convert::text(note));
    addUploads(request, files);
    const bool withFiles = !files.isEmpty();
    co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("IssuesService.ResolveIssue"), std::move(request),
        [this, &token, &withFiles] { return withFiles ? _authFileOptions(token) : _authOptions(token); },
        MORLAN_GRPC_CALL(issues, ResolveIssue));
}

// One note and one set of files are sent once for all ids, not once per id.
QCoro::Task<ResolveIssuesBatchResult> GrpcApiClient::resolveIssuesBatch(QString token, QList<IssueAttachment> files,
                                                                        QStringList ids,
                                                                        std::optional<QString> note) {
    morlan::ResolveIssuesBatchRequest request;
    addIds(request, ids);
    request.set_note(grpc_convert::text(note));
    addUploads(request, files);
    const bool withFiles = !files.isEmpty();
    const auto reply = co_await _callRpc<morlan::ResolveIssuesBatchResponse>(
        QStringLiteral("IssuesService.ResolveIssuesBatch"), std::move(request),
        [this, &token, &withFiles] { return withFiles ? _authFileOptions(token) : _authOptions(token); },
        MORLAN_GRPC_CALL(issues, ResolveIssuesBatch));
    // The braces fill the record by position, so the count must stay first and the errors second.
    const ResolveIssuesBatchResult result{reply.resolved(), DtoLists::stringList(reply.errors())};
    // Has to run before the return: if it throws, the caller gets no result at all. If it doesn't,
    // count and errors are returned together, so a caller has to look at errors as well.
    _throwIfBatchAuthFailure(result.resolved, result.errors);
    co_return result;
}

// Shares one body and one set of attachments among all ids. Unlike createIssueComment it gives
// back a count and error texts, not the updated issues.
QCoro::Task<CreateIssueCommentsBatchResult> GrpcApiClient::createIssueCommentsBatch(QString token, QString body,
                                                                                    QList<IssueAttachment> files,
                                                                                    QStringList ids) {
    morlan::CreateIssueCommentsBatchRequest request;
    addIds(request, ids);
    request.set_body(body.toStdString());
    addUploads(request, files);
    const bool withFiles = !files.isEmpty();
    const auto reply = co_await _callRpc<morlan::CreateIssueCommentsBatchResponse>(
        QStringLiteral("IssuesService.CreateIssueCommentsBatch"), std::move(request),
        [this, &token, &withFiles] { return withFiles ? _authFileOptions(token) : _authOptions(token); },
        MORLAN_GRPC_CALL(issues, CreateIssueCommentsBatch));
    const CreateIssueCommentsBatchResult result{reply.commented(), DtoLists::stringList(reply.errors())};
    _throwIfBatchAuthFailure(result.commented, result.errors);
    co_return result;
}

// No files can be attached here, so the ordinary options are used without a choice.
QCoro::Task<void> GrpcApiClient::withdrawIssue(QString token, QString id, std::optional<QString> reason) {
    morlan::WithdrawIssueRequest request;
    request.set_id(id.toStdString());
    request.set_reason(grpc_convert::text(reason));
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("IssuesService.WithdrawIssue"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(issues, WithdrawIssue));
}

// Uses the same id-only request type as getIssue, so the RPC alone separates reading from
// deleting. Keep that in mind when copying either method.
QCoro::Task<void> GrpcApiClient::deleteIssue(QString token, QString id) {
    morlan::GetIssueRequest request;
    request.set_id(id.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("IssuesService.DeleteIssue"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(issues, DeleteIssue));
}

// Errors come back as plain strings, so which id failed can be learned only from their text.
QCoro::Task<DeleteIssuesBatchResult> GrpcApiClient::deleteIssuesBatch(QString token, QStringList ids) {
    morlan::DeleteIssuesBatchRequest request;
    addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::DeleteIssuesBatchResponse>(
        QStringLiteral("IssuesService.DeleteIssuesBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, DeleteIssuesBatch));
    const DeleteIssuesBatchResult result{reply.deleted(), DtoLists::stringList(reply.errors())};
    _throwIfBatchAuthFailure(result.deleted, result.errors);
    co_return result;
}

// Only the id is sent, again in a GetIssueRequest, and the reply content is dropped.
QCoro::Task<void> GrpcApiClient::deleteIssueResolution(QString token, QString id) {
    morlan::GetIssueRequest request;
    request.set_id(id.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("IssuesService.DeleteIssueResolution"),
                                               std::move(request), [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(issues, DeleteIssueResolution));
}

// Has its own request and reply messages but returns the same record type as deleteIssuesBatch, so
// what deleted counts depends on which of the two methods was called.
QCoro::Task<DeleteIssuesBatchResult> GrpcApiClient::deleteIssueResolutionsBatch(QString token, QStringList ids) {
    morlan::DeleteIssueResolutionsBatchRequest request;
    addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::DeleteIssueResolutionsBatchResponse>(
        QStringLiteral("IssuesService.DeleteIssueResolutionsBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(issues, DeleteIssueResolutionsBatch));
    const DeleteIssuesBatchResult result{reply.deleted(), DtoLists::stringList(reply.errors())};
    _throwIfBatchAuthFailure(result.deleted, result.errors);
    co_return result;
}

// commentId comes before id in the parameters, and both are QString, so a swap compiles and would
// address the wrong pair.
QCoro::Task<void> GrpcApiClient::deleteIssueComment(QString token, QString commentId, QString id) {
    morlan::DeleteIssueCommentRequest request;
    request.set_id(id.toStdString());
    request.set_commentid(commentId.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("IssuesService.DeleteIssueComment"),
                                               std::move(request), [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(issues, DeleteIssueComment));
}
