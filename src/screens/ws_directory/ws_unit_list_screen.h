#pragma once

#include "domain/units/unit.h"
#include "domain/units/ws_unit.h"
#include "screens/catalogue/unit_form_dialog.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_units_table_box.h"
#include "ui/kit/list/list_screen.h"

#include <QCoro/QCoroTask>

class CatalogueFab;
class MyText;
class QToolButton;

// "/app/ws/units": the connected workspace's unit sets with their
// selection toolbar, the add menu (from a file, a copy of a global set, by
// hand), the catalogue's unit dialogs, the delete confirmations and the
// units files. A member without manager rights reads and exports only.
class WsUnitListScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit WsUnitListScreen(WsUnitListController* controller = nullptr, QWidget* parent = nullptr);
    ~WsUnitListScreen() override;

    WsUnitListController* controller() const { return _controller; }
    WsUnitsTableBox* tableBox() const { return _table; }
    CatalogueFab* fab() const { return _fab; }
    QToolButton* refreshButton() const { return _refresh; }
    QToolButton* saveSelectedButton() const { return _saveSelected; }
    QToolButton* bulkDeleteButton() const { return _bulkDelete; }

    // The directory form of a workspace unit set.
    static Unit toUnit(const WsUnit& unit);
    // The create form's values for a copy of a global unit set.
    static UnitCreateDialogOptions copyOptions(const Unit& unit);

    QCoro::Task<void> showCreateUnitDialog(UnitCreateDialogOptions options = {});
    QCoro::Task<void> showEditUnitDialog(WsUnit unit);
    QCoro::Task<void> showDeleteUnitDialog(WsUnit unit);
    QCoro::Task<void> showDeleteSelectedUnitsDialog();
    bool saveUnitToFile(const WsUnit& unit);
    QCoro::Task<void> saveSelectedUnitsToFile();
    QCoro::Task<void> importFromFile();
    QCoro::Task<void> showCopyFromGlobalDialog();

private:
    void rebuildToolbar();

    WsUnitListController* _controller;
    WsUnitsTableBox* _table = nullptr;
    CatalogueFab* _fab = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _saveSelected = nullptr;
    QToolButton* _bulkDelete = nullptr;
    MyText* _selectedText = nullptr;
    bool _mayWrite = true;
};
