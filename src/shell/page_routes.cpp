/*
 * Turns the plain route table into the navigator's routes, pairing each row with a builder and its
 * guards. No page is created while the table is made: a builder runs when the navigator opens its
 * route, and buildScreen() then picks the widget by the row's screen. Making the table also
 * refreshes the guard cache and installs the frame's dialog openers, so it has effects beyond the
 * list it returns.
 */
#include "shell/page_routes.h"

#include "shell/page_route_guards.h"
#include "shell/page_route_info.h"
#include "screens/home/home_screen.h"
#include "screens/errors/error_404_screen.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/verify_email_screen.h"
#include "screens/auth/oauth_callback_screen.h"
#include "screens/auth/sign_up_screen.h"
#include "screens/tools/vesper_converter_screen.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/billing/admin_tariff_list_screen.h"
#include "screens/profile/profile_screen.h"
#include "screens/support/issue_card_route_page.h"
#include "screens/support/issue_list_screen.h"
#include "screens/support/create_issue_dialog.h"
#include "ui/frame/frame_actions.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/catalogue/unit_list_screen.h"
#include "screens/users/member_list_screen.h"
#include "screens/workspaces/workspace_list_screen.h"
#include "screens/notifications/notifications_list_screen.h"
#include "screens/notifications/admin_broadcast_list_screen.h"
#include "screens/notifications/admin_broadcast_template_list_screen.h"
#include "screens/notifications/admin_inbox_list_screen.h"
#include "screens/workspaces/admin_workspace_list_screen.h"
#include "screens/journal/ws_journal_list_screen.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "screens/reports/ws_reports_screen.h"
#include "app/navigation/navigation_service.h"
#include "screens/supply_plans/ws_supply_plan_list_screen.h"
#include "ui/frame/layout.h"
#include "screens/ws_directory/ws_members_screen.h"
#include "screens/ws_directory/ws_org_list_screen.h"
#include "screens/ws_directory/ws_unit_list_screen.h"
#include "core/utils/detach_task.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

// A page whose screen is not part of the program yet. Signed-in pages
// ("/app/...") keep the page frame around their empty content, so the
// navigation stays usable; the sign-in pages have a frame of their own.
QWidget* emptyPage(const QString& name, QWidget* parent)
{
    auto* page = new QWidget(parent);
    // The route name becomes part of the object name, which tells one empty page from another in
    // the widget tree.
    page->setObjectName(QStringLiteral("EmptyPage:") + name);
    // The trailing slash matters: "/app/x" gets the frame, while "/app" or "/application" would
    // not.
    if (name.startsWith(QLatin1String("/app/"))) {
        auto* column = new QVBoxLayout(page);
        // Without this the style's default margins would leave a gap around the frame.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new Layout(new QWidget, nullptr, false, page));
    }
    return page;
}

// The whole name of the route being opened, with its query.
QString openedRoute(const QString& name)
{
    // The navigation service is asked when a page is built, not when the table is made: the
    // application root creates the table as an argument of the Navigator, before it sets the
    // instance. With no service, or no route being built, the bare table name is used, which
    // carries no query.
    NavigationService* nav = NavigationService::instance();
    const QString building = nav != nullptr ? nav->buildingRoute() : QString();
    return building.isEmpty() ? name : building;
}

// Each call makes a new widget owned by the given parent. The name is the table's, without a
// query, so the screens that need the query get openedRoute(name) instead. The arguments are used
// by the issue card alone; for the other screens they are dropped.
QWidget* buildScreen(PageScreen screen, const QString& name, const QVariant& arguments, QWidget* parent)
{
    switch (screen) {
    case PageScreen::Login:
        return new LoginScreen(openedRoute(name), parent);
    case PageScreen::ForgotPassword:
        return new ForgotPasswordScreen(openedRoute(name), parent);
    case PageScreen::VerifyEmail:
        return new VerifyEmailScreen(openedRoute(name), parent);
    case PageScreen::SignUp:
        return new SignUpScreen(parent);
    case PageScreen::OAuthCallbackYandex:
        return new OAuthCallbackScreen(QStringLiteral("yandex"), openedRoute(name), parent);
    case PageScreen::OAuthCallbackVk:
        return new OAuthCallbackScreen(QStringLiteral("vk"), openedRoute(name), parent);
    case PageScreen::Home:
        return new HomeScreen(parent);
    case PageScreen::Error404:
        return new Error404Screen(parent);
    case PageScreen::VesperConverter:
        return new VesperConverterScreen(parent);
    case PageScreen::OrgList:
        return new OrgListScreen(parent);
    case PageScreen::AdminTariffList:
        return new AdminTariffListScreen(nullptr, parent);
    case PageScreen::MyIssues:
        return new MyIssuesScreen(parent);
    case PageScreen::AdminIssues:
        return new AdminIssuesScreen(parent);
    case PageScreen::IssueCard:
        // A QVariant that is empty or not convertible to text gives an empty string here, so the
        // page has to cope with being opened without an argument.
        return new IssueCardRoutePage(arguments.toString(), parent);
    case PageScreen::UnitList:
        return new UnitListScreen(nullptr, parent);
    case PageScreen::ProductList:
        return new ProductListScreen(nullptr, parent);
    case PageScreen::MemberList:
        return new MemberListScreen(nullptr, parent);
    case PageScreen::WorkspaceList:
        return new WorkspaceListScreen(nullptr, parent);
    case PageScreen::NotificationsList:
        return new NotificationsListScreen({}, parent);
    case PageScreen::AdminBroadcastList:
        return new AdminBroadcastListScreen({}, {}, parent);
    case PageScreen::AdminBroadcastTemplateList:
        return new AdminBroadcastTemplateListScreen({}, {}, parent);
    case PageScreen::AdminInboxList:
        return new AdminInboxListScreen({}, parent);
    case PageScreen::WsMembers:
        return new WsMembersScreen(nullptr, parent);
    case PageScreen::WsOrgList:
        return new WsOrgListScreen(nullptr, parent);
    case PageScreen::WsUnitList:
        return new WsUnitListScreen(nullptr, parent);
    case PageScreen::AdminWorkspaceList:
        return new AdminWorkspaceListScreen(nullptr, parent);
    case PageScreen::WsJournalList:
        return new WsJournalListScreen(nullptr, parent);
    case PageScreen::WsStockList:
        return new WsStockListScreen(nullptr, parent);
    case PageScreen::WsSupplyPlanList:
        return new WsSupplyPlanListScreen(nullptr, parent);
    case PageScreen::WsReports:
        return new WsReportsScreen(nullptr, parent);
    // Because of this label the compiler does not warn about a PageScreen value that lacks a case;
    // such a value shows as an empty page.
    default:
        // The screen comes with its own part of the program.
        return emptyPage(name, parent);
    }
}

} // namespace

QList<NamedRoute> getPageRoute()
{
    // forRoute() fills the cache only when it is empty, so without this call guards built earlier
    // would keep the role bits of that time.
    PageRouteGuards::rebuild();
    // The dialogs the frame opens over any page.
    FrameActions::setProfileOpener([](QWidget* context) {
        // The profile is given the top-level window of the calling widget, while the issue dialog
        // below gets the widget itself. Both are coroutines that nobody awaits here, so the opener
        // returns without waiting for the dialog to close.
        detachTask(ProfileScreen::showModal(context->window()));
    });
    FrameActions::setTechSupportOpener([](QWidget* context) { detachTask(showCreateIssueDialog(context)); });
    QList<NamedRoute> routes;
    for (const auto& info : PageRouteInfo::table()) {
        NamedRoute r;
        r.name = info.name;
        // The screen and the name are captured by value, so the builder depends on neither the
        // loop variable nor the table row when it runs later, possibly many times.
        r.builder = [screen = info.screen, name = info.name](const QVariant& arguments, QWidget* parent) {
            return buildScreen(screen, name, arguments, parent);
        };
        // These guards are separate objects from those in the cache, built from the same kinds and
        // in the same order. The order counts: for {Auth, AclPrivileged} the sign-in check is
        // asked before the role check.
        r.guards = PageRouteGuards::build(info.guards);
        routes.append(r);
    }
    return routes;
}
