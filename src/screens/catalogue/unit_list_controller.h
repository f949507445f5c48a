#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/units/unit.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class UnitsUseCases;

// State of the global unit-set list: pages of 20 with a search, the
// selection, busy marks and every operation of the screen. Views listen
// under "unit_list_table", "unit_list_toolbar" and "unit_list_dialogs".
class UnitListController : public MyController, public ListTableController
{
    Q_OBJECT

public:
    // The busy mark of a create or an import (no unit set has this id).
    static constexpr int kCreateMark = -1;
    static constexpr int kPageSize = 20;

    explicit UnitListController(std::shared_ptr<UnitsUseCases> useCases = nullptr, QObject* parent = nullptr);

    void onInit() override;

    // Queries.
    bool isSelected(int id) const { return _selectedIds.contains(id); }
    bool isUnitBusy(int id) const { return _busyUnitIds.contains(id); }
    bool isCreateUnitSubmitting() const { return _busyUnitIds.contains(kCreateMark); }
    bool hasBusyUnits() const { return !_busyUnitIds.isEmpty(); }
    QList<int> selectedUnitIds() const { return _selectedOrder; }
    std::optional<Unit> getUnitById(int id) const;

    const QList<Unit>& units() const { return _units; }
    bool isLoading() const { return _isLoading; }
    const QString& search() const { return _search; }
    bool isSelectingAll() const { return _isSelectingAll; }
    bool allSelected() const { return _allSelected; }

    // Commands.
    QCoro::Task<void> loadUnits();
    using ScrollPage = ListPage<Unit>;
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset);
    void setUnitSelected(int id, bool selected);
    QCoro::Task<void> selectAllFilteredAsync();
    // The table box's side of the list.
    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& search) override;
    void selectAllFiltered() override { selectAllFilteredAsync(); }
    void deselectAllFiltered() override;
    void setRowSelected(const QString& id, bool selected) override;
    bool isRowSelected(const QString& id) const override;
    bool isListBusy() const override { return !_busyUnitIds.isEmpty(); }
    void clearSelection();
    void beginUnitBusy(int id);
    void endUnitBusy(int id);
    QCoro::Task<QList<Unit>> getUnitBatch(QList<int> ids);
    QCoro::Task<bool> createUnit(QString name, UnitData data);
    QCoro::Task<bool> updateUnit(int id, QString name, UnitData data);
    QCoro::Task<bool> deleteUnit(Unit unit);
    QCoro::Task<void> deleteSelectedUnits();
    QCoro::Task<bool> importUnitsFromFile(QByteArray bytes);

private:
    void refreshTable();
    void refreshAll();
    void addSelected(int id);
    UnitsUseCases& useCases();

    std::shared_ptr<UnitsUseCases> _unitsUseCases;
    QList<Unit> _units;
    bool _isLoading = false;
    QSet<int> _busyUnitIds;
    QSet<int> _selectedIds;
    QList<int> _selectedOrder;
    QString _search;
    bool _isSelectingAll = false;
    bool _allSelected = false;
};
