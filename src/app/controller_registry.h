#pragma once

#include "app/my_controller.h"

#include <QList>
#include <QString>

#include <optional>
#include <typeindex>
#include <typeinfo>

// The registry of screen controllers: a controller is put under its type,
// or under its type and a tag, and found again by the same key.
//
//   auto* c = ControllerRegistry::instance().put(new OrgListController(...));
//   auto* same = ControllerRegistry::instance().find<OrgListController>();
//   ControllerRegistry::instance().remove<OrgListController>();
//
// - put takes ownership and runs `onInit`. When the key is already taken
//   the registered controller stays, the given one is deleted, and the
//   registered one is returned.
// - remove runs `onClose` and deletes the controller after the current
//   event (it may be removed from inside one of its own slots).
// - Route binding: a controller put while the navigator builds a route's
//   page (inside a RouteScope) belongs to that route and is removed when
//   the route leaves the stack. `Lifetime::Permanent` opts out; a
//   controller put outside any route lives until it is removed.
class ControllerRegistry {
public:
    enum class Lifetime { Default, Permanent };

    // The process-wide registry.
    static ControllerRegistry& instance();

    ControllerRegistry() = default;
    ~ControllerRegistry();
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;

    template <typename T>
    T* put(T* controller, const QString& tag = {}, Lifetime lifetime = Lifetime::Default)
    {
        return static_cast<T*>(putEntry(std::type_index(typeid(T)), tag, controller, lifetime));
    }

    template <typename T>
    T* find(const QString& tag = {}) const
    {
        return static_cast<T*>(findEntry(std::type_index(typeid(T)), tag));
    }

    template <typename T>
    bool isRegistered(const QString& tag = {}) const
    {
        return findEntry(std::type_index(typeid(T)), tag) != nullptr;
    }

    template <typename T>
    bool remove(const QString& tag = {})
    {
        return removeEntry(std::type_index(typeid(T)), tag);
    }

    // Closes and removes every controller bound to the route.
    void disposeRoute(quint64 routeId);
    // The number of registered controllers.
    int size() const { return static_cast<int>(_entries.size()); }

    // While a RouteScope lives, controllers put into the registry are bound
    // to its route. Scopes nest (the innermost wins).
    class RouteScope {
    public:
        RouteScope(ControllerRegistry& registry, quint64 routeId);
        ~RouteScope();
        RouteScope(const RouteScope&) = delete;
        RouteScope& operator=(const RouteScope&) = delete;

    private:
        ControllerRegistry& _registry;
        std::optional<quint64> _previous;
    };

private:
    struct Entry {
        std::type_index type;
        QString tag;
        MyController* controller;
        std::optional<quint64> route;
    };

    MyController* putEntry(std::type_index type, const QString& tag, MyController* controller, Lifetime lifetime);
    MyController* findEntry(std::type_index type, const QString& tag) const;
    bool removeEntry(std::type_index type, const QString& tag);
    static void close(MyController* controller, bool immediate = false);

    std::vector<Entry> _entries;
    std::optional<quint64> _routeScope;
};
