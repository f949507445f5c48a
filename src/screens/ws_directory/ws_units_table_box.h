#pragma once

#include "screens/shared/catalogue/unit_sets_table_box.h"
#include "screens/ws_directory/ws_unit_sets.h"

// The workspace's unit sets in the list frame's table; a member who may
// only read is offered no edit or delete (the controller's rights).
using WsUnitsTableBox = UnitSetsTableBox<WsUnitSets>;
