/*
 * Declares the callback handlers of a gRPC notifications service for tests. Each handler gets a
 * request to read and a response to fill, and hands back a reactor, through which gRPC learns that
 * the call is finished and with which status. The calls meet in shared state: inbox rows, devices,
 * broadcasts and templates, as NotificationsState holds them. A change to how a broadcast writes
 * its rows therefore also reaches the inbox, report, recipient and purge calls.
 */
#pragma once

#include "hosted_service.h"

#include "notifications.grpc.pb.h"

namespace testservice {

// NotificationsService: each user's inbox with read state (InboxRow), push
// devices, and for privileged users the inbox of everyone, broadcast
// templates and broadcasts. A broadcast goes to its recipients at its send
// time (checked on every call), one inbox row per recipient, and its
// delivery report reads those rows and the recipients' devices.
class NotificationsService final : public HostedService<morlan::NotificationsService::CallbackService> {
public:
    // explicit keeps a ServiceHost from converting silently into a service; the reference means a
    // host must exist before its service does.
    explicit NotificationsService(ServiceHost& host);

    // The stored note has no title, body or language, so a row's note can't be answered as it
    // stands: the texts have to be picked from the row's titles and bodies for each request.
    grpc::ServerUnaryReactor* ListNotifications(grpc::CallbackServerContext* ctx, const morlan::ListNotificationsRequest* request,
        morlan::NotificationsListResponse* response) override;
    grpc::ServerUnaryReactor* GetUnreadCount(grpc::CallbackServerContext* ctx, const morlan::GetUnreadCountRequest* request,
        morlan::UnreadCountResponse* response) override;
    // A notification id alone doesn't single out a row, because deliver() gives one id to the rows
    // of all its recipients. Sent to users A and B, it matches two rows, and only the recipient's
    // user id tells whose read state is meant.
    grpc::ServerUnaryReactor* MarkNotificationRead(grpc::CallbackServerContext* ctx, const morlan::MarkNotificationReadRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* MarkNotificationsReadBatch(grpc::CallbackServerContext* ctx, const morlan::MarkNotificationsReadBatchRequest* request,
        morlan::MarkNotificationsReadBatchResponse* response) override;
    grpc::ServerUnaryReactor* MarkAllNotificationsRead(grpc::CallbackServerContext* ctx, const morlan::MarkAllNotificationsReadRequest* request,
        morlan::MessageResponse* response) override;
    // Devices are keyed by endpoint alone, with the user as a plain field, so one endpoint can't
    // be held for two users at the same time.
    grpc::ServerUnaryReactor* RegisterPushDevice(grpc::CallbackServerContext* ctx, const morlan::RegisterPushDeviceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UnregisterPushDevice(grpc::CallbackServerContext* ctx, const morlan::UnregisterPushDeviceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* CreateBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::CreateBroadcastTemplateRequest* request,
        morlan::BroadcastTemplateResponse* response) override;
    grpc::ServerUnaryReactor* ListBroadcastTemplates(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastTemplatesRequest* request,
        morlan::BroadcastTemplatesListResponse* response) override;
    grpc::ServerUnaryReactor* GetBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastTemplateRequest* request,
        morlan::BroadcastTemplateResponse* response) override;
    grpc::ServerUnaryReactor* UpdateBroadcastTemplate(grpc::CallbackServerContext* ctx, const morlan::UpdateBroadcastTemplateRequest* request,
        morlan::BroadcastTemplateResponse* response) override;
    // BroadcastBatchIDsRequest also serves CancelBroadcastsBatch and DeleteBroadcastsBatch, so the
    // ids in it are template ids here and broadcast ids there.
    grpc::ServerUnaryReactor* DeleteBroadcastTemplatesBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
        morlan::BroadcastBatchDeletedResponse* response) override;
    grpc::ServerUnaryReactor* CreateBroadcast(grpc::CallbackServerContext* ctx, const morlan::CreateBroadcastRequest* request,
        morlan::BroadcastResponse* response) override;
    grpc::ServerUnaryReactor* ListBroadcasts(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastsRequest* request,
        morlan::BroadcastsListResponse* response) override;
    // Rows lead back to their broadcast through InboxRow::broadcastId, which is empty for
    // notifications that no broadcast made. An empty platform list or version on a row means no
    // restriction, not that no device matches.
    grpc::ServerUnaryReactor* GetBroadcastReport(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastReportRequest* request,
        morlan::BroadcastReportResponse* response) override;
    grpc::ServerUnaryReactor* ListBroadcastRecipients(grpc::CallbackServerContext* ctx, const morlan::ListBroadcastRecipientsRequest* request,
        morlan::BroadcastRecipientsListResponse* response) override;
    // Takes GetBroadcastRequest instead of a cancel message of its own; override ties the
    // signature to the generated base class, so another type here won't compile.
    grpc::ServerUnaryReactor* CancelBroadcast(grpc::CallbackServerContext* ctx, const morlan::GetBroadcastRequest* request,
        morlan::BroadcastResponse* response) override;
    grpc::ServerUnaryReactor* CancelBroadcastsBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
        morlan::BroadcastBatchCanceledResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBroadcastsBatch(grpc::CallbackServerContext* ctx, const morlan::BroadcastBatchIDsRequest* request,
        morlan::BroadcastBatchDeletedResponse* response) override;
    grpc::ServerUnaryReactor* PurgeBroadcastRecipientsBatch(grpc::CallbackServerContext* ctx, const morlan::PurgeBroadcastRecipientsBatchRequest* request,
        morlan::BroadcastBatchDeletedResponse* response) override;
    grpc::ServerUnaryReactor* PurgeIssueInboxBatch(grpc::CallbackServerContext* ctx, const morlan::PurgeIssueInboxBatchRequest* request,
        morlan::BroadcastBatchDeletedResponse* response) override;
    // Answers with the same message as ListNotifications; with several inboxes in one list, the
    // recipient fields of each note tell them apart.
    grpc::ServerUnaryReactor* AdminListNotifications(grpc::CallbackServerContext* ctx, const morlan::AdminListNotificationsRequest* request,
        morlan::NotificationsListResponse* response) override;
    grpc::ServerUnaryReactor* AdminPurgeRecipientsBatch(grpc::CallbackServerContext* ctx, const morlan::AdminPurgeRecipientsBatchRequest* request,
        morlan::BroadcastBatchDeletedResponse* response) override;
};

} // namespace testservice
