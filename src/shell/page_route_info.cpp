/*
 * Holds the route table as one immutable list, built on the first call of table() and kept until
 * the process ends. Both the guard cache and the navigator's route list are derived from it, so a
 * route is added or re-guarded here and nowhere else.
 */
#include "shell/page_route_info.h"

#include "app/navigation/route_names.h"

namespace {

using G = RouteGuardKind;
using S = PageScreen;

// The route name identifies a row, the screen does not: MemberList and Error404 each stand in
// several rows with different guards. An empty guard list leaves a page open to signed-out users,
// which the sign-in pages need, since a guard there would block the way to signing in.
QList<PageRouteInfo> buildTable()
{
    namespace R = RouteNames;
    return {
        {R::login, S::Login, {}},
        {R::oauthYandex, S::OAuthCallbackYandex, {}},
        {R::oauthVk, S::OAuthCallbackVk, {}},
        {R::forgotPassword, S::ForgotPassword, {}},
        {R::verifyEmail, S::VerifyEmail, {}},
        {R::registerAccount, S::SignUp, {}},
        {R::home, S::Home, {G::Auth}},
        {R::error404, S::Error404, {}},
        {R::memberList, S::MemberList, {G::Auth, G::AclPrivileged}},
        {R::orgList, S::OrgList, {G::Auth, G::AclPrivileged}},
        {R::adminUnitList, S::UnitList, {G::Auth, G::AclPrivileged}},
        {R::adminWorkspaceList, S::AdminWorkspaceList, {G::Auth, G::AclPrivileged}},
        {R::adminTariffs, S::AdminTariffList, {G::Auth, G::AclPrivileged}},
        {R::workspaceList, S::WorkspaceList, {G::Auth}},
        {R::vesperConverter, S::VesperConverter, {G::Auth}},
        {R::notifications, S::NotificationsList, {G::Auth}},
        {R::myIssues, S::MyIssues, {G::Auth}},
        {R::adminIssues, S::AdminIssues, {G::Auth, G::AclPrivileged}},
        {R::adminBroadcasts, S::AdminBroadcastList, {G::Auth, G::AclPrivileged}},
        {R::adminBroadcastTemplates, S::AdminBroadcastTemplateList, {G::Auth, G::AclPrivileged}},
        {R::adminInbox, S::AdminInboxList, {G::Auth, G::AclRoot}},
        {R::wsUsers, S::WsMembers, {G::WorkspaceSession}},
        {R::wsOrgs, S::WsOrgList, {G::WorkspaceSession}},
        {R::wsUnits, S::WsUnitList, {G::WorkspaceSession}},
        {R::wsProducts, S::ProductList, {G::WorkspaceSession}},
        {R::wsWarehouses, S::WsStockList, {G::WorkspaceSession}},
        {R::wsSupplyPlans, S::WsSupplyPlanList, {G::WorkspaceSession}},
        {R::wsReports, S::WsReports, {G::WorkspaceSession}},
        {R::wsJournal, S::WsJournalList, {G::WorkspaceSession}},
        // The workspace "users" entry opens the user administration of the
        // whole service, so it needs the privileged role bits of
        // "/app/contact/member_list" besides the workspace session.
        {R::wsAdminUsers, S::MemberList, {G::WorkspaceSession, G::AclPrivileged}},
        {R::wsAdminBilling, S::Error404, {G::WorkspaceSession}},
        {R::wsAdminInvitations, S::Error404, {G::WorkspaceSession}},
        {R::wsAdminConfig, S::Error404, {G::WorkspaceSession}},
        {R::issueCard, S::IssueCard, {G::Auth}},
    };
}

} // namespace

const QList<PageRouteInfo>& PageRouteInfo::table()
{
    // A function-local static is built on first use, so callers need not care about the
    // initialisation order of other files.
    static const QList<PageRouteInfo> t = buildTable();
    return t;
}

// The match is exact and case-sensitive, so a name with a query attached finds nothing. The
// pointer leads into the static table and stays valid.
const PageRouteInfo* PageRouteInfo::find(const QString& name)
{
    for (const auto& r : table()) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}
