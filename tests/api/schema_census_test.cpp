// Census of the compiled wire schema: files, services, every RPC path with
// its request and response type, the message count, the messages without
// fields, and the field kinds the client relies on (explicit presence,
// packed id lists, ordered language and unit maps).

#include "auth.pb.h"
#include "billing.pb.h"
#include "check.pb.h"
#include "common.pb.h"
#include "documents.pb.h"
#include "info.pb.h"
#include "issues.pb.h"
#include "legal.pb.h"
#include "notifications.pb.h"
#include "orgs.pb.h"
#include "root.pb.h"
#include "units.pb.h"
#include "user.pb.h"
#include "vesper.pb.h"
#include "workspaces.pb.h"
#include "ws_orgs.pb.h"
#include "ws_products.pb.h"
#include "ws_reports.pb.h"
#include "ws_stocks.pb.h"
#include "ws_supply_plans.pb.h"
#include "ws_units.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace {

// One expected schema file. The tests compare these rows with the descriptors that come with
// protoc's generated code, so a row states what the compiled .proto must contain.
struct SchemaFile {
    const char* name;
    // Points to the static descriptor() function and not to its result: the table then holds plain
    // constants, and a descriptor is asked for only when a test calls anchor(), not during static
    // initialisation.
    const Descriptor* (*anchor)(); // one message of the file; also keeps its code linked in
    // Top-level messages only. Nested types, such as the entry types of maps, are left out because
    // message_type_count() does not see them.
    int messages;
    // Written without its package; the test puts "morlan." in front before comparing. There is
    // room for one name because the test asserts exactly one service where a name is given and
    // expects none where it is null.
    const char* service; // nullptr: the file declares none
};

// A new schema file needs a row here, its header included above, and new totals in the first test,
// now 21 files, 421 messages and 20 services. There is one service fewer than files because
// common.proto declares none. schemaFiles() walks the rows in this order, but no check depends on
// it.
const SchemaFile kFiles[] = {
    {"auth.proto", &morlan::LoginRequest::descriptor, 17, "AuthService"},
    {"billing.proto", &morlan::BillingPlan::descriptor, 30, "BillingService"},
    {"check.proto", &morlan::HealthRequest::descriptor, 2, "CheckService"},
    {"common.proto", &morlan::User::descriptor, 6, nullptr},
    {"documents.proto", &morlan::DocumentMessage::descriptor, 11, "DocumentsService"},
    {"info.proto", &morlan::GetAclInfoRequest::descriptor, 4, "InfoService"},
    {"issues.proto", &morlan::Issue::descriptor, 27, "IssuesService"},
    {"legal.proto", &morlan::GetCurrentBundleRequest::descriptor, 3, "LegalService"},
    {"notifications.proto", &morlan::BroadcastTemplate::descriptor, 40, "NotificationsService"},
    {"orgs.proto", &morlan::Org::descriptor, 40, "OrgsService"},
    {"root.proto", &morlan::CreateUserRequest::descriptor, 12, "RootService"},
    {"units.proto", &morlan::UnitItem::descriptor, 16, "UnitsService"},
    {"user.proto", &morlan::GetCurrentUserRequest::descriptor, 9, "UserService"},
    {"vesper.proto", &morlan::VesperConvertRequest::descriptor, 10, "VesperService"},
    {"workspaces.proto", &morlan::Workspace::descriptor, 30, "WorkspaceService"},
    {"ws_orgs.proto", &morlan::WsOrg::descriptor, 32, "WsOrgsService"},
    {"ws_products.proto", &morlan::WsProduct::descriptor, 23, "WsProductsService"},
    {"ws_reports.proto", &morlan::ReportManufacturer::descriptor, 47, "WsReportsService"},
    {"ws_stocks.proto", &morlan::StockMessage::descriptor, 35, "WsStocksService"},
    {"ws_supply_plans.proto", &morlan::SupplyPlanFullMessage::descriptor, 14, "WsSupplyPlansService"},
    {"ws_units.proto", &morlan::WsUnit::descriptor, 13, "WsUnitsService"},
};

// One expected remote call. The path carries the package and the service, while the two message
// names leave the package out; the test adds "morlan." to them.
struct Rpc {
    // A slash, the package and service, another slash and the method, as gRPC names a call. The
    // test cuts the service out of this string, so both slashes must be present.
    const char* path;
    // Rows may share a type: UUIDArrayRequest, for instance, serves the plan batches of
    // BillingService as well as the user arrays of RootService.
    const char* request;
    const char* response;
};

// Every RPC, per service in declaration order.
const Rpc kRpcs[] = {
    // AuthService (auth.proto)
    {"/morlan.AuthService/Login", "LoginRequest", "TokenPairResponse"},
    {"/morlan.AuthService/Register", "RegisterRequest", "UserIdResponse"},
    {"/morlan.AuthService/RefreshToken", "RefreshTokenRequest", "TokenPairResponse"},
    {"/morlan.AuthService/VerifyEmail", "VerifyEmailRequest", "MessageResponse"},
    {"/morlan.AuthService/ResendVerificationEmail", "ResendVerificationEmailRequest", "MessageResponse"},
    {"/morlan.AuthService/RequestPasswordReset", "RequestPasswordResetRequest", "MessageResponse"},
    {"/morlan.AuthService/Logout", "LogoutRequest", "MessageResponse"},
    {"/morlan.AuthService/LogoutWs", "LogoutWsRequest", "MessageResponse"},
    {"/morlan.AuthService/ValidAccessToken", "ValidAccessTokenRequest", "ValidTokenResponse"},
    {"/morlan.AuthService/OAuthStart", "OAuthStartRequest", "OAuthStartResponse"},
    {"/morlan.AuthService/OAuthComplete", "OAuthCompleteRequest", "OAuthCompleteResponse"},
    // BillingService (billing.proto)
    {"/morlan.BillingService/GetPlan", "GetPlanRequest", "PlanResponse"},
    {"/morlan.BillingService/ListPlans", "ListPlansRequest", "ListPlansResponse"},
    {"/morlan.BillingService/CreatePlan", "CreatePlanRequest", "MessageResponse"},
    {"/morlan.BillingService/UpdatePlan", "UpdatePlanRequest", "MessageResponse"},
    {"/morlan.BillingService/ActivatePlan", "ActivatePlanRequest", "MessageResponse"},
    {"/morlan.BillingService/ActivatePlanBatch", "UUIDArrayRequest", "BatchResponse"},
    {"/morlan.BillingService/DeActivatePlan", "DeActivatePlanRequest", "MessageResponse"},
    {"/morlan.BillingService/DeActivatePlanBatch", "UUIDArrayRequest", "BatchResponse"},
    {"/morlan.BillingService/DeletePlan", "DeletePlanRequest", "MessageResponse"},
    {"/morlan.BillingService/DeletePlanBatch", "UUIDArrayRequest", "BatchResponse"},
    {"/morlan.BillingService/ListSubscriptions", "ListSubscriptionsRequest", "ListSubscriptionsResponse"},
    {"/morlan.BillingService/Subscribe", "SubscribeRequest", "SubscriptionResponse"},
    {"/morlan.BillingService/EnableAutoRenew", "AutoRenewRequest", "MessageResponse"},
    {"/morlan.BillingService/DisableAutoRenew", "AutoRenewRequest", "MessageResponse"},
    {"/morlan.BillingService/GetBalance", "GetBalanceRequest", "WorkspaceBalanceResponse"},
    {"/morlan.BillingService/TopUp", "TopUpRequest", "BalanceTransactionResponse"},
    {"/morlan.BillingService/TopDown", "TopDownRequest", "BalanceTransactionResponse"},
    {"/morlan.BillingService/ListTransactions", "ListTransactionsRequest", "ListTransactionsResponse"},
    {"/morlan.BillingService/CreateYooKassaPayment", "CreateYooKassaPaymentRequest", "CreateYooKassaPaymentResponse"},
    {"/morlan.BillingService/CheckYooKassaPayment", "CheckYooKassaPaymentRequest", "CheckYooKassaPaymentResponse"},
    // CheckService (check.proto)
    {"/morlan.CheckService/Health", "HealthRequest", "HealthResponse"},
    // DocumentsService (documents.proto)
    {"/morlan.DocumentsService/Upload", "UploadDocumentRequest", "DocumentResponse"},
    {"/morlan.DocumentsService/Get", "GetDocumentRequest", "DocumentResponse"},
    {"/morlan.DocumentsService/ListByEntity", "ListDocumentsByEntityRequest", "ListDocumentsResponse"},
    {"/morlan.DocumentsService/Download", "GetDocumentRequest", "DocumentContentResponse"},
    {"/morlan.DocumentsService/Unlink", "DocumentLinkRequest", "MessageResponse"},
    {"/morlan.DocumentsService/UpdateFilename", "UpdateDocumentFilenameRequest", "DocumentResponse"},
    {"/morlan.DocumentsService/Delete", "DeleteDocumentRequest", "MessageResponse"},
    // InfoService (info.proto)
    {"/morlan.InfoService/GetAclInfo", "GetAclInfoRequest", "AclInfoResponse"},
    {"/morlan.InfoService/GetAclWsInfo", "GetAclWsInfoRequest", "AclInfoResponse"},
    // IssuesService (issues.proto)
    {"/morlan.IssuesService/CreateIssue", "CreateIssueRequest", "IssueResponse"},
    {"/morlan.IssuesService/ListIssues", "ListIssuesRequest", "IssuesListResponse"},
    {"/morlan.IssuesService/ListMyIssues", "ListMyIssuesRequest", "IssuesListResponse"},
    {"/morlan.IssuesService/GetIssue", "GetIssueRequest", "IssueResponse"},
    {"/morlan.IssuesService/DownloadIssueLog", "GetIssueRequest", "IssueLogContentResponse"},
    {"/morlan.IssuesService/DownloadIssueFile", "DownloadIssueFileRequest", "IssueFileContentResponse"},
    {"/morlan.IssuesService/ResolveIssue", "ResolveIssueRequest", "MessageResponse"},
    {"/morlan.IssuesService/ResolveIssuesBatch", "ResolveIssuesBatchRequest", "ResolveIssuesBatchResponse"},
    {"/morlan.IssuesService/DeleteIssueResolution", "GetIssueRequest", "MessageResponse"},
    {"/morlan.IssuesService/DeleteIssueResolutionsBatch", "DeleteIssueResolutionsBatchRequest", "DeleteIssueResolutionsBatchResponse"},
    {"/morlan.IssuesService/CreateIssueComment", "CreateIssueCommentRequest", "IssueResponse"},
    {"/morlan.IssuesService/CreateIssueCommentsBatch", "CreateIssueCommentsBatchRequest", "CreateIssueCommentsBatchResponse"},
    {"/morlan.IssuesService/PollIssueComments", "PollIssueCommentsRequest", "PollIssueCommentsResponse"},
    {"/morlan.IssuesService/WithdrawIssue", "WithdrawIssueRequest", "MessageResponse"},
    {"/morlan.IssuesService/DeleteIssue", "GetIssueRequest", "MessageResponse"},
    {"/morlan.IssuesService/DeleteIssuesBatch", "DeleteIssuesBatchRequest", "DeleteIssuesBatchResponse"},
    {"/morlan.IssuesService/DeleteIssueComment", "DeleteIssueCommentRequest", "MessageResponse"},
    // LegalService (legal.proto)
    {"/morlan.LegalService/GetCurrentBundle", "GetCurrentBundleRequest", "LegalBundleResponse"},
    // NotificationsService (notifications.proto)
    {"/morlan.NotificationsService/ListNotifications", "ListNotificationsRequest", "NotificationsListResponse"},
    {"/morlan.NotificationsService/GetUnreadCount", "GetUnreadCountRequest", "UnreadCountResponse"},
    {"/morlan.NotificationsService/MarkNotificationRead", "MarkNotificationReadRequest", "MessageResponse"},
    {"/morlan.NotificationsService/MarkNotificationsReadBatch", "MarkNotificationsReadBatchRequest", "MarkNotificationsReadBatchResponse"},
    {"/morlan.NotificationsService/MarkAllNotificationsRead", "MarkAllNotificationsReadRequest", "MessageResponse"},
    {"/morlan.NotificationsService/RegisterPushDevice", "RegisterPushDeviceRequest", "MessageResponse"},
    {"/morlan.NotificationsService/UnregisterPushDevice", "UnregisterPushDeviceRequest", "MessageResponse"},
    {"/morlan.NotificationsService/CreateBroadcastTemplate", "CreateBroadcastTemplateRequest", "BroadcastTemplateResponse"},
    {"/morlan.NotificationsService/ListBroadcastTemplates", "ListBroadcastTemplatesRequest", "BroadcastTemplatesListResponse"},
    {"/morlan.NotificationsService/GetBroadcastTemplate", "GetBroadcastTemplateRequest", "BroadcastTemplateResponse"},
    {"/morlan.NotificationsService/UpdateBroadcastTemplate", "UpdateBroadcastTemplateRequest", "BroadcastTemplateResponse"},
    {"/morlan.NotificationsService/DeleteBroadcastTemplatesBatch", "BroadcastBatchIDsRequest", "BroadcastBatchDeletedResponse"},
    {"/morlan.NotificationsService/CreateBroadcast", "CreateBroadcastRequest", "BroadcastResponse"},
    {"/morlan.NotificationsService/ListBroadcasts", "ListBroadcastsRequest", "BroadcastsListResponse"},
    {"/morlan.NotificationsService/GetBroadcastReport", "GetBroadcastReportRequest", "BroadcastReportResponse"},
    {"/morlan.NotificationsService/ListBroadcastRecipients", "ListBroadcastRecipientsRequest", "BroadcastRecipientsListResponse"},
    {"/morlan.NotificationsService/CancelBroadcast", "GetBroadcastRequest", "BroadcastResponse"},
    {"/morlan.NotificationsService/CancelBroadcastsBatch", "BroadcastBatchIDsRequest", "BroadcastBatchCanceledResponse"},
    {"/morlan.NotificationsService/DeleteBroadcastsBatch", "BroadcastBatchIDsRequest", "BroadcastBatchDeletedResponse"},
    {"/morlan.NotificationsService/PurgeBroadcastRecipientsBatch", "PurgeBroadcastRecipientsBatchRequest", "BroadcastBatchDeletedResponse"},
    {"/morlan.NotificationsService/PurgeIssueInboxBatch", "PurgeIssueInboxBatchRequest", "BroadcastBatchDeletedResponse"},
    {"/morlan.NotificationsService/AdminListNotifications", "AdminListNotificationsRequest", "NotificationsListResponse"},
    {"/morlan.NotificationsService/AdminPurgeRecipientsBatch", "AdminPurgeRecipientsBatchRequest", "BroadcastBatchDeletedResponse"},
    // OrgsService (orgs.proto)
    {"/morlan.OrgsService/Get", "GetOrgRequest", "OrgResponse"},
    {"/morlan.OrgsService/ListINNs", "ListINNsRequest", "ListINNsResponse"},
    {"/morlan.OrgsService/List", "ListOrgsRequest", "OrgsListResponse"},
    {"/morlan.OrgsService/Search", "SearchOrgsRequest", "SearchOrgsResponse"},
    {"/morlan.OrgsService/Create", "CreateOrgRequest", "MessageResponse"},
    {"/morlan.OrgsService/FetchCreate", "FetchCreateRequest", "MessageResponse"},
    {"/morlan.OrgsService/Update", "UpdateOrgRequest", "MessageResponse"},
    {"/morlan.OrgsService/Delete", "DeleteOrgRequest", "MessageResponse"},
    {"/morlan.OrgsService/DeleteBatch", "DeleteOrgBatchRequest", "DeleteOrgBatchResponse"},
    {"/morlan.OrgsService/ListBranches", "ListBranchesRequest", "ListBranchesResponse"},
    {"/morlan.OrgsService/CreateBranch", "CreateBranchRequest", "MessageResponse"},
    {"/morlan.OrgsService/UpdateBranch", "UpdateBranchRequest", "MessageResponse"},
    {"/morlan.OrgsService/DeleteBranch", "DeleteBranchRequest", "MessageResponse"},
    {"/morlan.OrgsService/ListBankAccounts", "ListBankAccountsRequest", "ListBankAccountsResponse"},
    {"/morlan.OrgsService/CreateBankAccount", "CreateBankAccountRequest", "MessageResponse"},
    {"/morlan.OrgsService/UpdateBankAccount", "UpdateBankAccountRequest", "MessageResponse"},
    {"/morlan.OrgsService/DeleteBankAccount", "DeleteBankAccountRequest", "MessageResponse"},
    {"/morlan.OrgsService/GetPhones", "GetPhonesRequest", "GetPhonesResponse"},
    {"/morlan.OrgsService/CreatePhone", "CreatePhoneRequest", "MessageResponse"},
    {"/morlan.OrgsService/UpdatePhone", "UpdatePhoneRequest", "MessageResponse"},
    {"/morlan.OrgsService/DeletePhone", "DeletePhoneRequest", "MessageResponse"},
    {"/morlan.OrgsService/GetEmails", "GetEmailsRequest", "GetEmailsResponse"},
    {"/morlan.OrgsService/CreateEmail", "CreateEmailRequest", "MessageResponse"},
    {"/morlan.OrgsService/UpdateEmail", "UpdateEmailRequest", "MessageResponse"},
    {"/morlan.OrgsService/DeleteEmail", "DeleteEmailRequest", "MessageResponse"},
    {"/morlan.OrgsService/FetchUpdate", "FetchUpdateRequest", "MessageResponse"},
    {"/morlan.OrgsService/FetchUpdateBatch", "FetchUpdateBatchRequest", "FetchUpdateBatchResponse"},
    // RootService (root.proto)
    {"/morlan.RootService/CreateUser", "CreateUserRequest", "UserIdResponse"},
    {"/morlan.RootService/ListUsers", "ListUsersRequest", "UsersListResponse"},
    {"/morlan.RootService/GetUser", "GetUserRequest", "UserResponse"},
    {"/morlan.RootService/UpdateUser", "UpdateUserRequest", "UserIdResponse"},
    {"/morlan.RootService/BlockUser", "BlockUserRequest", "UserIdResponse"},
    {"/morlan.RootService/UnblockUser", "UnblockUserRequest", "UserIdResponse"},
    {"/morlan.RootService/ChangePasswordAdmin", "ChangePasswordAdminRequest", "MessageResponse"},
    {"/morlan.RootService/DeleteUser", "DeleteUserRequest", "UserIdResponse"},
    {"/morlan.RootService/BlockUsersArray", "UUIDArrayRequest", "MessageResponse"},
    {"/morlan.RootService/UnblockUsersArray", "UUIDArrayRequest", "MessageResponse"},
    {"/morlan.RootService/DeleteUsersArray", "UUIDArrayRequest", "MessageResponse"},
    {"/morlan.RootService/ListUserIds", "ListUserIdsRequest", "UUIDArrayResponse"},
    {"/morlan.RootService/UploadUserAvatar", "UploadUserAvatarRequest", "AvatarResponse"},
    {"/morlan.RootService/DeleteUserAvatar", "DeleteUserAvatarRequest", "MessageResponse"},
    // VesperService (vesper.proto)
    {"/morlan.VesperService/Convert", "VesperConvertRequest", "VesperConvertResponse"},
    {"/morlan.VesperService/ListConversions", "ListVesperConversionsRequest", "VesperConversionsListResponse"},
    {"/morlan.VesperService/DownloadSource", "DownloadVesperFileRequest", "VesperFileResponse"},
    {"/morlan.VesperService/DownloadResult", "DownloadVesperFileRequest", "VesperFileResponse"},
    {"/morlan.VesperService/UpdateName", "UpdateVesperConversionNameRequest", "VesperConversionResponse"},
    {"/morlan.VesperService/DeleteConversion", "DeleteVesperConversionRequest", "MessageResponse"},
    // UnitsService (units.proto)
    {"/morlan.UnitsService/ListID", "ListUnitIDRequest", "ListUnitIDResponse"},
    {"/morlan.UnitsService/List", "ListUnitsRequest", "UnitsListResponse"},
    {"/morlan.UnitsService/GetBatch", "GetUnitBatchRequest", "GetUnitBatchResponse"},
    {"/morlan.UnitsService/Create", "CreateUnitRequest", "UnitResponse"},
    {"/morlan.UnitsService/CreateJSON", "CreateUnitJSONRequest", "MessageResponse"},
    {"/morlan.UnitsService/Update", "UpdateUnitRequest", "MessageResponse"},
    {"/morlan.UnitsService/Delete", "DeleteUnitRequest", "MessageResponse"},
    {"/morlan.UnitsService/DeleteBatch", "DeleteUnitBatchRequest", "DeleteUnitBatchResponse"},
    // UserService (user.proto)
    {"/morlan.UserService/GetCurrentUser", "GetCurrentUserRequest", "UserResponse"},
    {"/morlan.UserService/UpdateName", "UpdateNameRequest", "MessageResponse"},
    {"/morlan.UserService/BlockSelf", "BlockSelfRequest", "MessageResponse"},
    {"/morlan.UserService/ChangePassword", "ChangePasswordRequest", "MessageResponse"},
    {"/morlan.UserService/UploadAvatar", "UploadAvatarRequest", "AvatarResponse"},
    {"/morlan.UserService/DeleteAvatar", "DeleteAvatarRequest", "MessageResponse"},
    {"/morlan.UserService/DownloadAvatar", "DownloadAvatarRequest", "AvatarContentResponse"},
    // WorkspaceService (workspaces.proto)
    {"/morlan.WorkspaceService/CreateAndConnect", "CreateWorkspaceRequest", "TokenPairResponse"},
    {"/morlan.WorkspaceService/Connect", "ConnectWorkspaceRequest", "TokenPairResponse"},
    {"/morlan.WorkspaceService/ConnectByInvite", "ConnectByInviteRequest", "TokenPairResponse"},
    {"/morlan.WorkspaceService/Disconnect", "DisconnectRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/AddMemberByEmail", "AddMemberByEmailRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/ListMembers", "ListMembersRequest", "ListMembersResponse"},
    {"/morlan.WorkspaceService/UpdateMemberACL", "UpdateMemberACLRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/TransferOwnership", "TransferOwnershipRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/RemoveMember", "RemoveMemberRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/Update", "UpdateWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/Activate", "ActivateWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/DeActivate", "DeActivateWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/SetDelete", "SetDeleteWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/UnDelete", "UnDeleteWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/Delete", "DeleteWorkspaceRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/ListAllIDs", "ListAllIDsRequest", "UUIDArrayResponse"},
    {"/morlan.WorkspaceService/ListPaginated", "ListWorkspacesRequest", "ListWorkspacesDetailResponse"},
    {"/morlan.WorkspaceService/ListPaginatedRoot", "ListWorkspacesRequest", "ListWorkspacesDetailResponse"},
    {"/morlan.WorkspaceService/CreateInvite", "CreateInviteRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/ListInvites", "ListInvitesRequest", "ListInvitesResponse"},
    {"/morlan.WorkspaceService/DeactivateInvite", "DeactivateInviteRequest", "MessageResponse"},
    {"/morlan.WorkspaceService/ListActivityJournal", "ListActivityJournalRequest", "ListActivityJournalResponse"},
    // WsOrgsService (ws_orgs.proto)
    {"/morlan.WsOrgsService/List", "ListWsOrgsRequest", "ListWsOrgsResponse"},
    {"/morlan.WsOrgsService/Get", "GetWsOrgRequest", "WsOrgResponse"},
    {"/morlan.WsOrgsService/CopyGlobal", "CopyGlobalOrgRequest", "WsOrgResponse"},
    {"/morlan.WsOrgsService/Update", "UpdateWsOrgRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/Delete", "DeleteWsOrgRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/DeleteBatch", "DeleteWsOrgBatchRequest", "DeleteWsOrgBatchResponse"},
    {"/morlan.WsOrgsService/ListBranches", "ListWsBranchesRequest", "ListWsBranchesResponse"},
    {"/morlan.WsOrgsService/CreateBranch", "CreateWsBranchRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/UpdateBranch", "UpdateWsBranchRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/DeleteBranch", "DeleteWsBranchRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/ListBankAccounts", "ListWsBankAccountsRequest", "ListWsBankAccountsResponse"},
    {"/morlan.WsOrgsService/CreateBankAccount", "CreateWsBankAccountRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/UpdateBankAccount", "UpdateWsBankAccountRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/DeleteBankAccount", "DeleteWsBankAccountRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/GetPhones", "GetWsPhonesRequest", "GetWsPhonesResponse"},
    {"/morlan.WsOrgsService/CreatePhone", "CreateWsPhoneRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/UpdatePhone", "UpdateWsPhoneRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/DeletePhone", "DeleteWsPhoneRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/GetEmails", "GetWsEmailsRequest", "GetWsEmailsResponse"},
    {"/morlan.WsOrgsService/CreateEmail", "CreateWsEmailRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/UpdateEmail", "UpdateWsEmailRequest", "MessageResponse"},
    {"/morlan.WsOrgsService/DeleteEmail", "DeleteWsEmailRequest", "MessageResponse"},
    // WsProductsService (ws_products.proto)
    {"/morlan.WsProductsService/ListIDs", "ListProductIDsRequest", "UUIDArrayResponse"},
    {"/morlan.WsProductsService/List", "ListProductsRequest", "ListProductsResponse"},
    {"/morlan.WsProductsService/Get", "GetProductRequest", "ProductResponse"},
    {"/morlan.WsProductsService/GetBatch", "GetProductBatchRequest", "GetProductBatchResponse"},
    {"/morlan.WsProductsService/Create", "CreateProductRequest", "CreateProductResponse"},
    {"/morlan.WsProductsService/CreateCSV", "CreateProductCSVRequest", "ProductBatchResponse"},
    {"/morlan.WsProductsService/Update", "UpdateProductRequest", "MessageResponse"},
    {"/morlan.WsProductsService/UpdateUnits", "UpdateProductUnitsRequest", "MessageResponse"},
    {"/morlan.WsProductsService/SetActive", "SetActiveProductRequest", "MessageResponse"},
    {"/morlan.WsProductsService/SetActiveBatch", "SetActiveBatchProductRequest", "ProductBatchResponse"},
    {"/morlan.WsProductsService/Delete", "DeleteProductRequest", "MessageResponse"},
    {"/morlan.WsProductsService/DeleteBatch", "UUIDArrayRequest", "ProductBatchResponse"},
    {"/morlan.WsProductsService/CreateAnalog", "CreateProductAnalogRequest", "ProductAnalogResponse"},
    {"/morlan.WsProductsService/ListAnalogs", "ListProductAnalogsRequest", "ListProductAnalogsResponse"},
    {"/morlan.WsProductsService/DeleteAnalog", "DeleteProductAnalogRequest", "MessageResponse"},
    // WsReportsService (ws_reports.proto)
    {"/morlan.WsReportsService/GetSupplyFulfillment", "ReportSupplyFulfillmentRequest", "SupplyFulfillmentResponse"},
    {"/morlan.WsReportsService/GetOverSupply", "ReportOverSupplyRequest", "SupplyFulfillmentResponse"},
    {"/morlan.WsReportsService/GetSupplyStatement", "ReportSupplyStatementRequest", "SupplyStatementResponse"},
    {"/morlan.WsReportsService/GetMultiStockBalance", "ReportMultiStockBalanceRequest", "ReportMultiStockBalanceResponse"},
    {"/morlan.WsReportsService/GetOrgBalance", "ReportOrgBalanceRequest", "ReportStockBalanceResponse"},
    {"/morlan.WsReportsService/GetTurnover", "ReportTurnoverRequest", "TurnoverResponse"},
    {"/morlan.WsReportsService/GetProductCard", "ReportProductCardRequest", "ProductCardResponse"},
    {"/morlan.WsReportsService/GetProductMovements", "ReportProductMovementsRequest", "ProductCardResponse"},
    {"/morlan.WsReportsService/GetStockTransfers", "ReportStockTransfersRequest", "StockTransfersResponse"},
    {"/morlan.WsReportsService/GetIncoming", "ReportIncomingRequest", "StockTransfersResponse"},
    {"/morlan.WsReportsService/GetOutgoing", "ReportOutgoingRequest", "StockTransfersResponse"},
    {"/morlan.WsReportsService/GetSettlementByProvider", "ReportSettlementProviderRequest", "SettlementResponse"},
    {"/morlan.WsReportsService/GetSettlementByTarget", "ReportSettlementTargetRequest", "SettlementResponse"},
    {"/morlan.WsReportsService/GetSettlementSummary", "ReportSettlementSummaryRequest", "SettlementResponse"},
    {"/morlan.WsReportsService/GetOrganizationDebts", "ReportOrganizationDebtsRequest", "OrganizationDebtsResponse"},
    {"/morlan.WsReportsService/GetInventoryReport", "ReportInventoryRequest", "InventoryReportResponse"},
    {"/morlan.WsReportsService/GetStornoReport", "ReportStornoRequest", "StornoReportResponse"},
    {"/morlan.WsReportsService/GetUserActivity", "ReportUserActivityRequest", "UserActivityResponse"},
    {"/morlan.WsReportsService/GetAbcAnalysis", "ReportAbcAnalysisRequest", "AbcAnalysisResponse"},
    // WsStocksService (ws_stocks.proto)
    {"/morlan.WsStocksService/ListTopLevelStocks", "ListTopLevelStocksRequest", "ListStocksArrayResponse"},
    {"/morlan.WsStocksService/ListNextLevelStocks", "ListNextLevelStocksRequest", "ListStocksArrayResponse"},
    {"/morlan.WsStocksService/ListProductsPaginated", "ListStockProductsRequest", "ListStockProductsResponse"},
    {"/morlan.WsStocksService/ListStockSubtree", "ListStockSubtreeRequest", "ListStocksArrayResponse"},
    {"/morlan.WsStocksService/CreateStock", "CreateStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/UpdateStock", "UpdateStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/MoveStock", "MoveStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/DeleteStock", "DeleteStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/BlockStock", "BlockStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/UnblockStock", "UnblockStockRequest", "MessageResponse"},
    {"/morlan.WsStocksService/CreateJournalEntry", "CreateJournalEntryRequest", "MessageResponse"},
    {"/morlan.WsStocksService/MoveProduct", "MoveProductRequest", "MoveProductResponse"},
    {"/morlan.WsStocksService/InventoryStock", "InventoryStockRequest", "InventoryStockResponse"},
    {"/morlan.WsStocksService/StornoJournalEntry", "StornoJournalEntryRequest", "StockJournalResponse"},
    {"/morlan.WsStocksService/ListJournal", "ListJournalRequest", "ListJournalResponse"},
    {"/morlan.WsStocksService/ListJournalFull", "ListJournalFullRequest", "ListJournalFullResponse"},
    {"/morlan.WsStocksService/GetStockBalances", "GetStockBalancesRequest", "BalanceEntriesResponse"},
    {"/morlan.WsStocksService/AddProductCSV", "StockCSVRequest", "InventoryStockResponse"},
    {"/morlan.WsStocksService/InventoryCSV", "StockCSVRequest", "InventoryStockResponse"},
    {"/morlan.WsStocksService/ListJournalIDs", "ListJournalIDsRequest", "UUIDArrayResponse"},
    {"/morlan.WsStocksService/DeleteJournalEntry", "DeleteJournalEntryRequest", "MessageResponse"},
    {"/morlan.WsStocksService/DeleteJournalBatch", "UUIDArrayRequest", "JournalBatchResponse"},
    // WsSupplyPlansService (ws_supply_plans.proto)
    {"/morlan.WsSupplyPlansService/ListPaginated", "ListSupplyPlansPaginatedRequest", "ListSupplyPlansPaginatedResponse"},
    {"/morlan.WsSupplyPlansService/Create", "CreateSupplyPlanRequest", "MessageResponse"},
    {"/morlan.WsSupplyPlansService/CreateCSV", "CreateSupplyPlanCSVRequest", "SupplyPlanBatchResponse"},
    {"/morlan.WsSupplyPlansService/Update", "UpdateSupplyPlanRequest", "MessageResponse"},
    {"/morlan.WsSupplyPlansService/DeleteBatch", "UUIDArrayRequest", "SupplyPlanBatchResponse"},
    {"/morlan.WsSupplyPlansService/CreateSubstitution", "CreateSubstitutionRequest", "SubstitutionResponse"},
    {"/morlan.WsSupplyPlansService/ListSubstitutions", "ListSubstitutionsPaginatedRequest", "ListSubstitutionsPaginatedResponse"},
    {"/morlan.WsSupplyPlansService/CancelSubstitution", "CancelSubstitutionRequest", "SubstitutionResponse"},
    // WsUnitsService (ws_units.proto)
    {"/morlan.WsUnitsService/List", "ListWsUnitsRequest", "ListWsUnitsResponse"},
    {"/morlan.WsUnitsService/ListID", "ListWsUnitIDRequest", "ListWsUnitIDResponse"},
    {"/morlan.WsUnitsService/GetBatch", "GetWsUnitBatchRequest", "GetWsUnitBatchResponse"},
    {"/morlan.WsUnitsService/Create", "CreateWsUnitRequest", "MessageResponse"},
    {"/morlan.WsUnitsService/CreateJSON", "CreateWsUnitJSONRequest", "MessageResponse"},
    {"/morlan.WsUnitsService/Update", "UpdateWsUnitRequest", "MessageResponse"},
    {"/morlan.WsUnitsService/Delete", "DeleteWsUnitRequest", "MessageResponse"},
    {"/morlan.WsUnitsService/DeleteBatch", "DeleteWsUnitBatchRequest", "DeleteWsUnitBatchResponse"},
};

// Short names without the package, which the test adds. Giving one of these messages its first
// field, or creating another top-level message without fields, fails the comparison until this
// table and the count of 20 in the test are changed.
const char* const kMessagesWithoutFields[] = {
    "BlockSelfRequest",        "DeleteAvatarRequest",     "DisconnectRequest",
    "GetAclInfoRequest",       "GetAclWsInfoRequest",     "GetCurrentBundleRequest",
    "GetCurrentUserRequest",   "HealthRequest",           "ListAllIDsRequest",
    "ListINNsRequest",         "ListJournalIDsRequest",   "ListProductIDsRequest",
    "ListTopLevelStocksRequest", "ListUnitIDRequest",     "ListWsUnitIDRequest",
    "LogoutRequest",           "LogoutWsRequest",         "MarkAllNotificationsReadRequest",
    "ReportSettlementSummaryRequest", "ValidAccessTokenRequest",
};

// The unit-set id lists, written packed.
const char* const kPackedFields[] = {
    "morlan.ListUnitIDResponse.ids",   "morlan.GetUnitBatchRequest.ids",   "morlan.DeleteUnitBatchRequest.ids",
    "morlan.ListWsUnitIDResponse.ids", "morlan.GetWsUnitBatchRequest.ids", "morlan.DeleteWsUnitBatchRequest.ids",
};

// Maps whose entry order matters, declared as repeated entry messages
// (key 1, value 2): wire-identical to a map, but the order is kept.
const char* const kOrderedMaps[] = {
    "morlan.UnitData.additional",
    "morlan.Broadcast.title",
    "morlan.Broadcast.body",
    "morlan.BroadcastTemplate.title",
    "morlan.BroadcastTemplate.body",
    "morlan.CreateBroadcastRequest.title",
    "morlan.CreateBroadcastRequest.body",
    "morlan.CreateBroadcastTemplateRequest.title",
    "morlan.CreateBroadcastTemplateRequest.body",
    "morlan.UpdateBroadcastTemplateRequest.title",
    "morlan.UpdateBroadcastTemplateRequest.body",
};

// Reaches each file through its anchor message and not by name, so no lookup can fail and no null
// enters the list. The descriptors belong to protobuf's generated pool, which keeps them until the
// program ends; callers must not delete them.
std::vector<const FileDescriptor*> schemaFiles()
{
    std::vector<const FileDescriptor*> files;
    for (const auto& f : kFiles)
        files.push_back(f.anchor()->file());
    return files;
}

// Every top-level message of the schema and its nested types.
void collect(const Descriptor* d, std::vector<const Descriptor*>& out)
{
    // The message goes in before its nested types, so a parent precedes its children at every
    // depth. The recursion ends at messages whose nested_type_count() is 0. BroadcastTemplate, for
    // example, is followed by its nested TitleEntry and BodyEntry.
    out.push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i)
        collect(d->nested_type(i), out);
}

// The loops over message_type() in the other tests stop at the top level; this one also reaches
// nested types, so the list is longer than the 421 top-level messages. FieldKinds needs that to
// check the fields of the entry types. The types generated for real maps are in the list too, and
// that test skips them.
std::vector<const Descriptor*> allMessageTypes()
{
    std::vector<const Descriptor*> all;
    for (const auto* f : schemaFiles()) {
        for (int i = 0; i < f->message_type_count(); ++i)
            collect(f->message_type(i), all);
    }
    return all;
}

} // namespace

// Compares the descriptor pool with kFiles row by row, then with fixed totals. The totals state
// the table a second time: raising one row's message count together with its .proto still fails
// until 421 is raised as well.
TEST(SchemaCensus, FilesServicesAndMessageCounts)
{
    // Checks the table itself and not the schema, so a dropped row is named as the cause at once,
    // before the totals at the end go wrong. std::size() is unsigned, hence 21u.
    ASSERT_EQ(std::size(kFiles), 21u);
    int messages = 0;
    int services = 0;
    // Lives outside the loop, so names are compared across all files and not just within one: the
    // files share the package morlan and with it one namespace.
    std::set<std::string> messageNames;
    for (const auto& expected : kFiles) {
        // Adds the file name to every failure message in this pass of the loop, since most checks
        // below do not print it themselves.
        SCOPED_TRACE(expected.name);
        // Looks the file up by the name protoc recorded, which is its path relative to the import
        // directory: a schema compiled as api/auth.proto would not be found as auth.proto and
        // would give null. The assertion then stops the test, because the lines after it
        // dereference the pointer.
        const FileDescriptor* f = DescriptorPool::generated_pool()->FindFileByName(expected.name);
        ASSERT_NE(f, nullptr);
        // The pool holds one descriptor per file, so comparing addresses is enough. This catches a
        // row whose anchor is taken from another file, for example common.proto with a message of
        // auth.proto, which would make schemaFiles() list one file twice and leave the other out.
        EXPECT_EQ(f, expected.anchor()->file());
        EXPECT_EQ(f->package(), "morlan");
        EXPECT_EQ(f->syntax(), FileDescriptor::SYNTAX_PROTO3);
        // Covers enums at file level only; FieldKinds refuses those nested in messages, and enum
        // fields as well.
        EXPECT_EQ(f->enum_type_count(), 0);
        EXPECT_EQ(f->extension_count(), 0);
        EXPECT_EQ(f->message_type_count(), expected.messages);
        // Adds up what the schema holds and not what the table says, so the total remains a check
        // of its own: after the first four files it is 17 + 30 + 2 + 6 = 55 if the rows match.
        messages += f->message_type_count();
        // insert() tells in second whether the name was new, so a full name that is already in the
        // set gives false and is printed.
        for (int i = 0; i < f->message_type_count(); ++i)
            EXPECT_TRUE(messageNames.insert(f->message_type(i)->full_name()).second) << f->message_type(i)->full_name();
        if (expected.service) {
            // An assertion, because service(0) in the next line is valid only if the file has a
            // service.
            ASSERT_EQ(f->service_count(), 1);
            EXPECT_EQ(f->service(0)->full_name(), std::string("morlan.") + expected.service);
            ++services;
        } else {
            EXPECT_EQ(f->service_count(), 0);
        }
    }
    // Adding or removing a top-level message changes this number and the row of its file; a nested
    // entry type changes neither.
    EXPECT_EQ(messages, 421);
    EXPECT_EQ(services, 20);
}

// Checks the table, groups it by service, then walks the services of the schema and compares them
// method by method. Both sides must agree in count and position, so a call that is added, removed,
// renamed, moved or given other types fails here.
TEST(SchemaCensus, EveryRpcPathWithItsTypes)
{
    // The rows of the 20 services together, for example 11 for AuthService, 20 for BillingService
    // and 1 for CheckService. A new call needs a row and a higher number both here and at the end
    // of the test.
    ASSERT_EQ(std::size(kRpcs), 260u);
    // Expected methods per service, in order.
    std::map<std::string, std::vector<const Rpc*>> byService;
    std::set<std::string> paths;
    for (const auto& rpc : kRpcs) {
        std::string path = rpc.path;
        // A repeated row would otherwise show only as a wrong method count of its service; here
        // the path itself is printed.
        EXPECT_TRUE(paths.insert(path).second) << "duplicate " << path;
        // With position 0, rfind() can match only at the start, so this is a prefix test. The next
        // line relies on it, since it skips one leading slash and expects the package before the
        // service.
        ASSERT_EQ(path.rfind("/morlan.", 0), 0u) << path;
        // Cuts out the text between the two slashes. In /morlan.AuthService/Login the second slash
        // is at index 19, so substr(1, 18) gives morlan.AuthService, the form that the service's
        // full_name() has. push_back() keeps the rows of a service in table order, and the stored
        // pointers stay valid because kRpcs is a constant array.
        byService[path.substr(1, path.find('/', 1) - 1)].push_back(&rpc);
    }
    // A service name misspelt in one row would open a group of its own and make this 21.
    ASSERT_EQ(byService.size(), 20u);

    int methods = 0;
    // Services are looked up by name, so the order of the groups in the table is free:
    // VesperService stands before UnitsService there, although kFiles has the files the other way
    // round. A file without a service adds nothing.
    for (const auto* f : schemaFiles()) {
        for (int s = 0; s < f->service_count(); ++s) {
            const auto* service = f->service(s);
            SCOPED_TRACE(service->full_name());
            // find() and not operator[], which would insert an empty group for an unlisted
            // service, so that the failure would look like a wrong count and not like a missing
            // service.
            auto it = byService.find(service->full_name());
            ASSERT_NE(it, byService.end());
            // Must hold before the loop, which uses the schema's method index on the table's
            // vector: with more methods than rows it would read past the end.
            ASSERT_EQ(service->method_count(), static_cast<int>(it->second.size()));
            for (int m = 0; m < service->method_count(); ++m) {
                const auto* method = service->method(m);
                // Pairs by position, so the declaration order in the .proto is part of the check:
                // in AuthService index 0 must be Login, index 1 Register and index 2 RefreshToken.
                // Two methods swapped in the schema fail even if nothing else changes. A new row
                // therefore goes where the schema declares the method, not simply at the end of
                // its group.
                const Rpc& expected = *it->second[static_cast<size_t>(m)];
                EXPECT_EQ("/" + service->full_name() + "/" + method->name(), expected.path);
                // Compared by full name, so a message with the same short name in another package
                // would not pass.
                EXPECT_EQ(method->input_type()->full_name(), std::string("morlan.") + expected.request)
                    << expected.path;
                EXPECT_EQ(method->output_type()->full_name(), std::string("morlan.") + expected.response)
                    << expected.path;
                // Every call is unary, with one request and one response; a stream keyword on
                // either side of the .proto declaration fails here.
                EXPECT_FALSE(method->client_streaming()) << expected.path;
                EXPECT_FALSE(method->server_streaming()) << expected.path;
                ++methods;
            }
        }
    }
    // The loop visits only services that the schema has, so it cannot notice an expected one that
    // is absent. Without CheckService and its single method the other services would still match,
    // but the sum would be 259.
    EXPECT_EQ(methods, 260);
}

// Builds the expected and the actual set of empty messages and compares them whole, so it also
// notices a message that loses its last field.
TEST(SchemaCensus, TwentyMessagesWithoutFields)
{
    std::set<std::string> expected;
    // The prefix turns the short names into the full_name() form that is collected below.
    for (const char* name : kMessagesWithoutFields)
        expected.insert(std::string("morlan.") + name);
    // A set drops duplicates, so this asks for 20 distinct names: with one of the 20 entries
    // written twice the size would be 19 and the test would stop.
    ASSERT_EQ(expected.size(), 20u);

    std::set<std::string> empty;
    for (const auto* f : schemaFiles()) {
        for (int i = 0; i < f->message_type_count(); ++i) {
            // field_count() counts declared fields of any kind, so a message with a single
            // optional, repeated or map field is not empty.
            if (f->message_type(i)->field_count() == 0)
                empty.insert(f->message_type(i)->full_name());
        }
    }
    // The sets are sorted by name, so neither the order of the files nor that of the table
    // matters, and a name present on one side only fails.
    EXPECT_EQ(empty, expected);
}

// Walks every message, nested ones included, and puts each field into one of three kinds with its
// own rules: real maps are only recorded, repeated fields are looked at for packing and ordered
// entries, and singular fields must have presence. The names recorded on the way are compared with
// the tables at the end.
TEST(SchemaCensus, FieldKinds)
{
    std::set<std::string> packed(std::begin(kPackedFields), std::end(kPackedFields));
    std::set<std::string> ordered(std::begin(kOrderedMaps), std::end(kOrderedMaps));
    // Filled during the walk with what the schema has and compared as whole sets after it, so a
    // listed field that the schema lacks is noticed as well as an unlisted one that it has.
    std::set<std::string> seenPacked, seenOrdered, maps;

    for (const Descriptor* d : allMessageTypes()) {
        // protoc generates such a type for each map<> field. Its key and value are not written in
        // the .proto, so the rules for declared fields are not applied to them. The entry types of
        // ordered maps do not carry this option and are checked like any other message, so their
        // key and value need explicit presence too.
        if (d->options().map_entry())
            continue;
        // protoc wraps each proto3 optional scalar in a synthetic oneof. oneof_decl_count() would
        // count those and fail on messages with such a field; the real count covers only the
        // oneofs written in the .proto.
        EXPECT_EQ(d->real_oneof_decl_count(), 0) << d->full_name();
        EXPECT_EQ(d->enum_type_count(), 0) << d->full_name();
        // Starts anew for each message. Field numbers begin at 1, so 0 lets the first field pass.
        // Gaps are allowed and only the direction counts: 1, 2, 5 passes, while 1, 3, 2 fails at
        // the last field, as 2 is not greater than 3.
        int lastNumber = 0;
        for (int i = 0; i < d->field_count(); ++i) {
            const FieldDescriptor* fd = d->field(i);
            const std::string name = fd->full_name();
            EXPECT_GT(fd->number(), lastNumber) << name << ": fields are declared in number order";
            lastNumber = fd->number();
            // This and the next three checks stand before the branches below, so they hold for
            // repeated fields as well as singular ones. For a map field the type seen here is that
            // of its entry message, not that of its values.
            EXPECT_NE(fd->cpp_type(), FieldDescriptor::CPPTYPE_FLOAT) << name;
            EXPECT_NE(fd->cpp_type(), FieldDescriptor::CPPTYPE_DOUBLE) << name;
            EXPECT_NE(fd->cpp_type(), FieldDescriptor::CPPTYPE_ENUM) << name;
            // Asks for the declared type and not for the C++ type, which fixed64 shares with
            // uint64; only uint64 itself is refused.
            EXPECT_NE(fd->type(), FieldDescriptor::TYPE_UINT64) << name;

            // Must come before is_repeated(): to the descriptor a map is also a repeated field of
            // a nested entry type, so it would pass the tests below and be recorded as an ordered
            // map.
            if (fd->is_map()) {
                maps.insert(name);
                continue;
            }
            if (fd->is_repeated()) {
                // proto3 packs repeated numeric fields unless the .proto says otherwise, while
                // strings and messages cannot be packed. A new repeated integer field in any
                // message therefore has to be entered in kPackedFields or declared unpacked.
                if (fd->is_packed())
                    seenPacked.insert(name);
                // Tells an ordered map from an ordinary list by where the element type is
                // declared. A top-level message has no containing type, so a repeated field of one
                // is not recorded. The C++ type is tested first because message_type() is null for
                // scalar fields.
                if (fd->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE
                    && fd->message_type()->containing_type() == d) {
                    // A nested entry type that is not a map entry: an ordered map.
                    seenOrdered.insert(name);
                    const Descriptor* entry = fd->message_type();
                    // Builds the name that protoc gives the entry type of a real map: title
                    // becomes T + itle + Entry, so TitleEntry, and additional becomes
                    // AdditionalEntry. Only the first letter is raised, which fits names of a
                    // single word, as those in kOrderedMaps are.
                    EXPECT_EQ(entry->name(), std::string(1, static_cast<char>(std::toupper(fd->name()[0])))
                                                 + fd->name().substr(1) + "Entry")
                        << name;
                    // An assertion, because field(0) and field(1) are read below and both must
                    // exist.
                    ASSERT_EQ(entry->field_count(), 2) << name;
                    EXPECT_EQ(entry->field(0)->name(), "key");
                    // On the wire a map entry is a message with the key as field 1 and the value
                    // as field 2. With other numbers the entries would no longer match a map<> on
                    // the other side, although everything would still compile.
                    EXPECT_EQ(entry->field(0)->number(), 1);
                    EXPECT_EQ(entry->field(0)->type(), FieldDescriptor::TYPE_STRING);
                    // Only the name and number of the value are fixed here, not its type. The
                    // general rules above still apply to it when the walk reaches the entry type
                    // itself.
                    EXPECT_EQ(entry->field(1)->name(), "value");
                    EXPECT_EQ(entry->field(1)->number(), 2);
                }
                // A repeated field has no presence, as an empty list cannot be told from an unset
                // one, so it must not reach the check below.
                continue;
            }
            // Singular: presence is known for every field, message or scalar.
            EXPECT_TRUE(fd->has_presence()) << name << " needs explicit presence";
        }
    }
    // Equality means that the six listed id lists and no other fields are packed: one that became
    // unpacked is missing from seenPacked, and a newly packed one is extra.
    EXPECT_EQ(seenPacked, packed);
    EXPECT_EQ(seenOrdered, ordered);
    // Names the one real map in the schema. Where the order of the entries matters, a field
    // belongs in kOrderedMaps as repeated entries, because protobuf does not keep the order of a
    // map.
    EXPECT_EQ(maps, std::set<std::string>{"morlan.HealthResponse.checks"});
}

TEST(SchemaCensus, KeywordNamedFieldGetsTrailingUnderscore)
{
    // "template" is a C++ keyword: protoc names its accessors template_().
    morlan::BroadcastTemplateResponse reply;
    // A new message has no submessage set, and asking for its presence does not create one.
    EXPECT_FALSE(reply.has_template_());
    // The mutable accessor creates the submessage on first use and marks it present. That alone,
    // not the name set on it, turns the next check true.
    reply.mutable_template_()->set_name("welcome");
    EXPECT_TRUE(reply.has_template_());
    EXPECT_EQ(reply.template_().name(), "welcome");
    // The underscore exists only in the C++ accessors. The descriptor keeps the name written in
    // the .proto, so a lookup by name through reflection must use it without the underscore.
    EXPECT_EQ(morlan::BroadcastTemplateResponse::descriptor()->field(0)->name(), "template");
}
