/*
 * Decides from a table's scroll range whether its rows fill the body and, if they do not, has the
 * state manager ask for more through a column filter event.
 */
#include "ui/kit/table/table_viewport_paging.h"

#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/table_scroll_controller.h"

#include <cmath>

bool tableViewportNeedsMoreRows(const TableScrollController* controller)
{
    if (!controller || !controller->hasPosition()) {
        return false;
    }
    const double extent = controller->maxScrollExtent();
    if (std::isnan(extent)) {
        return false;
    }
    // With 300 pixels of rows in a 500 pixel body nothing can scroll, so the extent is 0.
    return extent <= 0;
}

void requestInfinityScrollFill(GenericTableStateManager* stateManager)
{
    if (stateManager) {
        stateManager->addColumnFilterEvent();
    }
}

void fillInfinityViewportIfNeeded(bool enabled, const TableScrollController* controller,
                                  GenericTableStateManager* stateManager)
{
    if (enabled && tableViewportNeedsMoreRows(controller)) {
        requestInfinityScrollFill(stateManager);
    }
}
