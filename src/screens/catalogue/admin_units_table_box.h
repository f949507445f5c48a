#pragma once

#include "domain/units/unit.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>
#include <optional>

class UnitListController;

// The global unit sets in the list frame's table: check, name, base unit,
// precision, number of additional units, actions (edit, save to file,
// delete), creation and change times.
class AdminUnitsTableBox : public ListTableBox
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const Unit&)> onEdit;
        std::function<void(const Unit&)> onSaveToFile;
        std::function<void(const Unit&)> onDelete;
    };

    AdminUnitsTableBox(UnitListController* controller, Actions actions, QWidget* parent = nullptr);

    static GenericTableRow rowForUnit(const Unit& unit, bool selected);
    std::optional<Unit> findUnit(int id) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    QString checkedRowId(const GenericTableRow& row) const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QWidget* actionCell(const GenericTableRendererContext& context, QWidget* parent);

    UnitListController* _units;
    Actions _actions;
};
