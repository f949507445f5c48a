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
#include "screens/directory/org_list_screen.h"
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

#include <QVBoxLayout>
#include <QWidget>

namespace {

// A page whose screen is not part of the program yet. Signed-in pages
// ("/app/...") keep the page frame around their empty content, so the
// navigation stays usable; the sign-in pages have a frame of their own.
QWidget* emptyPage(const QString& name)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EmptyPage:") + name);
    if (name.startsWith(QLatin1String("/app/"))) {
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new Layout(new QWidget, nullptr, false, page));
    }
    return page;
}

// The whole name of the route being opened, with its query.
QString openedRoute(const QString& name)
{
    NavigationService* nav = NavigationService::instance();
    const QString building = nav != nullptr ? nav->buildingRoute() : QString();
    return building.isEmpty() ? name : building;
}

QWidget* buildScreen(PageScreen screen, const QString& name, const QVariant& arguments)
{
    switch (screen) {
    case PageScreen::Login:
        return new LoginScreen(openedRoute(name));
    case PageScreen::ForgotPassword:
        return new ForgotPasswordScreen(openedRoute(name));
    case PageScreen::VerifyEmail:
        return new VerifyEmailScreen(openedRoute(name));
    case PageScreen::SignUp:
        return new SignUpScreen;
    case PageScreen::OAuthCallbackYandex:
        return new OAuthCallbackScreen(QStringLiteral("yandex"), openedRoute(name));
    case PageScreen::OAuthCallbackVk:
        return new OAuthCallbackScreen(QStringLiteral("vk"), openedRoute(name));
    case PageScreen::Home:
        return new HomeScreen;
    case PageScreen::Error404:
        return new Error404Screen;
    case PageScreen::VesperConverter:
        return new VesperConverterScreen;
    case PageScreen::OrgList:
        return new OrgListScreen;
    case PageScreen::AdminTariffList:
        return new AdminTariffListScreen;
    case PageScreen::MyIssues:
        return new MyIssuesScreen;
    case PageScreen::AdminIssues:
        return new AdminIssuesScreen;
    case PageScreen::IssueCard:
        return new IssueCardRoutePage(arguments.toString());
    case PageScreen::UnitList:
        return new UnitListScreen;
    case PageScreen::ProductList:
        return new ProductListScreen;
    case PageScreen::MemberList:
        return new MemberListScreen;
    case PageScreen::WorkspaceList:
        return new WorkspaceListScreen;
    case PageScreen::NotificationsList:
        return new NotificationsListScreen;
    case PageScreen::AdminBroadcastList:
        return new AdminBroadcastListScreen;
    case PageScreen::AdminBroadcastTemplateList:
        return new AdminBroadcastTemplateListScreen;
    case PageScreen::AdminInboxList:
        return new AdminInboxListScreen;
    case PageScreen::WsMembers:
        return new WsMembersScreen;
    case PageScreen::WsOrgList:
        return new WsOrgListScreen;
    case PageScreen::WsUnitList:
        return new WsUnitListScreen;
    case PageScreen::AdminWorkspaceList:
        return new AdminWorkspaceListScreen;
    case PageScreen::WsJournalList:
        return new WsJournalListScreen;
    case PageScreen::WsStockList:
        return new WsStockListScreen;
    case PageScreen::WsSupplyPlanList:
        return new WsSupplyPlanListScreen;
    case PageScreen::WsReports:
        return new WsReportsScreen;
    default:
        // The screen comes with its own part of the program.
        return emptyPage(name);
    }
}

} // namespace

QList<NamedRoute> getPageRoute()
{
    PageRouteGuards::rebuild();
    // The dialogs the frame opens over any page.
    FrameActions::setProfileOpener([](QWidget* context) {
        QCoro::connect(ProfileScreen::showModal(context->window()), context->window(), [] {});
    });
    FrameActions::setTechSupportOpener([](QWidget* context) { showCreateIssueDialog(context); });
    QList<NamedRoute> routes;
    for (const auto& info : PageRouteInfo::table()) {
        NamedRoute r;
        r.name = info.name;
        r.builder = [screen = info.screen, name = info.name](const QVariant& arguments) {
            return buildScreen(screen, name, arguments);
        };
        r.guards = PageRouteGuards::build(info.guards);
        routes.append(r);
    }
    return routes;
}
