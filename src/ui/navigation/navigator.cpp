/*
 * Keeps a stack of named routes and the page each one shows in a shared QStackedWidget. The three
 * push and replace calls meet in navigate(), which lets the guards settle the final route, takes
 * leaving entries off, builds the page under a fresh id and announces the result. That id ties an
 * entry to its controllers in the registry, so removing the entry can dispose them. While a
 * builder runs, _building postpones further navigation, because the stack is then between two
 * states.
 */
#include "ui/navigation/navigator.h"

#include "app/frame_scheduler.h"
#include "app/navigation/route_resolver.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcNavigator, "morlan.navigator")

Navigator::Navigator(QList<NamedRoute> routes, ControllerRegistry* registry, QObject* parent)
    : NavigationService(parent)
    , _routes(std::move(routes))
    , _registry(registry != nullptr ? registry : &ControllerRegistry::instance())
    , _host(new QStackedWidget)
{
    _host->setObjectName(QStringLiteral("pageHost"));
}

Navigator::~Navigator()
{
    // The stack is emptied before disposal, so code that asks for the current route meanwhile
    // finds none. Routes are disposed newest first.
    const auto stack = std::move(_stack);
    _stack.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        _registry->disposeRoute(it->id);
    }
    // A host that no window adopted is still ours.
    if (_host && _host->parent() == nullptr) {
        delete _host.data();
    }
}

bool Navigator::pushNamed(const QString& route, const QVariant& arguments)
{
    return navigate(Mode::Push, route, arguments);
}

bool Navigator::replaceNamed(const QString& route, const QVariant& arguments)
{
    return navigate(Mode::Replace, route, arguments);
}

bool Navigator::replaceAllNamed(const QString& route, const QVariant& arguments)
{
    return navigate(Mode::ReplaceAll, route, arguments);
}

bool Navigator::pop()
{
    // False here means "not yet": the pop is repeated on the next turn, once the page being built
    // is on the stack.
    if (_building) {
        FrameScheduler::nextTurn(this, [this] { pop(); });
        return false;
    }
    if (!canPop()) {
        return false;
    }
    // Taken as a copy, because removeEntry() still needs the id and page after the entry has left
    // the stack.
    const StackEntry top = _stack.takeLast();
    const StackEntry& front = _stack.last();
    // The page below comes to the front before the old one is removed, so QStackedWidget never has
    // to pick a current page itself.
    if (_host && front.page) {
        _host->setCurrentWidget(front.page);
    }
    removeEntry(top);
    Q_EMIT routeChanged(front.name);
    return true;
}

bool Navigator::canPop() const
{
    // The bottom route cannot be popped: with one entry this is false, with two it is true.
    return _stack.size() > 1;
}

QString Navigator::currentRoute() const
{
    return _stack.isEmpty() ? QString() : _stack.last().name;
}

QVariant Navigator::currentArguments() const
{
    return _stack.isEmpty() ? QVariant() : _stack.last().arguments;
}

QStringList Navigator::routeStack() const
{
    QStringList names;
    for (const StackEntry& e : _stack) {
        names.append(e.name);
    }
    return names;
}

QWidget* Navigator::currentPage() const
{
    return _stack.isEmpty() ? nullptr : _stack.last().page.data();
}

const NamedRoute* Navigator::findRoute(const QString& name) const
{
    // A route may carry a query ("/auth/login?email=..."): the table is
    // keyed by the path, the stack keeps the whole name.
    const QString path = name.section(QLatin1Char('?'), 0, 0);
    // The first match wins if a name is listed twice. The pointer refers into _routes, which stays
    // unchanged after construction.
    for (const NamedRoute& r : _routes) {
        if (r.name == path) {
            return &r;
        }
    }
    return nullptr;
}

bool Navigator::navigate(Mode mode, const QString& route, const QVariant& arguments)
{
    if (_building) {
        FrameScheduler::nextTurn(this, [this, mode, route, arguments] { navigate(mode, route, arguments); });
        return false;
    }

    // A null list tells the resolver that the name is unknown; a route without guards yields a
    // pointer to an empty list.
    const auto resolved = RouteResolver::resolve(route, [this](const QString& name) -> const QList<RouteGuard>* {
        const NamedRoute* r = findRoute(name);
        return r != nullptr ? &r->guards : nullptr;
    });
    if (!resolved.ok()) {
        qCWarning(lcNavigator) << (resolved.outcome == RouteResolver::Result::Outcome::UnknownRoute
                                       ? "no such route:"
                                       : "redirect loop:")
                               << resolved.chain.join(QStringLiteral(" -> "));
        return false;
    }
    // Looked up again because a guard may have redirected to another route. The caller's arguments
    // are passed on unchanged.
    const NamedRoute* target = findRoute(resolved.route);

    // The leaving routes go first, so that the new page's controllers never
    // meet the old ones under the same key.
    if (mode == Mode::Replace && !_stack.isEmpty()) {
        removeEntry(_stack.takeLast());
    } else if (mode == Mode::ReplaceAll) {
        const auto leaving = std::move(_stack);
        _stack.clear();
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
            removeEntry(*it);
        }
    }

    StackEntry entry;
    // Ids start at 1 and are not reused, so the same route pushed twice has two separate sets of
    // controllers.
    entry.id = ++_nextId;
    entry.name = resolved.route;
    entry.arguments = arguments;
    QWidget* page = nullptr;
    {
        ControllerRegistry::RouteScope scope(*_registry, entry.id);
        // Both catch blocks swallow the exception, so the flag is cleared after a failed build
        // too; left set, it would postpone every later navigation.
        _building = true;
        _buildingRoute = entry.name;
        try {
            // Built inside the page stack: a page made apart and moved into
            // it later has every style polished twice.
            if (target->builder) {
                page = target->builder(arguments, _host);
            }
        } catch (const std::exception& e) {
            qCWarning(lcNavigator) << "building" << entry.name << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcNavigator) << "building" << entry.name << "failed";
        }
        _building = false;
        _buildingRoute.clear();
    }
    // A missing builder, a null result and an exception all end in an empty page. The route still
    // goes on the stack and the call returns true.
    if (page == nullptr) {
        page = new QWidget(_host);
    }
    page->setProperty("routeName", entry.name);
    entry.page = page;
    _stack.append(entry);
    if (_host) {
        _host->addWidget(page);
        _host->setCurrentWidget(page);
    }
    Q_EMIT routeChanged(entry.name);
    return true;
}

void Navigator::removeEntry(const StackEntry& entry)
{
    // Controllers are disposed while their page still exists. The page is deleted later because
    // the navigation may have started in one of its own event handlers.
    _registry->disposeRoute(entry.id);
    if (entry.page) {
        if (_host) {
            _host->removeWidget(entry.page);
        }
        entry.page->hide();
        entry.page->deleteLater();
    }
}

#include "moc_navigator.cpp"
