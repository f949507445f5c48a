#pragma once

#include "screens/catalogue/global_unit_sets.h"
#include "screens/shared/catalogue/unit_set_list_controller.h"

// The global unit-set list. Views listen under "unit_list_table",
// "unit_list_toolbar" and "unit_list_dialogs".
using UnitListController = UnitSetListController<GlobalUnitSets>;
