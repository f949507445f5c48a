#pragma once

#include "domain/units/unit.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/shared/catalogue/unit_set_list_screen.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_units_table_box.h"

#include <QCoro/QCoroTask>

// "/app/ws/units": the connected workspace's unit sets with their
// selection toolbar, the add menu (from a file, a copy of a global set, by
// hand), the catalogue's unit dialogs, the delete confirmations and the
// units files. A member without manager rights reads and exports only.
class WsUnitListScreen : public UnitSetListScreen<WsUnitSets>
{
    Q_OBJECT

public:
    explicit WsUnitListScreen(WsUnitListController* controller = nullptr, QWidget* parent = nullptr);

    // The create form's values for a copy of a global unit set.
    static UnitCreateDialogOptions copyOptions(const Unit& unit);

    QCoro::Task<void> showCopyFromGlobalDialog();
};
