#pragma once

#include "domain/units/unit.h"
#include "screens/catalogue/admin_units_table_box.h"
#include "screens/catalogue/unit_form_dialog.h"
#include "screens/catalogue/unit_list_controller.h"
#include "ui/kit/list/list_screen.h"

#include <QCoro/QCoroTask>

class CatalogueFab;
class MyText;
class QToolButton;

// "/app/admin/unit_list": the service's global unit sets with their
// selection toolbar, the add menu (by hand, from a JSON file), the unit
// dialogs, the delete confirmations and the units files.
class UnitListScreen : public ListScreen
{
    Q_OBJECT

public:
    // Without a controller the screen makes its own over the service registry.
    explicit UnitListScreen(UnitListController* controller = nullptr, QWidget* parent = nullptr);
    ~UnitListScreen() override;

    UnitListController* controller() const { return _controller; }
    AdminUnitsTableBox* tableBox() const { return _table; }
    CatalogueFab* fab() const { return _fab; }
    QToolButton* refreshButton() const { return _refresh; }
    QToolButton* saveSelectedButton() const { return _saveSelected; }
    QToolButton* bulkDeleteButton() const { return _bulkDelete; }

    QCoro::Task<void> showCreateUnitDialog(UnitCreateDialogOptions options = {});
    QCoro::Task<void> showEditUnitDialog(Unit unit);
    QCoro::Task<void> showDeleteUnitDialog(Unit unit);
    QCoro::Task<void> showDeleteSelectedUnitsDialog();
    bool saveUnitToFile(const Unit& unit);
    QCoro::Task<void> saveSelectedUnitsToFile();
    QCoro::Task<void> importFromFile();

private:
    void rebuildToolbar();

    UnitListController* _controller;
    AdminUnitsTableBox* _table = nullptr;
    CatalogueFab* _fab = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _saveSelected = nullptr;
    QToolButton* _bulkDelete = nullptr;
    MyText* _selectedText = nullptr;
};
