/*
 * Keeps one lazily created controller and announces changes of its filter flag, which also decides
 * whether there is anything to clear.
 */
#include "app/frame/top_bar_actions_controller.h"

#include <QCoreApplication>

namespace {
// A QPointer turns null by itself when the application deletes its child, so find() then returns
// null instead of a dangling pointer.
QPointer<TopBarActionsController> g_instance;
} // namespace

TopBarActionsController::TopBarActionsController(QObject* parent)
    : QObject(parent)
{
}

TopBarActionsController* TopBarActionsController::find()
{
    return g_instance.data();
}

TopBarActionsController& TopBarActionsController::ensure()
{
    if (!g_instance) {
        g_instance = new TopBarActionsController(QCoreApplication::instance());
    }
    return *g_instance;
}

void TopBarActionsController::clearActions()
{
    if (!_filterVisible) {
        return;
    }
    primaryAction.clear();
    secondaryAction.clear();
    firstFlag = false;
    secondFlag = false;
    text.clear();
    firstCounter = 0;
    secondCounter = 0;
    // The flag and slots are all reset before the signal, so observers read the cleared state.
    _filterVisible = false;
    Q_EMIT updated({observerId});
}

void TopBarActionsController::setFilterVisible(bool visible)
{
    if (visible == _filterVisible) {
        return;
    }
    // Only the flag changes here. Slots filled earlier keep their values when it turns false.
    _filterVisible = visible;
    Q_EMIT updated({observerId});
}

#include "moc_top_bar_actions_controller.cpp"
