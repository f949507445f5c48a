#pragma once

#include "screens/shared/catalogue/unit_set_list_controller.h"
#include "screens/ws_directory/ws_unit_sets.h"

// The connected workspace's unit sets. Views listen under
// "ws_unit_list_table", "ws_unit_list_toolbar" and "ws_unit_list_dialogs".
// Changes need the member's manager rights.
using WsUnitListController = UnitSetListController<WsUnitSets>;
