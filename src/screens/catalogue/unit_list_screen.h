#pragma once

#include "screens/catalogue/admin_units_table_box.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/shared/catalogue/unit_set_list_screen.h"

// "/app/admin/unit_list": the service's global unit sets with their
// selection toolbar, the add menu (by hand, from a JSON file), the unit
// dialogs, the delete confirmations and the units files.
class UnitListScreen : public UnitSetListScreen<GlobalUnitSets>
{
    Q_OBJECT

public:
    // Without a controller the screen makes its own over the service registry.
    explicit UnitListScreen(UnitListController* controller = nullptr, QWidget* parent = nullptr);
};
