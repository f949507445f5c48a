/*
 * Declares the gRPC callback handlers through which the test service works on support issues. The
 * generated CallbackService supplies the virtual methods, HostedService wraps it, and this class
 * overrides the calls for creating, listing, reading, answering, resolving and deleting issues.
 * Each handler fills the response message it is given and returns a reactor, and the call ends for
 * the client only when that reactor is finished. The issues live in IssuesState, so what one call
 * stores is what later calls find.
 */
#pragma once

#include "hosted_service.h"

#include "issues.grpc.pb.h"

namespace testservice {

// IssuesService: support issues with files, a log archive and a
// conversation (IssuesState). Reporters see their own issues; privileged
// users ("root", "admin") see, answer, resolve and reopen all of them.
// New issues, answers and resolutions reach the other side's inbox
// (NotificationsState).
class IssuesService final : public HostedService<morlan::IssuesService::CallbackService> {
public:
    // Explicit, so a ServiceHost is not silently converted into a service where one is expected.
    explicit IssuesService(ServiceHost& host);

    // As in every handler here, gRPC owns ctx, request and response. They stay valid until the
    // reactor is done, so work that outlives the call must copy what it needs.
    grpc::ServerUnaryReactor* CreateIssue(grpc::CallbackServerContext* ctx, const morlan::CreateIssueRequest* request,
        morlan::IssueResponse* response) override;
    grpc::ServerUnaryReactor* ListIssues(grpc::CallbackServerContext* ctx, const morlan::ListIssuesRequest* request,
        morlan::IssuesListResponse* response) override;
    grpc::ServerUnaryReactor* ListMyIssues(grpc::CallbackServerContext* ctx, const morlan::ListMyIssuesRequest* request,
        morlan::IssuesListResponse* response) override;
    // GetIssueRequest also serves DownloadIssueLog, DeleteIssueResolution and DeleteIssue, so a
    // change to that message reaches all four calls.
    grpc::ServerUnaryReactor* GetIssue(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
        morlan::IssueResponse* response) override;
    grpc::ServerUnaryReactor* DownloadIssueLog(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
        morlan::IssueLogContentResponse* response) override;
    grpc::ServerUnaryReactor* DownloadIssueFile(grpc::CallbackServerContext* ctx, const morlan::DownloadIssueFileRequest* request,
        morlan::IssueFileContentResponse* response) override;
    grpc::ServerUnaryReactor* ResolveIssue(grpc::CallbackServerContext* ctx, const morlan::ResolveIssueRequest* request,
        morlan::MessageResponse* response) override;
    // The batch calls have response types of their own, whereas the single ResolveIssue answers
    // with the plain MessageResponse.
    grpc::ServerUnaryReactor* ResolveIssuesBatch(grpc::CallbackServerContext* ctx, const morlan::ResolveIssuesBatchRequest* request,
        morlan::ResolveIssuesBatchResponse* response) override;
    grpc::ServerUnaryReactor* DeleteIssueResolution(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteIssueResolutionsBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteIssueResolutionsBatchRequest* request,
        morlan::DeleteIssueResolutionsBatchResponse* response) override;
    grpc::ServerUnaryReactor* CreateIssueComment(grpc::CallbackServerContext* ctx, const morlan::CreateIssueCommentRequest* request,
        morlan::IssueResponse* response) override;
    grpc::ServerUnaryReactor* CreateIssueCommentsBatch(grpc::CallbackServerContext* ctx, const morlan::CreateIssueCommentsBatchRequest* request,
        morlan::CreateIssueCommentsBatchResponse* response) override;
    // This is a unary call and not a stream: one request gets one response, and a client that
    // wants later comments has to call again.
    grpc::ServerUnaryReactor* PollIssueComments(grpc::CallbackServerContext* ctx, const morlan::PollIssueCommentsRequest* request,
        morlan::PollIssueCommentsResponse* response) override;
    grpc::ServerUnaryReactor* WithdrawIssue(grpc::CallbackServerContext* ctx, const morlan::WithdrawIssueRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteIssue(grpc::CallbackServerContext* ctx, const morlan::GetIssueRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteIssuesBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteIssuesBatchRequest* request,
        morlan::DeleteIssuesBatchResponse* response) override;
    grpc::ServerUnaryReactor* DeleteIssueComment(grpc::CallbackServerContext* ctx, const morlan::DeleteIssueCommentRequest* request,
        morlan::MessageResponse* response) override;
};

} // namespace testservice
