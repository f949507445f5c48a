#pragma once

#include "app/controller_registry.h"
#include "app/navigation/navigation_service.h"
#include "ui/navigation/named_route.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

// The application's navigator: a table of named routes over one stacked
// page host. Each route on the stack owns one page; the page is built
// inside a controller route scope, so the controllers its screen puts into
// the registry are closed when the route leaves the stack (popped,
// replaced, or dropped by a replace-all) and kept while it stays.
//
// Navigation is synchronous: guards, then the stack change, then the
// `routeChanged` callback. A navigation asked for while a page is being
// built (a screen that redirects as it opens) runs on the next turn of the
// event loop. A route name that is not in the table, or a chain of guard
// redirects that loops, is refused with a warning and leaves the stack as
// it was.
class Navigator : public NavigationService {
    Q_OBJECT

public:
    explicit Navigator(QList<NamedRoute> routes, ControllerRegistry* registry = nullptr, QObject* parent = nullptr);
    ~Navigator() override;

    // The page host; the caller puts it into a window (which then owns it).
    QStackedWidget* host() const { return _host.data(); }

    bool pushNamed(const QString& route, const QVariant& arguments = {}) override;
    bool replaceNamed(const QString& route, const QVariant& arguments = {}) override;
    bool replaceAllNamed(const QString& route, const QVariant& arguments = {}) override;
    bool pop() override;
    bool canPop() const override;

    QString currentRoute() const override;
    QVariant currentArguments() const override;
    QStringList routeStack() const override;
    QString buildingRoute() const override { return _buildingRoute; }

    // The page of the route in front, or nullptr.
    QWidget* currentPage() const;

private:
    enum class Mode { Push, Replace, ReplaceAll };

    struct StackEntry {
        quint64 id = 0;
        QString name;
        QVariant arguments;
        QPointer<QWidget> page;
    };

    bool navigate(Mode mode, const QString& route, const QVariant& arguments);
    const NamedRoute* findRoute(const QString& name) const;
    void removeEntry(const StackEntry& entry);

    QList<NamedRoute> _routes;
    ControllerRegistry* _registry;
    QPointer<QStackedWidget> _host;
    QList<StackEntry> _stack;
    quint64 _nextId = 0;
    bool _building = false;
    QString _buildingRoute;
};
