#pragma once

#include "screens/catalogue/global_unit_sets.h"
#include "screens/shared/catalogue/unit_sets_table_box.h"

// The global unit sets in the list frame's table.
using AdminUnitsTableBox = UnitSetsTableBox<GlobalUnitSets>;
