/*
 * Owns the screen controllers in one vector kept in order of registration and searched by type and
 * tag. putEntry() copies the route set by the living RouteScope into the entry, by which
 * disposeRoute() later finds it. Removal takes the entry out first and then calls close(), because
 * onClose() is foreign code that may call back into the registry.
 */
#include "app/controller_registry.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcControllers, "morlan.controllers")

ControllerRegistry& ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    return registry;
}

ControllerRegistry::~ControllerRegistry()
{
    // Emptied before the loop, so an onClose() that looks for another controller finds none
    // instead of one already deleted.
    auto entries = std::move(_entries);
    _entries.clear();
    // No event loop may be left to run deleteLater: delete at once.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        close(it->controller, true);
    }
}

MyController* ControllerRegistry::putEntry(std::type_index type, const QString& tag, MyController* controller, Lifetime lifetime)
{
    if (controller == nullptr) {
        return nullptr;
    }
    if (MyController* existing = findEntry(type, tag)) {
        // Putting the registered pointer again must not delete it.
        if (existing != controller) {
            qCDebug(lcControllers) << "already registered, keeping the registered controller:" << type.name() << tag;
            delete controller;
        }
        return existing;
    }
    // A QObject parent would delete the controller too, beside the registry that now owns it.
    controller->setParent(nullptr);
    std::optional<quint64> route;
    if (lifetime == Lifetime::Default) {
        route = _routeScope;
    }
    // Registered before onInit(), which can therefore find its own controller; if onInit() throws,
    // the entry stays.
    _entries.push_back(Entry{type, tag, controller, route});
    try {
        controller->onInit();
    } catch (const std::exception& e) {
        qCWarning(lcControllers) << "onInit failed:" << type.name() << tag << e.what();
    }
    return controller;
}

MyController* ControllerRegistry::findEntry(std::type_index type, const QString& tag) const
{
    for (const Entry& e : _entries) {
        if (e.type == type && e.tag == tag) {
            return e.controller;
        }
    }
    return nullptr;
}

bool ControllerRegistry::removeEntry(std::type_index type, const QString& tag)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->type == type && it->tag == tag) {
            MyController* controller = it->controller;
            // The pointer is copied first, as erase() destroys the entry, and onClose() may change
            // the vector.
            _entries.erase(it);
            close(controller);
            return true;
        }
    }
    return false;
}

void ControllerRegistry::disposeRoute(quint64 routeId)
{
    // Last registered first, as a screen's controllers were created.
    std::vector<MyController*> closing;
    // Collected in a first pass, so that no onClose() can invalidate this iterator. An entry
    // without a route never equals routeId and stays.
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->route == routeId) {
            closing.push_back(it->controller);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        close(*it);
    }
}

void ControllerRegistry::close(MyController* controller, bool immediate)
{
    // An exception is caught here so that the controller is still deleted.
    try {
        controller->onClose();
    } catch (const std::exception& e) {
        qCWarning(lcControllers) << "onClose failed:" << e.what();
    }
    if (immediate) {
        delete controller;
    } else {
        controller->deleteLater();
    }
}

ControllerRegistry::RouteScope::RouteScope(ControllerRegistry& registry, quint64 routeId)
    : _registry(registry)
    , _previous(registry._routeScope)
{
    _registry._routeScope = routeId;
}

ControllerRegistry::RouteScope::~RouteScope()
{
    // Restores the outer scope: with route 7 nested in route 3, later puts bind to 3 again. Scopes
    // must end in reverse order.
    _registry._routeScope = _previous;
}
