/*
 * Holds one hand-written list of which retry policy each API operation runs under, and answers
 * lookups by operation name. The list is built once, on first use, and shared by reference. A hash
 * keyed by operation name is derived from it, also once, so the list stays the single source of
 * policies. A lookup goes from name to hash to policy, and a name without a row gives an empty
 * optional instead of a default policy. Both containers are const after construction, so no setup
 * call is needed. Independently of them, a policy can be turned into a short text name.
 */
#include "data/client/refreshing_api_client_policy_table.h"

namespace {

using P = RetryPolicy;

// Builds a fresh list on each call. rows() is the one caller here and keeps the result, so the
// cost of creating well over two hundred rows is paid once. The anonymous namespace makes the
// function local to this source file, so other code reaches the data through the class. The texts
// come from QStringLiteral, whose character data is part of the binary, so copying a row into the
// list does not copy its characters. As a free function it has to write Row with the class name in
// front.
QList<RefreshingApiClientPolicyTable::Row> buildRows()
{
    // Each entry fills Row in declaration order: operation, rpc, policy. The first two are both
    // QString, so swapping them compiles and only shows as a failed lookup. The policy belongs to
    // the row and cannot be read off the service heading: deleteWsUnit is WsRetry among Retry
    // rows, addMemberByEmail is WsRetry and disconnect is Retry among AuthRetry rows, and logout
    // is AuthRetry beside Forward rows. An rpc may repeat, as WsProductsService.SetActive does for
    // activateProduct and deactivateProduct, but an operation must not, because it becomes the
    // lookup key.
    return {
        // AuthService
        {QStringLiteral("login"), QStringLiteral("AuthService.Login"), P::Forward},
        {QStringLiteral("register"), QStringLiteral("AuthService.Register"), P::Forward},
        {QStringLiteral("refreshToken"), QStringLiteral("AuthService.RefreshToken"), P::Forward},
        {QStringLiteral("verifyEmail"), QStringLiteral("AuthService.VerifyEmail"), P::Forward},
        {QStringLiteral("resendVerificationEmail"), QStringLiteral("AuthService.ResendVerificationEmail"), P::Forward},
        {QStringLiteral("requestPasswordReset"), QStringLiteral("AuthService.RequestPasswordReset"), P::Forward},
        {QStringLiteral("logout"), QStringLiteral("AuthService.Logout"), P::AuthRetry},
        {QStringLiteral("logoutWs"), QStringLiteral("AuthService.LogoutWs"), P::AuthRetry},
        {QStringLiteral("validAccessToken"), QStringLiteral("AuthService.ValidAccessToken"), P::AuthRetry},
        {QStringLiteral("oauthStart"), QStringLiteral("AuthService.OAuthStart"), P::Forward},
        {QStringLiteral("oauthComplete"), QStringLiteral("AuthService.OAuthComplete"), P::Forward},
        // InfoService
        {QStringLiteral("getAclInfo"), QStringLiteral("InfoService.GetAclInfo"), P::Forward},
        {QStringLiteral("getAclWsInfo"), QStringLiteral("InfoService.GetAclWsInfo"), P::Forward},
        // CheckService
        {QStringLiteral("health"), QStringLiteral("CheckService.Health"), P::Forward},
        // LegalService
        {QStringLiteral("getCurrentLegalBundle"), QStringLiteral("LegalService.GetCurrentBundle"), P::Forward},
        // UserService
        {QStringLiteral("getCurrentUser"), QStringLiteral("UserService.GetCurrentUser"), P::AuthRetry},
        {QStringLiteral("updateName"), QStringLiteral("UserService.UpdateName"), P::AuthRetry},
        {QStringLiteral("changePassword"), QStringLiteral("UserService.ChangePassword"), P::AuthRetry},
        {QStringLiteral("blockSelf"), QStringLiteral("UserService.BlockSelf"), P::AuthRetry},
        {QStringLiteral("uploadAvatar"), QStringLiteral("UserService.UploadAvatar"), P::AuthRetry},
        {QStringLiteral("deleteAvatar"), QStringLiteral("UserService.DeleteAvatar"), P::AuthRetry},
        {QStringLiteral("downloadAvatar"), QStringLiteral("UserService.DownloadAvatar"), P::AuthRetry},
        // OrgsService
        {QStringLiteral("listOrgs"), QStringLiteral("OrgsService.List"), P::AuthRetry},
        {QStringLiteral("listINNs"), QStringLiteral("OrgsService.ListINNs"), P::AuthRetry},
        {QStringLiteral("searchOrgs"), QStringLiteral("OrgsService.Search"), P::AuthRetry},
        {QStringLiteral("getOrg"), QStringLiteral("OrgsService.Get"), P::AuthRetry},
        {QStringLiteral("createOrg"), QStringLiteral("OrgsService.Create"), P::AuthRetry},
        {QStringLiteral("updateOrg"), QStringLiteral("OrgsService.Update"), P::AuthRetry},
        {QStringLiteral("deleteOrg"), QStringLiteral("OrgsService.Delete"), P::AuthRetry},
        {QStringLiteral("deleteOrgBatch"), QStringLiteral("OrgsService.DeleteBatch"), P::AuthRetry},
        {QStringLiteral("fetchCreate"), QStringLiteral("OrgsService.FetchCreate"), P::AuthRetry},
        {QStringLiteral("fetchUpdate"), QStringLiteral("OrgsService.FetchUpdate"), P::AuthRetry},
        {QStringLiteral("fetchUpdateBatch"), QStringLiteral("OrgsService.FetchUpdateBatch"), P::AuthRetry},
        {QStringLiteral("listBranches"), QStringLiteral("OrgsService.ListBranches"), P::AuthRetry},
        {QStringLiteral("createBranch"), QStringLiteral("OrgsService.CreateBranch"), P::AuthRetry},
        {QStringLiteral("updateBranch"), QStringLiteral("OrgsService.UpdateBranch"), P::AuthRetry},
        {QStringLiteral("deleteBranch"), QStringLiteral("OrgsService.DeleteBranch"), P::AuthRetry},
        {QStringLiteral("listBankAccounts"), QStringLiteral("OrgsService.ListBankAccounts"), P::AuthRetry},
        {QStringLiteral("createBankAccount"), QStringLiteral("OrgsService.CreateBankAccount"), P::AuthRetry},
        {QStringLiteral("updateBankAccount"), QStringLiteral("OrgsService.UpdateBankAccount"), P::AuthRetry},
        {QStringLiteral("deleteBankAccount"), QStringLiteral("OrgsService.DeleteBankAccount"), P::AuthRetry},
        {QStringLiteral("getPhones"), QStringLiteral("OrgsService.GetPhones"), P::AuthRetry},
        {QStringLiteral("createPhone"), QStringLiteral("OrgsService.CreatePhone"), P::AuthRetry},
        {QStringLiteral("updatePhone"), QStringLiteral("OrgsService.UpdatePhone"), P::AuthRetry},
        {QStringLiteral("deletePhone"), QStringLiteral("OrgsService.DeletePhone"), P::AuthRetry},
        {QStringLiteral("getEmails"), QStringLiteral("OrgsService.GetEmails"), P::AuthRetry},
        {QStringLiteral("createEmail"), QStringLiteral("OrgsService.CreateEmail"), P::AuthRetry},
        {QStringLiteral("updateEmail"), QStringLiteral("OrgsService.UpdateEmail"), P::AuthRetry},
        {QStringLiteral("deleteEmail"), QStringLiteral("OrgsService.DeleteEmail"), P::AuthRetry},
        // RootService
        {QStringLiteral("listUsers"), QStringLiteral("RootService.ListUsers"), P::AuthRetry},
        {QStringLiteral("listUserIds"), QStringLiteral("RootService.ListUserIds"), P::AuthRetry},
        {QStringLiteral("getUser"), QStringLiteral("RootService.GetUser"), P::AuthRetry},
        {QStringLiteral("createUser"), QStringLiteral("RootService.CreateUser"), P::AuthRetry},
        {QStringLiteral("updateUser"), QStringLiteral("RootService.UpdateUser"), P::AuthRetry},
        {QStringLiteral("blockUser"), QStringLiteral("RootService.BlockUser"), P::AuthRetry},
        {QStringLiteral("unblockUser"), QStringLiteral("RootService.UnblockUser"), P::AuthRetry},
        {QStringLiteral("deleteUser"), QStringLiteral("RootService.DeleteUser"), P::AuthRetry},
        {QStringLiteral("blockUsersArray"), QStringLiteral("RootService.BlockUsersArray"), P::AuthRetry},
        {QStringLiteral("unblockUsersArray"), QStringLiteral("RootService.UnblockUsersArray"), P::AuthRetry},
        {QStringLiteral("deleteUsersArray"), QStringLiteral("RootService.DeleteUsersArray"), P::AuthRetry},
        {QStringLiteral("changePasswordAdmin"), QStringLiteral("RootService.ChangePasswordAdmin"), P::AuthRetry},
        {QStringLiteral("uploadUserAvatar"), QStringLiteral("RootService.UploadUserAvatar"), P::AuthRetry},
        {QStringLiteral("deleteUserAvatar"), QStringLiteral("RootService.DeleteUserAvatar"), P::AuthRetry},
        // WsOrgsService
        {QStringLiteral("listWsOrgs"), QStringLiteral("WsOrgsService.List"), P::Retry},
        {QStringLiteral("getWsOrg"), QStringLiteral("WsOrgsService.Get"), P::Retry},
        {QStringLiteral("copyGlobalOrg"), QStringLiteral("WsOrgsService.CopyGlobal"), P::Retry},
        {QStringLiteral("updateWsOrg"), QStringLiteral("WsOrgsService.Update"), P::Retry},
        {QStringLiteral("deleteWsOrg"), QStringLiteral("WsOrgsService.Delete"), P::Retry},
        {QStringLiteral("deleteWsOrgBatch"), QStringLiteral("WsOrgsService.DeleteBatch"), P::Retry},
        {QStringLiteral("listWsBranches"), QStringLiteral("WsOrgsService.ListBranches"), P::Retry},
        {QStringLiteral("createWsBranch"), QStringLiteral("WsOrgsService.CreateBranch"), P::Retry},
        {QStringLiteral("updateWsBranch"), QStringLiteral("WsOrgsService.UpdateBranch"), P::Retry},
        {QStringLiteral("deleteWsBranch"), QStringLiteral("WsOrgsService.DeleteBranch"), P::Retry},
        {QStringLiteral("listWsBankAccounts"), QStringLiteral("WsOrgsService.ListBankAccounts"), P::Retry},
        {QStringLiteral("createWsBankAccount"), QStringLiteral("WsOrgsService.CreateBankAccount"), P::Retry},
        {QStringLiteral("updateWsBankAccount"), QStringLiteral("WsOrgsService.UpdateBankAccount"), P::Retry},
        {QStringLiteral("deleteWsBankAccount"), QStringLiteral("WsOrgsService.DeleteBankAccount"), P::Retry},
        {QStringLiteral("getWsPhones"), QStringLiteral("WsOrgsService.GetPhones"), P::Retry},
        {QStringLiteral("createWsPhone"), QStringLiteral("WsOrgsService.CreatePhone"), P::Retry},
        {QStringLiteral("updateWsPhone"), QStringLiteral("WsOrgsService.UpdatePhone"), P::Retry},
        {QStringLiteral("deleteWsPhone"), QStringLiteral("WsOrgsService.DeletePhone"), P::Retry},
        {QStringLiteral("getWsEmails"), QStringLiteral("WsOrgsService.GetEmails"), P::Retry},
        {QStringLiteral("createWsEmail"), QStringLiteral("WsOrgsService.CreateEmail"), P::Retry},
        {QStringLiteral("updateWsEmail"), QStringLiteral("WsOrgsService.UpdateEmail"), P::Retry},
        {QStringLiteral("deleteWsEmail"), QStringLiteral("WsOrgsService.DeleteEmail"), P::Retry},
        // UnitsService
        {QStringLiteral("listUnits"), QStringLiteral("UnitsService.List"), P::AuthRetry},
        {QStringLiteral("listUnitIDs"), QStringLiteral("UnitsService.ListID"), P::AuthRetry},
        {QStringLiteral("getUnitBatch"), QStringLiteral("UnitsService.GetBatch"), P::AuthRetry},
        {QStringLiteral("createUnit"), QStringLiteral("UnitsService.Create"), P::AuthRetry},
        {QStringLiteral("createUnitsJSON"), QStringLiteral("UnitsService.CreateJSON"), P::AuthRetry},
        {QStringLiteral("updateUnit"), QStringLiteral("UnitsService.Update"), P::AuthRetry},
        {QStringLiteral("deleteUnit"), QStringLiteral("UnitsService.Delete"), P::AuthRetry},
        {QStringLiteral("deleteUnitBatch"), QStringLiteral("UnitsService.DeleteBatch"), P::AuthRetry},
        // WsUnitsService
        {QStringLiteral("listWsUnits"), QStringLiteral("WsUnitsService.List"), P::Retry},
        {QStringLiteral("listWsUnitIDs"), QStringLiteral("WsUnitsService.ListID"), P::Retry},
        {QStringLiteral("getWsUnitBatch"), QStringLiteral("WsUnitsService.GetBatch"), P::Retry},
        {QStringLiteral("createWsUnit"), QStringLiteral("WsUnitsService.Create"), P::Retry},
        {QStringLiteral("createWsUnitJSON"), QStringLiteral("WsUnitsService.CreateJSON"), P::Retry},
        {QStringLiteral("updateWsUnit"), QStringLiteral("WsUnitsService.Update"), P::Retry},
        {QStringLiteral("deleteWsUnit"), QStringLiteral("WsUnitsService.Delete"), P::WsRetry},
        {QStringLiteral("deleteWsUnitBatch"), QStringLiteral("WsUnitsService.DeleteBatch"), P::Retry},
        // NotificationsService
        {QStringLiteral("listNotifications"), QStringLiteral("NotificationsService.ListNotifications"), P::AuthRetry},
        {QStringLiteral("getNotificationsUnreadCount"), QStringLiteral("NotificationsService.GetUnreadCount"), P::AuthRetry},
        {QStringLiteral("markNotificationRead"), QStringLiteral("NotificationsService.MarkNotificationRead"), P::AuthRetry},
        {QStringLiteral("markNotificationsReadBatch"), QStringLiteral("NotificationsService.MarkNotificationsReadBatch"), P::AuthRetry},
        {QStringLiteral("markAllNotificationsRead"), QStringLiteral("NotificationsService.MarkAllNotificationsRead"), P::AuthRetry},
        {QStringLiteral("registerPushDevice"), QStringLiteral("NotificationsService.RegisterPushDevice"), P::AuthRetry},
        {QStringLiteral("unregisterPushDevice"), QStringLiteral("NotificationsService.UnregisterPushDevice"), P::AuthRetry},
        {QStringLiteral("adminListNotifications"), QStringLiteral("NotificationsService.AdminListNotifications"), P::AuthRetry},
        {QStringLiteral("adminPurgeRecipientsBatch"), QStringLiteral("NotificationsService.AdminPurgeRecipientsBatch"), P::AuthRetry},
        {QStringLiteral("purgeIssueInboxBatch"), QStringLiteral("NotificationsService.PurgeIssueInboxBatch"), P::AuthRetry},
        {QStringLiteral("createBroadcast"), QStringLiteral("NotificationsService.CreateBroadcast"), P::AuthRetry},
        {QStringLiteral("listBroadcasts"), QStringLiteral("NotificationsService.ListBroadcasts"), P::AuthRetry},
        {QStringLiteral("cancelBroadcast"), QStringLiteral("NotificationsService.CancelBroadcast"), P::AuthRetry},
        {QStringLiteral("cancelBroadcastsBatch"), QStringLiteral("NotificationsService.CancelBroadcastsBatch"), P::AuthRetry},
        {QStringLiteral("deleteBroadcastsBatch"), QStringLiteral("NotificationsService.DeleteBroadcastsBatch"), P::AuthRetry},
        {QStringLiteral("listBroadcastRecipients"), QStringLiteral("NotificationsService.ListBroadcastRecipients"), P::AuthRetry},
        {QStringLiteral("purgeBroadcastRecipientsBatch"), QStringLiteral("NotificationsService.PurgeBroadcastRecipientsBatch"), P::AuthRetry},
        {QStringLiteral("getBroadcastReport"), QStringLiteral("NotificationsService.GetBroadcastReport"), P::AuthRetry},
        {QStringLiteral("createBroadcastTemplate"), QStringLiteral("NotificationsService.CreateBroadcastTemplate"), P::AuthRetry},
        {QStringLiteral("getBroadcastTemplate"), QStringLiteral("NotificationsService.GetBroadcastTemplate"), P::AuthRetry},
        {QStringLiteral("updateBroadcastTemplate"), QStringLiteral("NotificationsService.UpdateBroadcastTemplate"), P::AuthRetry},
        {QStringLiteral("listBroadcastTemplates"), QStringLiteral("NotificationsService.ListBroadcastTemplates"), P::AuthRetry},
        {QStringLiteral("deleteBroadcastTemplatesBatch"), QStringLiteral("NotificationsService.DeleteBroadcastTemplatesBatch"), P::AuthRetry},
        // DocumentsService
        {QStringLiteral("getDocument"), QStringLiteral("DocumentsService.Get"), P::Retry},
        {QStringLiteral("listDocumentsByEntity"), QStringLiteral("DocumentsService.ListByEntity"), P::Retry},
        {QStringLiteral("uploadDocument"), QStringLiteral("DocumentsService.Upload"), P::Retry},
        {QStringLiteral("downloadDocument"), QStringLiteral("DocumentsService.Download"), P::Retry},
        {QStringLiteral("updateDocumentFilename"), QStringLiteral("DocumentsService.UpdateFilename"), P::Retry},
        {QStringLiteral("deleteDocument"), QStringLiteral("DocumentsService.Delete"), P::Retry},
        {QStringLiteral("unlinkDocument"), QStringLiteral("DocumentsService.Unlink"), P::Retry},
        // IssuesService
        {QStringLiteral("createIssue"), QStringLiteral("IssuesService.CreateIssue"), P::AuthRetry},
        {QStringLiteral("listMyIssues"), QStringLiteral("IssuesService.ListMyIssues"), P::AuthRetry},
        {QStringLiteral("listIssues"), QStringLiteral("IssuesService.ListIssues"), P::AuthRetry},
        {QStringLiteral("getIssue"), QStringLiteral("IssuesService.GetIssue"), P::AuthRetry},
        {QStringLiteral("downloadIssueLog"), QStringLiteral("IssuesService.DownloadIssueLog"), P::AuthRetry},
        {QStringLiteral("downloadIssueFile"), QStringLiteral("IssuesService.DownloadIssueFile"), P::AuthRetry},
        {QStringLiteral("createIssueComment"), QStringLiteral("IssuesService.CreateIssueComment"), P::AuthRetry},
        {QStringLiteral("pollIssueComments"), QStringLiteral("IssuesService.PollIssueComments"), P::AuthRetry},
        {QStringLiteral("resolveIssue"), QStringLiteral("IssuesService.ResolveIssue"), P::AuthRetry},
        {QStringLiteral("resolveIssuesBatch"), QStringLiteral("IssuesService.ResolveIssuesBatch"), P::AuthRetry},
        {QStringLiteral("createIssueCommentsBatch"), QStringLiteral("IssuesService.CreateIssueCommentsBatch"), P::AuthRetry},
        {QStringLiteral("withdrawIssue"), QStringLiteral("IssuesService.WithdrawIssue"), P::AuthRetry},
        {QStringLiteral("deleteIssue"), QStringLiteral("IssuesService.DeleteIssue"), P::AuthRetry},
        {QStringLiteral("deleteIssuesBatch"), QStringLiteral("IssuesService.DeleteIssuesBatch"), P::AuthRetry},
        {QStringLiteral("deleteIssueResolution"), QStringLiteral("IssuesService.DeleteIssueResolution"), P::AuthRetry},
        {QStringLiteral("deleteIssueResolutionsBatch"), QStringLiteral("IssuesService.DeleteIssueResolutionsBatch"), P::AuthRetry},
        {QStringLiteral("deleteIssueComment"), QStringLiteral("IssuesService.DeleteIssueComment"), P::AuthRetry},
        // BillingService
        {QStringLiteral("listPlans"), QStringLiteral("BillingService.ListPlans"), P::AuthRetry},
        {QStringLiteral("getPlan"), QStringLiteral("BillingService.GetPlan"), P::AuthRetry},
        {QStringLiteral("createPlan"), QStringLiteral("BillingService.CreatePlan"), P::AuthRetry},
        {QStringLiteral("updatePlan"), QStringLiteral("BillingService.UpdatePlan"), P::AuthRetry},
        {QStringLiteral("activatePlan"), QStringLiteral("BillingService.ActivatePlan"), P::AuthRetry},
        {QStringLiteral("deActivatePlan"), QStringLiteral("BillingService.DeActivatePlan"), P::AuthRetry},
        {QStringLiteral("deletePlan"), QStringLiteral("BillingService.DeletePlan"), P::AuthRetry},
        {QStringLiteral("activatePlanBatch"), QStringLiteral("BillingService.ActivatePlanBatch"), P::AuthRetry},
        {QStringLiteral("deActivatePlanBatch"), QStringLiteral("BillingService.DeActivatePlanBatch"), P::AuthRetry},
        {QStringLiteral("deletePlanBatch"), QStringLiteral("BillingService.DeletePlanBatch"), P::AuthRetry},
        {QStringLiteral("subscribeForWorkspace"), QStringLiteral("BillingService.Subscribe"), P::AuthRetry},
        {QStringLiteral("listSubscriptions"), QStringLiteral("BillingService.ListSubscriptions"), P::AuthRetry},
        {QStringLiteral("enableAutoRenew"), QStringLiteral("BillingService.EnableAutoRenew"), P::AuthRetry},
        {QStringLiteral("disableAutoRenew"), QStringLiteral("BillingService.DisableAutoRenew"), P::AuthRetry},
        {QStringLiteral("getBalance"), QStringLiteral("BillingService.GetBalance"), P::AuthRetry},
        {QStringLiteral("topUp"), QStringLiteral("BillingService.TopUp"), P::AuthRetry},
        {QStringLiteral("topDown"), QStringLiteral("BillingService.TopDown"), P::AuthRetry},
        {QStringLiteral("listTransactions"), QStringLiteral("BillingService.ListTransactions"), P::AuthRetry},
        {QStringLiteral("createYooKassaPayment"), QStringLiteral("BillingService.CreateYooKassaPayment"), P::AuthRetry},
        {QStringLiteral("checkYooKassaPayment"), QStringLiteral("BillingService.CheckYooKassaPayment"), P::AuthRetry},
        // WsReportsService
        {QStringLiteral("getAbcAnalysis"), QStringLiteral("WsReportsService.GetAbcAnalysis"), P::WsRetry},
        {QStringLiteral("getUserActivity"), QStringLiteral("WsReportsService.GetUserActivity"), P::WsRetry},
        {QStringLiteral("getStornoReport"), QStringLiteral("WsReportsService.GetStornoReport"), P::WsRetry},
        {QStringLiteral("getInventoryReport"), QStringLiteral("WsReportsService.GetInventoryReport"), P::WsRetry},
        {QStringLiteral("getOrganizationDebts"), QStringLiteral("WsReportsService.GetOrganizationDebts"), P::WsRetry},
        {QStringLiteral("getSettlementSummary"), QStringLiteral("WsReportsService.GetSettlementSummary"), P::WsRetry},
        {QStringLiteral("getSettlementByTarget"), QStringLiteral("WsReportsService.GetSettlementByTarget"), P::WsRetry},
        {QStringLiteral("getSettlementByProvider"), QStringLiteral("WsReportsService.GetSettlementByProvider"), P::WsRetry},
        {QStringLiteral("getOutgoing"), QStringLiteral("WsReportsService.GetOutgoing"), P::WsRetry},
        {QStringLiteral("getIncoming"), QStringLiteral("WsReportsService.GetIncoming"), P::WsRetry},
        {QStringLiteral("getStockTransfers"), QStringLiteral("WsReportsService.GetStockTransfers"), P::WsRetry},
        {QStringLiteral("getProductMovements"), QStringLiteral("WsReportsService.GetProductMovements"), P::WsRetry},
        {QStringLiteral("getProductCard"), QStringLiteral("WsReportsService.GetProductCard"), P::WsRetry},
        {QStringLiteral("getTurnover"), QStringLiteral("WsReportsService.GetTurnover"), P::WsRetry},
        {QStringLiteral("getOrgBalance"), QStringLiteral("WsReportsService.GetOrgBalance"), P::WsRetry},
        {QStringLiteral("getSupplyStatement"), QStringLiteral("WsReportsService.GetSupplyStatement"), P::WsRetry},
        {QStringLiteral("getMultiStockBalance"), QStringLiteral("WsReportsService.GetMultiStockBalance"), P::WsRetry},
        {QStringLiteral("getOverSupply"), QStringLiteral("WsReportsService.GetOverSupply"), P::WsRetry},
        {QStringLiteral("getSupplyFulfillment"), QStringLiteral("WsReportsService.GetSupplyFulfillment"), P::WsRetry},
        // VesperService
        {QStringLiteral("convert"), QStringLiteral("VesperService.Convert"), P::AuthRetry},
        {QStringLiteral("listConversions"), QStringLiteral("VesperService.ListConversions"), P::AuthRetry},
        {QStringLiteral("updateConversionName"), QStringLiteral("VesperService.UpdateName"), P::AuthRetry},
        {QStringLiteral("deleteConversion"), QStringLiteral("VesperService.DeleteConversion"), P::AuthRetry},
        {QStringLiteral("downloadSource"), QStringLiteral("VesperService.DownloadSource"), P::AuthRetry},
        {QStringLiteral("downloadResult"), QStringLiteral("VesperService.DownloadResult"), P::AuthRetry},
        // WorkspaceService
        {QStringLiteral("listWorkspacesPaginated"), QStringLiteral("WorkspaceService.ListPaginated"), P::AuthRetry},
        {QStringLiteral("listWorkspacesPaginatedRoot"), QStringLiteral("WorkspaceService.ListPaginatedRoot"), P::AuthRetry},
        {QStringLiteral("listAllWorkspaceIDs"), QStringLiteral("WorkspaceService.ListAllIDs"), P::AuthRetry},
        {QStringLiteral("updateWorkspace"), QStringLiteral("WorkspaceService.Update"), P::AuthRetry},
        {QStringLiteral("activateWorkspace"), QStringLiteral("WorkspaceService.Activate"), P::AuthRetry},
        {QStringLiteral("deActivateWorkspace"), QStringLiteral("WorkspaceService.DeActivate"), P::AuthRetry},
        {QStringLiteral("setDeleteWorkspace"), QStringLiteral("WorkspaceService.SetDelete"), P::AuthRetry},
        {QStringLiteral("unDeleteWorkspace"), QStringLiteral("WorkspaceService.UnDelete"), P::AuthRetry},
        {QStringLiteral("deleteWorkspace"), QStringLiteral("WorkspaceService.Delete"), P::AuthRetry},
        {QStringLiteral("transferOwnership"), QStringLiteral("WorkspaceService.TransferOwnership"), P::AuthRetry},
        {QStringLiteral("listMembers"), QStringLiteral("WorkspaceService.ListMembers"), P::AuthRetry},
        {QStringLiteral("addMemberByEmail"), QStringLiteral("WorkspaceService.AddMemberByEmail"), P::WsRetry},
        {QStringLiteral("updateMemberACL"), QStringLiteral("WorkspaceService.UpdateMemberACL"), P::AuthRetry},
        {QStringLiteral("removeMember"), QStringLiteral("WorkspaceService.RemoveMember"), P::AuthRetry},
        {QStringLiteral("createInvite"), QStringLiteral("WorkspaceService.CreateInvite"), P::AuthRetry},
        {QStringLiteral("listInvites"), QStringLiteral("WorkspaceService.ListInvites"), P::AuthRetry},
        {QStringLiteral("deactivateInvite"), QStringLiteral("WorkspaceService.DeactivateInvite"), P::AuthRetry},
        {QStringLiteral("listActivityJournal"), QStringLiteral("WorkspaceService.ListActivityJournal"), P::AuthRetry},
        {QStringLiteral("connect"), QStringLiteral("WorkspaceService.Connect"), P::AuthRetry},
        {QStringLiteral("connectByInvite"), QStringLiteral("WorkspaceService.ConnectByInvite"), P::AuthRetry},
        {QStringLiteral("createAndConnect"), QStringLiteral("WorkspaceService.CreateAndConnect"), P::AuthRetry},
        {QStringLiteral("disconnect"), QStringLiteral("WorkspaceService.Disconnect"), P::Retry},
        // WsProductsService
        {QStringLiteral("listProducts"), QStringLiteral("WsProductsService.List"), P::Retry},
        {QStringLiteral("getProduct"), QStringLiteral("WsProductsService.Get"), P::Retry},
        {QStringLiteral("getProductBatch"), QStringLiteral("WsProductsService.GetBatch"), P::Retry},
        {QStringLiteral("listProductIDs"), QStringLiteral("WsProductsService.ListIDs"), P::Retry},
        {QStringLiteral("createProduct"), QStringLiteral("WsProductsService.Create"), P::Retry},
        {QStringLiteral("createProductCSV"), QStringLiteral("WsProductsService.CreateCSV"), P::Retry},
        {QStringLiteral("updateProduct"), QStringLiteral("WsProductsService.Update"), P::Retry},
        {QStringLiteral("updateProductUnits"), QStringLiteral("WsProductsService.UpdateUnits"), P::Retry},
        {QStringLiteral("activateProduct"), QStringLiteral("WsProductsService.SetActive"), P::Retry},
        {QStringLiteral("deactivateProduct"), QStringLiteral("WsProductsService.SetActive"), P::Retry},
        {QStringLiteral("activateProductBatch"), QStringLiteral("WsProductsService.SetActiveBatch"), P::Retry},
        {QStringLiteral("deactivateProductBatch"), QStringLiteral("WsProductsService.SetActiveBatch"), P::Retry},
        {QStringLiteral("deleteProduct"), QStringLiteral("WsProductsService.Delete"), P::Retry},
        {QStringLiteral("deleteProductBatch"), QStringLiteral("WsProductsService.DeleteBatch"), P::Retry},
        {QStringLiteral("listAnalogs"), QStringLiteral("WsProductsService.ListAnalogs"), P::Retry},
        {QStringLiteral("createAnalog"), QStringLiteral("WsProductsService.CreateAnalog"), P::Retry},
        {QStringLiteral("deleteAnalog"), QStringLiteral("WsProductsService.DeleteAnalog"), P::Retry},
        // WsStocksService
        {QStringLiteral("listTopLevelStocks"), QStringLiteral("WsStocksService.ListTopLevelStocks"), P::Retry},
        {QStringLiteral("listNextLevelStocks"), QStringLiteral("WsStocksService.ListNextLevelStocks"), P::Retry},
        {QStringLiteral("listStockSubtree"), QStringLiteral("WsStocksService.ListStockSubtree"), P::Retry},
        {QStringLiteral("createStock"), QStringLiteral("WsStocksService.CreateStock"), P::Retry},
        {QStringLiteral("updateStock"), QStringLiteral("WsStocksService.UpdateStock"), P::Retry},
        {QStringLiteral("moveStock"), QStringLiteral("WsStocksService.MoveStock"), P::Retry},
        {QStringLiteral("deleteStock"), QStringLiteral("WsStocksService.DeleteStock"), P::Retry},
        {QStringLiteral("blockStock"), QStringLiteral("WsStocksService.BlockStock"), P::Retry},
        {QStringLiteral("unblockStock"), QStringLiteral("WsStocksService.UnblockStock"), P::Retry},
        {QStringLiteral("getStockBalances"), QStringLiteral("WsStocksService.GetStockBalances"), P::Retry},
        {QStringLiteral("listProductsPaginated"), QStringLiteral("WsStocksService.ListProductsPaginated"), P::Retry},
        {QStringLiteral("createJournalEntry"), QStringLiteral("WsStocksService.CreateJournalEntry"), P::Retry},
        {QStringLiteral("moveProduct"), QStringLiteral("WsStocksService.MoveProduct"), P::Retry},
        {QStringLiteral("inventoryStock"), QStringLiteral("WsStocksService.InventoryStock"), P::Retry},
        {QStringLiteral("addProductCSV"), QStringLiteral("WsStocksService.AddProductCSV"), P::Retry},
        {QStringLiteral("inventoryCSV"), QStringLiteral("WsStocksService.InventoryCSV"), P::Retry},
        {QStringLiteral("listJournal"), QStringLiteral("WsStocksService.ListJournal"), P::Retry},
        {QStringLiteral("listJournalFull"), QStringLiteral("WsStocksService.ListJournalFull"), P::Retry},
        {QStringLiteral("listJournalIDs"), QStringLiteral("WsStocksService.ListJournalIDs"), P::Retry},
        {QStringLiteral("deleteJournalEntry"), QStringLiteral("WsStocksService.DeleteJournalEntry"), P::Retry},
        {QStringLiteral("deleteJournalBatch"), QStringLiteral("WsStocksService.DeleteJournalBatch"), P::Retry},
        {QStringLiteral("stornoJournalEntry"), QStringLiteral("WsStocksService.StornoJournalEntry"), P::Retry},
        // WsSupplyPlansService
        {QStringLiteral("listSupplyPlansPaginated"), QStringLiteral("WsSupplyPlansService.ListPaginated"), P::Retry},
        {QStringLiteral("createSupplyPlan"), QStringLiteral("WsSupplyPlansService.Create"), P::Retry},
        {QStringLiteral("createSupplyPlanCSV"), QStringLiteral("WsSupplyPlansService.CreateCSV"), P::Retry},
        {QStringLiteral("updateSupplyPlan"), QStringLiteral("WsSupplyPlansService.Update"), P::Retry},
        {QStringLiteral("deleteSupplyPlanBatch"), QStringLiteral("WsSupplyPlansService.DeleteBatch"), P::Retry},
        {QStringLiteral("listSubstitutions"), QStringLiteral("WsSupplyPlansService.ListSubstitutions"), P::Retry},
        {QStringLiteral("createSubstitution"), QStringLiteral("WsSupplyPlansService.CreateSubstitution"), P::Retry},
        {QStringLiteral("cancelSubstitution"), QStringLiteral("WsSupplyPlansService.CancelSubstitution"), P::Retry},
    };
}

} // namespace

// Gives the whole table in the order it is written, grouped by service, which the hash in policyOf
// does not preserve. Use it to walk over the operations or to read an rpc, since policyOf returns
// the policy alone. The rpc has to be looked up and cannot be worked out from the operation:
// subscribeForWorkspace maps to BillingService.Subscribe and listUnitIDs to UnitsService.ListID.
// Every call returns the same const list, so callers can iterate without a copy and cannot change
// what others see.
const QList<RefreshingApiClientPolicyTable::Row> &RefreshingApiClientPolicyTable::rows()
{
    // A function-local static is built on the first call and not at program start, so a static
    // object in another source file can call rows() during its own initialisation and still get a
    // full list. The language runs this initialisation once even if several threads arrive
    // together; the others wait until it is done. Because the list is const and is not modified
    // afterwards, later concurrent reads need no lock.
    static const QList<Row> table = buildRows();
    // Returning a reference works because table has static storage and outlives the call; an
    // ordinary local would leave it dangling. The list is destroyed at program exit. A static
    // object whose construction finished before that of table is destroyed after it, so the
    // destructor of such an object must not use the list.
    return table;
}

// Matches the exact operation name, including case. policyOf("listOrgs") gives AuthRetry and
// policyOf("getOrgBalance") gives WsRetry, while "ListOrgs" and the rpc "OrgsService.List" both
// give nullopt, because only the operation field is a key. Callers must test the optional before
// reading it: an operation added to ApiClient without a row in the table lands in the empty case.
// There is no need to call rows() beforehand, as the first lookup triggers it.
std::optional<RetryPolicy> RefreshingApiClientPolicyTable::policyOf(const QString &operation)
{
    // The lambda runs at once, on the first lookup, which lets the hash be filled in a loop and
    // still be const. Since it calls rows(), the list is complete before the hash is, whichever
    // function the program uses first. Static objects are destroyed in the reverse order of
    // completion, so the hash also goes before the list. The rows are read this one time and the
    // hash is not refreshed later, which works because the list cannot change either.
    static const QHash<QString, RetryPolicy> byName = [] {
        // Keeps the name and the policy, not the whole Row, so a lookup cannot reach the rpc. No
        // capacity is reserved, so the hash grows in steps while it is filled; that cost falls on
        // the first lookup alone.
        QHash<QString, RetryPolicy> h;
        // insert() replaces the value of a key that is already there, so if two rows shared an
        // operation the lower one would win without any warning, while rows() would still show
        // both. For example, a second "listOrgs" row with Forward at the end of the list would
        // change policyOf("listOrgs") from AuthRetry to Forward. The lambda needs no capture:
        // rows() is static, and Row is found by its short name because the lambda sits inside a
        // member function.
        for (const Row &r : rows())
            h.insert(r.operation, r.policy);
        // The local hash becomes byName without its entries being copied one by one. From here on
        // it can only be reached through the const name.
        return h;
    }();
    // value() would not do here: for an unknown name it returns a default-constructed RetryPolicy,
    // which is the zero enumerator, Forward, so a missing row would look like an operation meant
    // to be passed on unchanged. The iterator keeps the two cases apart and also hashes the name
    // once, where contains() followed by value() would do so twice. An empty name needs no check
    // of its own, because no row has an empty operation and it ends up as not found.
    const auto it = byName.constFind(operation);
    // Not found says that the name has no row, not that the operation needs no token. Operations
    // without authorization have rows of their own marked Forward, such as health. This test has
    // to come before the dereference below, because the end iterator refers to no entry.
    if (it == byName.constEnd())
        return std::nullopt;
    // Dereferencing a QHash iterator gives the value itself, not a key and value pair as with
    // std::unordered_map. The policy is copied into the optional, so the caller holds nothing that
    // points into the hash. For "deleteWsUnit" the result is WsRetry, and for the row after it,
    // "deleteWsUnitBatch", it is Retry.
    return *it;
}

// Depends on neither the list nor the hash, so it can be called at any time. Combined with
// policyOf, "listProducts" first gives Retry and then "_withRetry". An operation without a row has
// no policy to name, so the optional must be checked before its content is passed in. The four
// texts differ from each other, so a policy can be recognised from its text, though nothing here
// converts a text back into a policy.
QString RefreshingApiClientPolicyTable::policyName(RetryPolicy policy)
{
    // With no default label, compilers that check switches over enums can warn when a new
    // RetryPolicy value has no case here. Adding a default would silence that warning, and the new
    // policy would quietly get whatever the default returns. Each case returns directly, so
    // nothing falls through and the order of the cases does not matter.
    switch (policy) {
    // Rows with this policy include login, health and getAclInfo. refreshToken is one of them too,
    // so it is not itself run under AuthRetry, whose own step is to refresh the global pair.
    case RetryPolicy::Forward:
        // The one text that does not begin with "_with", so code that picked out policy names by
        // that prefix would miss it.
        return QStringLiteral("forward");
    // A workspace in the operation name does not rule this policy out: logoutWs, updateWorkspace
    // and listMembers are all AuthRetry in the table, so they use the global token even while a
    // workspace pair is held.
    case RetryPolicy::AuthRetry:
        return QStringLiteral("_withAuthRetry");
    // The policy of every row under WsOrgsService, DocumentsService, WsProductsService,
    // WsStocksService and WsSupplyPlansService. The token depends on the state when the operation
    // runs: listProducts uses the workspace token while a workspace pair is held, and the same
    // operation uses the global one when none is. The name therefore tells how the token is
    // picked, not which one a given request carried.
    case RetryPolicy::Retry:
        // The word "Retry" also occurs in the texts for AuthRetry and WsRetry, so compare the
        // whole string; a search for that word alone would match all three.
        return QStringLiteral("_withRetry");
    // Unlike Retry, this has no global token to fall back on when no workspace pair is held. In
    // the table it covers the WsReportsService rows and, outside them, deleteWsUnit and
    // addMemberByEmail. Changing such a row to Retry would do more than alter the retry step: the
    // operation could then go out with the global token.
    case RetryPolicy::WsRetry:
        return QStringLiteral("_withWsRetry");
    }
    // Reached only for a value that matches no enumerator, for example an integer outside 0 to 3
    // cast to RetryPolicy. The braces give a null QString, for which isEmpty() is true, so a
    // caller can tell it from the four real names. The line also has to stay because leaving the
    // function without returning a value would be undefined behaviour.
    return {};
}
