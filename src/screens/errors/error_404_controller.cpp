/*
 * Leaves the error page through the navigation service, doing nothing when there is none.
 */
#include "screens/errors/error_404_controller.h"

#include "app/navigation/navigation_service.h"

void Error404Controller::goToDashboardScreen()
{
    if (auto* nav = NavigationService::instance()) {
        nav->replaceNamed(QStringLiteral("/"));
    }
}

#include "moc_error_404_controller.cpp"
