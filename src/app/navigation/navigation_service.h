#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

// What controllers and services may ask of the application's navigator
// without seeing a widget: named routes with arguments on one page stack.
// The widget navigator implements it; tests may implement it with a fake.
//
// Every call runs the target route's guards first (the first refusing
// guard's redirect is followed) and returns whether a page was shown.
// `routeChanged` is the routing callback: it fires after every change of
// the page in front, with the name of the current route.
class NavigationService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~NavigationService() override;

    // Puts the route on top of the stack.
    virtual bool pushNamed(const QString& route, const QVariant& arguments = {}) = 0;
    // Replaces the route in front by the given one.
    virtual bool replaceNamed(const QString& route, const QVariant& arguments = {}) = 0;
    // Replaces the whole stack by the given route: nothing is left to go
    // back to.
    virtual bool replaceAllNamed(const QString& route, const QVariant& arguments = {}) = 0;
    // Removes the route in front; the bottom route is never removed.
    virtual bool pop() = 0;
    virtual bool canPop() const = 0;

    // The name and arguments of the route in front; empty before the first
    // navigation.
    virtual QString currentRoute() const = 0;
    virtual QVariant currentArguments() const = 0;
    // The route names of the stack, bottom first.
    virtual QStringList routeStack() const = 0;
    // While a route's page is being built, that route's whole name (with
    // its query), so a page can read its own parameters before it is in
    // front; empty otherwise.
    virtual QString buildingRoute() const { return {}; }

    // The navigator of the application's root window, or nullptr while none
    // exists (before the root is shown, and in tests that build none).
    static NavigationService* instance();
    static void setInstance(NavigationService* navigator);

Q_SIGNALS:
    void routeChanged(const QString& currentRoute);

private:
    static QPointer<NavigationService> _instance;
};
