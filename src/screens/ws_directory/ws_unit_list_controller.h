#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/units/ws_unit.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

class WsUnitsUseCases;

// State of the connected workspace's unit sets: pages of 20 with a search,
// the selection, busy marks and every operation of the screen. Views listen
// under "ws_unit_list_table", "ws_unit_list_toolbar" and
// "ws_unit_list_dialogs". Changes need the member's manager rights.
class WsUnitListController : public MyController, public ListTableController
{
    Q_OBJECT

public:
    static constexpr int kCreateMark = -1;
    static constexpr int kPageSize = 20;
    static inline const QString tableId = QStringLiteral("ws_unit_list_table");
    static inline const QString toolbarId = QStringLiteral("ws_unit_list_toolbar");
    static inline const QString dialogsId = QStringLiteral("ws_unit_list_dialogs");

    explicit WsUnitListController(std::shared_ptr<WsUnitsUseCases> useCases = nullptr, QObject* parent = nullptr);

    void onInit() override;

    bool isSelected(int id) const { return _selectedIds.contains(id); }
    bool isUnitBusy(int id) const { return _busyUnitIds.contains(id); }
    bool isCreateUnitSubmitting() const { return _busyUnitIds.contains(kCreateMark); }
    bool hasBusyUnits() const { return !_busyUnitIds.isEmpty(); }
    QList<int> selectedUnitIds() const { return _selectedOrder; }
    std::optional<WsUnit> getUnitById(int id) const;
    const QList<WsUnit>& units() const { return _units; }
    bool isLoading() const { return _isLoading; }
    const QString& search() const { return _search; }
    bool allSelected() const { return _allSelected; }

    QCoro::Task<void> loadUnits();
    QCoro::Task<ListPage<WsUnit>> fetchPageForScroll(bool reset);
    void setUnitSelected(int id, bool selected);
    QCoro::Task<void> selectAllFilteredAsync();
    void clearSelection();
    void beginUnitBusy(int id);
    void endUnitBusy(int id);

    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& search) override;
    void selectAllFiltered() override { selectAllFilteredAsync(); }
    void deselectAllFiltered() override;
    void setRowSelected(const QString& id, bool selected) override;
    bool isRowSelected(const QString& id) const override;
    bool isListBusy() const override { return !_busyUnitIds.isEmpty(); }

    // Failures reach the caller.
    QCoro::Task<QList<WsUnit>> getUnitBatch(QList<int> ids);
    QCoro::Task<bool> createUnit(QString name, UnitData units);
    QCoro::Task<bool> updateUnit(int id, QString name, UnitData units);
    QCoro::Task<bool> deleteUnit(WsUnit unit);
    QCoro::Task<void> deleteSelectedUnits();
    QCoro::Task<bool> importUnitsFromFile(QByteArray bytes);

private:
    void refreshTable();
    void refreshAll();
    void addSelected(int id);
    WsUnitsUseCases& useCases();

    std::shared_ptr<WsUnitsUseCases> _wsUnitsUseCases;
    QList<WsUnit> _units;
    bool _isLoading = false;
    QSet<int> _busyUnitIds;
    QSet<int> _selectedIds;
    QList<int> _selectedOrder;
    QString _search;
    bool _isSelectingAll = false;
    bool _allSelected = false;
};
