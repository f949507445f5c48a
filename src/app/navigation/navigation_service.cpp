/*
 * Keeps the shared navigator in a QPointer, which takes no ownership and turns null when the
 * navigator is destroyed.
 */
#include "app/navigation/navigation_service.h"

QPointer<NavigationService> NavigationService::_instance;

NavigationService::~NavigationService() = default;

NavigationService* NavigationService::instance()
{
    return _instance.data();
}

void NavigationService::setInstance(NavigationService* navigator)
{
    _instance = navigator;
}

#include "moc_navigation_service.cpp"
