#include "controller/apps/error_pages/error_404_controller.h"

#include "controller/navigation/navigation_service.h"

void Error404Controller::goToDashboardScreen()
{
    if (auto* nav = NavigationService::instance()) {
        nav->replaceNamed(QStringLiteral("/"));
    }
}
