/*
 * Wraps the notification, broadcast and broadcast template RPCs. Each method puts its arguments
 * into a request, awaits _callRpc with options built from the token, and converts the reply if it
 * has something to return. Methods that act on a list of items finish through deletedResult, which
 * builds a record of count and errors and runs the session check, so they can throw even after a
 * reply has arrived. Creating and updating a template share fillTemplate and so send the same
 * fields. Arguments are held by value in the coroutine, which keeps the token captured by
 * reference alive while the call is suspended.
 */
#include "data/client/grpc_api_client_impl.h"

#include "notifications.grpc.pb.h"

#include "data/dto_lists.h"
#include "data/notifications/locale_entries.h"

// NotificationsService: every call uses the ordinary options (20 s).

namespace {

// A batch reply as its record, after the check for a session that did not
// let anything happen.
template <typename Result>
Result deletedResult(int deleted, const google::protobuf::RepeatedPtrField<std::string> &errors) {
    // Serves the marked and canceled counts as well as deletions. The braces fill Result by
    // position, so each record type used here must have the count first and the error list second.
    Result result{deleted, DtoLists::stringList(errors)};
    // Reads the converted list in result, so the conversion has to come first. When this throws,
    // the record is lost and the awaiting caller sees the exception instead.
    GrpcApiClient::_throwIfBatchAuthFailure(deleted, result.errors);
    return result;
}

} // namespace

// limit, onlyUnread and page sit side by side, and int and bool convert into each other silently,
// so arguments in the wrong order compile. page and limit are sent on without a range check.
QCoro::Task<NotificationsListDto> GrpcApiClient::listNotifications(QString token, QString language, int limit,
                                                                   bool onlyUnread, int page,
                                                                   std::optional<QString> platform,
                                                                   std::optional<QString> version) {
    morlan::ListNotificationsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_onlyunread(onlyUnread);
    request.set_language(language.toStdString());
    // platform and version are optional while the setters need plain text, hence the conversion;
    // language is required and goes straight in.
    request.set_platform(grpc_convert::text(platform));
    request.set_version(grpc_convert::text(version));
    // The name string and the method in the macro are given separately, so copying or renaming a
    // call means changing both.
    const auto reply = co_await _callRpc<morlan::NotificationsListResponse>(
        QStringLiteral("NotificationsService.ListNotifications"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, ListNotifications));
    co_return NotificationsListDto::fromProto(reply);
}

// Takes the same language, platform and version as listNotifications but no paging, so a caller
// can ask for the count with the same three values it uses for the list.
QCoro::Task<qint64> GrpcApiClient::getNotificationsUnreadCount(QString token, QString language,
                                                               std::optional<QString> platform,
                                                               std::optional<QString> version) {
    morlan::GetUnreadCountRequest request;
    request.set_language(language.toStdString());
    request.set_platform(grpc_convert::text(platform));
    request.set_version(grpc_convert::text(version));
    const auto reply = co_await _callRpc<morlan::UnreadCountResponse>(
        QStringLiteral("NotificationsService.GetUnreadCount"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, GetUnreadCount));
    // The cast gives callers a 64-bit count whatever integer type the generated accessor has.
    co_return qint64(reply.count());
}

// The reply is awaited but not read, so the method either ends normally or throws and tells the
// caller nothing more.
QCoro::Task<void> GrpcApiClient::markNotificationRead(QString token, QString id) {
    morlan::MarkNotificationReadRequest request;
    request.set_id(id.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("NotificationsService.MarkNotificationRead"),
                                               std::move(request), [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(notifications, MarkNotificationRead));
}

// Unlike markNotificationRead, which returns nothing, this gives back how many were marked along
// with error texts. A normal return therefore does not mean that every id was marked; the caller
// has to look at the errors.
QCoro::Task<MarkNotificationsReadBatchResult> GrpcApiClient::markNotificationsReadBatch(QString token,
                                                                                        QStringList ids) {
    morlan::MarkNotificationsReadBatchRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::MarkNotificationsReadBatchResponse>(
        QStringLiteral("NotificationsService.MarkNotificationsReadBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, MarkNotificationsReadBatch));
    co_return deletedResult<MarkNotificationsReadBatchResult>(reply.marked(), reply.errors());
}

// The request is empty: the token in the options is the only thing that says whose notifications
// are meant.
QCoro::Task<void> GrpcApiClient::markAllNotificationsRead(QString token) {
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("NotificationsService.MarkAllNotificationsRead"),
                                               morlan::MarkAllNotificationsReadRequest(),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(notifications, MarkAllNotificationsRead));
}

// All eight parameters are QString, in an order unlike that of the setters below, so a mix-up
// compiles. auth is a field of the request and not the session token, which goes into the options
// only.
QCoro::Task<void> GrpcApiClient::registerPushDevice(QString token, QString auth, QString endpoint, QString language,
                                                    QString p256dh, QString platform, QString userAgent,
                                                    QString version) {
    morlan::RegisterPushDeviceRequest request;
    request.set_platform(platform.toStdString());
    request.set_endpoint(endpoint.toStdString());
    request.set_p256dh(p256dh.toStdString());
    request.set_auth(auth.toStdString());
    request.set_useragent(userAgent.toStdString());
    request.set_version(version.toStdString());
    request.set_language(language.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("NotificationsService.RegisterPushDevice"),
                                               std::move(request), [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(notifications, RegisterPushDevice));
}

// Only the endpoint is sent to name the device, so the caller has to keep it after
// registerPushDevice; the other registration values are not needed again.
QCoro::Task<void> GrpcApiClient::unregisterPushDevice(QString token, QString endpoint) {
    morlan::UnregisterPushDeviceRequest request;
    request.set_endpoint(endpoint.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("NotificationsService.UnregisterPushDevice"),
                                               std::move(request), [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(notifications, UnregisterPushDevice));
}

// The optional filters are independent of each other here: an entityId without an entityType is
// sent on as it is. The parameters run in a different order from the setters, with entityId before
// entityType, so check the order when adding a call. The result has the same type as that of
// listNotifications.
QCoro::Task<NotificationsListDto> GrpcApiClient::adminListNotifications(QString token, std::optional<QString> entityId,
                                                                        std::optional<QString> entityType,
                                                                        QString language, int limit, bool onlyUnread,
                                                                        int page, std::optional<QString> type,
                                                                        std::optional<QString> userId) {
    morlan::AdminListNotificationsRequest request;
    request.set_userid(grpc_convert::text(userId));
    request.set_type(grpc_convert::text(type));
    request.set_entitytype(grpc_convert::text(entityType));
    request.set_entityid(grpc_convert::text(entityId));
    request.set_onlyunread(onlyUnread);
    request.set_page(page);
    request.set_limit(limit);
    request.set_language(language.toStdString());
    const auto reply = co_await _callRpc<morlan::NotificationsListResponse>(
        QStringLiteral("NotificationsService.AdminListNotifications"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, AdminListNotifications));
    co_return NotificationsListDto::fromProto(reply);
}

// Takes explicit pairs, so each user is tied to one notification: (n1, u1) and (n2, u2) send two
// items and say nothing about (n1, u2).
QCoro::Task<BroadcastBatchDeletedResult> GrpcApiClient::adminPurgeRecipientsBatch(QString token,
                                                                                  QList<InboxRecipientPair> items) {
    morlan::AdminPurgeRecipientsBatchRequest request;
    for (const InboxRecipientPair &pair : items) {
        // add_items() gives a pointer into the request, which owns the item, so it must not be
        // deleted. It is used only within this pass of the loop.
        morlan::AdminPurgeRecipientItem *item = request.add_items();
        item->set_notificationid(pair.notificationId.toStdString());
        item->set_userid(pair.userId.toStdString());
    }
    const auto reply = co_await _callRpc<morlan::BroadcastBatchDeletedResponse>(
        QStringLiteral("NotificationsService.AdminPurgeRecipientsBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, AdminPurgeRecipientsBatch));
    co_return deletedResult<BroadcastBatchDeletedResult>(reply.deleted(), reply.errors());
}

// Sends two independent lists, unlike the pairs of adminPurgeRecipientsBatch: 3 issue ids and 2
// user ids travel as lists of 3 and 2. Their lengths need not match, and the position in a list
// carries no link to the other one.
QCoro::Task<BroadcastBatchDeletedResult> GrpcApiClient::purgeIssueInboxBatch(QString token, QStringList issueIds,
                                                                             QStringList userIds) {
    morlan::PurgeIssueInboxBatchRequest request;
    grpc_convert::addAll(request.mutable_issueids(), issueIds);
    grpc_convert::addAll(request.mutable_userids(), userIds);
    const auto reply = co_await _callRpc<morlan::BroadcastBatchDeletedResponse>(
        QStringLiteral("NotificationsService.PurgeIssueInboxBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, PurgeIssueInboxBatch));
    co_return deletedResult<BroadcastBatchDeletedResult>(reply.deleted(), reply.errors());
}

// Builds the whole broadcast from one input record and returns the broadcast found in the reply,
// not a copy of the input, so the caller sees what the server answered.
QCoro::Task<BroadcastModel> GrpcApiClient::createBroadcast(QString token, CreateBroadcastInput input) {
    morlan::CreateBroadcastRequest request;
    request.set_templateid(input.templateId.toStdString());
    // Title and body are sets of locale entries rather than single strings, so LocaleEntries
    // writes them straight into the field that the mutable accessor returns.
    LocaleEntries::toProto(input.title, request.mutable_title());
    LocaleEntries::toProto(input.body, request.mutable_body());
    request.set_bodyformat(input.bodyFormat.toStdString());
    request.set_target(input.target.toStdString());
    // User ids and platforms are sent whatever target says; whether they fit together is not
    // checked here.
    grpc_convert::addAll(request.mutable_userids(), input.userIds);
    grpc_convert::addAll(request.mutable_platforms(), input.platforms);
    request.set_version(input.version.toStdString());
    // mutable_sendat() creates the field, so calling it with no time given would mark sendAt as
    // present. The test keeps "no time" distinct from a zero timestamp.
    if (input.sendAt)
        *request.mutable_sendat() = _dateToTimestamp(input.sendAt);
    const auto reply = co_await _callRpc<morlan::BroadcastResponse>(
        QStringLiteral("NotificationsService.CreateBroadcast"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, CreateBroadcast));
    co_return BroadcastModel::fromProto(reply.broadcast());
}

// Returns the one page that was asked for; joining pages is left to the caller.
QCoro::Task<BroadcastsListDto> GrpcApiClient::listBroadcasts(QString token, int limit, int page,
                                                             std::optional<QString> status) {
    morlan::ListBroadcastsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_status(grpc_convert::text(status));
    const auto reply = co_await _callRpc<morlan::BroadcastsListResponse>(
        QStringLiteral("NotificationsService.ListBroadcasts"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, ListBroadcasts));
    co_return BroadcastsListDto::fromProto(reply);
}

// GetBroadcastRequest is used just to carry the id, and the RPC makes it a cancellation. The
// broadcast in the reply is returned, so the caller gets a model without a second call.
QCoro::Task<BroadcastModel> GrpcApiClient::cancelBroadcast(QString token, QString id) {
    morlan::GetBroadcastRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::BroadcastResponse>(
        QStringLiteral("NotificationsService.CancelBroadcast"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, CancelBroadcast));
    co_return BroadcastModel::fromProto(reply.broadcast());
}

// Fills the same request type as the two batch deletions but has a reply type of its own, so the
// count comes from canceled() where they read deleted().
QCoro::Task<BroadcastBatchCanceledResult> GrpcApiClient::cancelBroadcastsBatch(QString token, QStringList ids) {
    morlan::BroadcastBatchIDsRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::BroadcastBatchCanceledResponse>(
        QStringLiteral("NotificationsService.CancelBroadcastsBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, CancelBroadcastsBatch));
    co_return deletedResult<BroadcastBatchCanceledResult>(reply.canceled(), reply.errors());
}

// Request and reply types are the same as in deleteBroadcastTemplatesBatch. Only the RPC differs,
// so the message types can't reveal a call that goes to the wrong one.
QCoro::Task<BroadcastBatchDeletedResult> GrpcApiClient::deleteBroadcastsBatch(QString token, QStringList ids) {
    morlan::BroadcastBatchIDsRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::BroadcastBatchDeletedResponse>(
        QStringLiteral("NotificationsService.DeleteBroadcastsBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, DeleteBroadcastsBatch));
    co_return deletedResult<BroadcastBatchDeletedResult>(reply.deleted(), reply.errors());
}

// id names one broadcast, while page, limit and search apply to its recipients. The two ints stand
// in the order limit, page, as in the other listings.
QCoro::Task<BroadcastRecipientsListDto> GrpcApiClient::listBroadcastRecipients(QString token, QString id, int limit,
                                                                               int page,
                                                                               std::optional<QString> search) {
    morlan::ListBroadcastRecipientsRequest request;
    request.set_id(id.toStdString());
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::BroadcastRecipientsListResponse>(
        QStringLiteral("NotificationsService.ListBroadcastRecipients"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, ListBroadcastRecipients));
    co_return BroadcastRecipientsListDto::fromProto(reply);
}

// All user ids belong to the one broadcast in id, so removing recipients from two broadcasts takes
// two calls, each with its own count and errors.
QCoro::Task<BroadcastBatchDeletedResult> GrpcApiClient::purgeBroadcastRecipientsBatch(QString token, QString id,
                                                                                      QStringList userIds) {
    morlan::PurgeBroadcastRecipientsBatchRequest request;
    request.set_id(id.toStdString());
    grpc_convert::addAll(request.mutable_userids(), userIds);
    const auto reply = co_await _callRpc<morlan::BroadcastBatchDeletedResponse>(
        QStringLiteral("NotificationsService.PurgeBroadcastRecipientsBatch"), std::move(request),
        [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(notifications, PurgeBroadcastRecipientsBatch));
    co_return deletedResult<BroadcastBatchDeletedResult>(reply.deleted(), reply.errors());
}

// Gives one page of the report; a report longer than limit takes several calls with a different
// page each, and nothing is joined here.
QCoro::Task<BroadcastReportPageDto> GrpcApiClient::getBroadcastReport(QString token, QString id, int limit,
                                                                      int page) {
    morlan::GetBroadcastReportRequest request;
    request.set_id(id.toStdString());
    request.set_page(page);
    request.set_limit(limit);
    const auto reply = co_await _callRpc<morlan::BroadcastReportResponse>(
        QStringLiteral("NotificationsService.GetBroadcastReport"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, GetBroadcastReport));
    co_return BroadcastReportPageDto::fromProto(reply);
}

namespace {

// Writes the fields that the create and update requests have in common, so a field added here goes
// into both. It is a template because the two generated message types have no common base with
// these setters. The id is not handled here, and there are no user ids or send time as in
// createBroadcast.
template <typename Request>
void fillTemplate(Request &request, const BroadcastTemplateInput &input) {
    request.set_name(input.name.toStdString());
    LocaleEntries::toProto(input.title, request.mutable_title());
    LocaleEntries::toProto(input.body, request.mutable_body());
    request.set_bodyformat(input.bodyFormat.toStdString());
    request.set_target(input.target.toStdString());
    grpc_convert::addAll(request.mutable_platforms(), input.platforms);
    request.set_version(input.version.toStdString());
}

} // namespace

// The returned model is built from the reply and not from input, so it holds what the server
// answered.
QCoro::Task<BroadcastTemplateModel> GrpcApiClient::createBroadcastTemplate(QString token,
                                                                           BroadcastTemplateInput input) {
    morlan::CreateBroadcastTemplateRequest request;
    fillTemplate(request, input);
    const auto reply = co_await _callRpc<morlan::BroadcastTemplateResponse>(
        QStringLiteral("NotificationsService.CreateBroadcastTemplate"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, CreateBroadcastTemplate));
    // The trailing underscore in template_() comes from protobuf, which renames an accessor whose
    // field name is a C++ keyword.
    co_return BroadcastTemplateModel::fromProto(reply.template_());
}

QCoro::Task<BroadcastTemplateModel> GrpcApiClient::getBroadcastTemplate(QString token, QString id) {
    morlan::GetBroadcastTemplateRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::BroadcastTemplateResponse>(
        QStringLiteral("NotificationsService.GetBroadcastTemplate"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, GetBroadcastTemplate));
    co_return BroadcastTemplateModel::fromProto(reply.template_());
}

// Sends the full set of fields and not just the changes: one left empty in input goes out empty. A
// caller that wants to change only the name must therefore fill in the other values too, for
// example from getBroadcastTemplate.
QCoro::Task<BroadcastTemplateModel> GrpcApiClient::updateBroadcastTemplate(QString token, QString id,
                                                                           BroadcastTemplateInput input) {
    morlan::UpdateBroadcastTemplateRequest request;
    // fillTemplate does not set the id, so without this line the request would not say which
    // template to update.
    request.set_id(id.toStdString());
    fillTemplate(request, input);
    const auto reply = co_await _callRpc<morlan::BroadcastTemplateResponse>(
        QStringLiteral("NotificationsService.UpdateBroadcastTemplate"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, UpdateBroadcastTemplate));
    co_return BroadcastTemplateModel::fromProto(reply.template_());
}

// Offers paging only, with no status or search filter as the broadcast and recipient listings
// have.
QCoro::Task<BroadcastTemplatesListDto> GrpcApiClient::listBroadcastTemplates(QString token, int limit, int page) {
    morlan::ListBroadcastTemplatesRequest request;
    request.set_page(page);
    request.set_limit(limit);
    const auto reply = co_await _callRpc<morlan::BroadcastTemplatesListResponse>(
        QStringLiteral("NotificationsService.ListBroadcastTemplates"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(notifications, ListBroadcastTemplates));
    co_return BroadcastTemplatesListDto::fromProto(reply);
}

// The ids are those of templates, although the request type is named for broadcasts and is the one
// deleteBroadcastsBatch fills. Both kinds are plain strings, so passing broadcast ids here
// compiles.
QCoro::Task<BroadcastBatchDeletedResult> GrpcApiClient::deleteBroadcastTemplatesBatch(QString token,
                                                                                      QStringList ids) {
    morlan::BroadcastBatchIDsRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::BroadcastBatchDeletedResponse>(
        QStringLiteral("NotificationsService.DeleteBroadcastTemplatesBatch"), std::move(request),
        [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(notifications, DeleteBroadcastTemplatesBatch));
    // The record holds its own converted strings, so it does not depend on the reply, which ends
    // with the coroutine.
    co_return deletedResult<BroadcastBatchDeletedResult>(reply.deleted(), reply.errors());
}
