#pragma once

#include "domain/units/ws_unit.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>
#include <optional>

class WsUnitListController;

// The workspace's unit sets in the list frame's table: check, name, base
// unit, precision, number of additional units, actions (edit, save to file,
// delete; a ring while the row is busy), creation and change times. A tap
// elsewhere on a row opens it for editing.
class WsUnitsTableBox : public ListTableBox
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const WsUnit&)> onEdit;
        std::function<void(const WsUnit&)> onSaveToFile;
        std::function<void(const WsUnit&)> onDelete;
        // False hides the write actions (reading only).
        std::function<bool()> mayWrite;
    };

    static inline const QString kTableId = QStringLiteral("ws_units_table_v1");

    WsUnitsTableBox(WsUnitListController* controller, Actions actions, QWidget* parent = nullptr);

    static GenericTableRow rowForUnit(const WsUnit& unit, bool selected);
    std::optional<WsUnit> findUnit(int id) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    QString checkedRowId(const GenericTableRow& row) const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QWidget* actionCell(const GenericTableRendererContext& context, QWidget* parent);

    WsUnitListController* _units;
    Actions _actions;
};
