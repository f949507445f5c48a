/*
 * Defines the application's route strings as constants, to pass to the NavigationService calls and
 * to compare with the names that guards receive. RouteResolver compares whole, case-sensitive
 * strings when it looks for a repeat, so a spelling that differs by one character counts as
 * another route. The variables are inline, so all sources that include the header share one object
 * per name.
 */
#pragma once

#include <QString>

// The named routes of the application. Guards redirect to the first three.
namespace RouteNames {
// QStringLiteral builds the string data at compile time, so these constants need no heap
// allocation at start-up.
inline const QString login = QStringLiteral("/auth/login");
inline const QString oauthYandex = QStringLiteral("/auth/oauth/yandex");
inline const QString oauthVk = QStringLiteral("/auth/oauth/vk");
inline const QString forgotPassword = QStringLiteral("/auth/forgot_password");
inline const QString verifyEmail = QStringLiteral("/auth/verify_email");
inline const QString registerAccount = QStringLiteral("/auth/register_account");
// A prefix of every other route here, so test for it by equality; startsWith would match them all.
inline const QString home = QStringLiteral("/");
inline const QString error404 = QStringLiteral("/error/404");
inline const QString memberList = QStringLiteral("/app/contact/member_list");
inline const QString orgList = QStringLiteral("/app/contact/org_list");
inline const QString adminUnitList = QStringLiteral("/app/admin/unit_list");
inline const QString adminWorkspaceList = QStringLiteral("/app/admin/workspace_list");
inline const QString adminTariffs = QStringLiteral("/app/admin/tariffs");
inline const QString workspaceList = QStringLiteral("/app/workspace/list");
// The separator is part of the name: a hyphen here, an underscore in routes such as member_list.
inline const QString vesperConverter = QStringLiteral("/app/tools/vesper-converter");
inline const QString notifications = QStringLiteral("/app/notifications");
inline const QString myIssues = QStringLiteral("/app/issues/mine");
inline const QString adminIssues = QStringLiteral("/app/admin/issues");
inline const QString adminBroadcasts = QStringLiteral("/app/admin/broadcasts");
inline const QString adminBroadcastTemplates = QStringLiteral("/app/admin/broadcast-templates");
inline const QString adminInbox = QStringLiteral("/app/admin/inbox");
inline const QString wsUsers = QStringLiteral("/app/ws/users");
inline const QString wsOrgs = QStringLiteral("/app/ws/orgs");
inline const QString wsUnits = QStringLiteral("/app/ws/units");
inline const QString wsProducts = QStringLiteral("/app/ws/products");
inline const QString wsWarehouses = QStringLiteral("/app/ws/warehouses");
inline const QString wsSupplyPlans = QStringLiteral("/app/ws/supply-plans");
inline const QString wsReports = QStringLiteral("/app/ws/reports");
inline const QString wsJournal = QStringLiteral("/app/ws/journal");
// The admin routes under /app/ws/admin/ do not begin with /app/admin/, so a prefix check for one
// group does not cover the other.
inline const QString wsAdminUsers = QStringLiteral("/app/ws/admin/users");
inline const QString wsAdminBilling = QStringLiteral("/app/ws/admin/billing");
inline const QString wsAdminInvitations = QStringLiteral("/app/ws/admin/invitations");
inline const QString wsAdminConfig = QStringLiteral("/app/ws/admin/config");
// The live card of one support issue; the route's argument is the issue id.
inline const QString issueCard = QStringLiteral("/app/issues/card");
} // namespace RouteNames
