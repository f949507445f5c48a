#pragma once

#include <QList>
#include <QString>

// The screen a route shows. Screens that are not part of the program yet are
// shown as an empty page by the route table.
enum class PageScreen {
    Login,
    OAuthCallbackYandex,
    OAuthCallbackVk,
    ForgotPassword,
    VerifyEmail,
    SignUp,
    Home,
    Error404,
    MemberList,
    OrgList,
    UnitList,
    AdminWorkspaceList,
    AdminTariffList,
    WorkspaceList,
    VesperConverter,
    NotificationsList,
    MyIssues,
    AdminIssues,
    AdminBroadcastList,
    AdminBroadcastTemplateList,
    AdminInboxList,
    WsMembers,
    WsOrgList,
    WsUnitList,
    ProductList,
    WsStockList,
    WsSupplyPlanList,
    WsReports,
    WsJournalList,
    IssueCard,
};

// The guards a route can carry, asked in list order.
enum class RouteGuardKind {
    Auth,          // signed in
    AclPrivileged, // signed in with the "root" or the "admin" role bit
    AclRoot,       // signed in with the "root" role bit
    WorkspaceSession, // signed in and connected to a workspace
};

// One row of the route table: its name, its screen and its guards. The
// table is plain data so it can be checked without building any screen.
struct PageRouteInfo {
    QString name;
    PageScreen screen;
    QList<RouteGuardKind> guards;

    static const QList<PageRouteInfo>& table();
    static const PageRouteInfo* find(const QString& name);
};
