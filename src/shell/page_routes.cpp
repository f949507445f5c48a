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
#include "screens/notifications/notifications_list_screen.h"
#include "app/navigation/navigation_service.h"
#include "ui/frame/layout.h"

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

QWidget* buildScreen(PageScreen screen, const QString& name)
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
    case PageScreen::NotificationsList:
        return new NotificationsListScreen;
    default:
        // The screen comes with its own part of the program.
        return emptyPage(name);
    }
}

} // namespace

QList<NamedRoute> getPageRoute()
{
    PageRouteGuards::rebuild();
    QList<NamedRoute> routes;
    for (const auto& info : PageRouteInfo::table()) {
        NamedRoute r;
        r.name = info.name;
        r.builder = [screen = info.screen, name = info.name](const QVariant&) { return buildScreen(screen, name); };
        r.guards = PageRouteGuards::build(info.guards);
        routes.append(r);
    }
    return routes;
}
