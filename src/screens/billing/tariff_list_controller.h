#pragma once

#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/billing/billing_plan.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class BillingUseCases;
class QTimer;
struct BatchResult;

// The privileged list of tariff plans: the pages loaded so far, the search
// text, the selection, the plans being changed, and every change of one plan
// or of the selected ones. Views listen under "tariff_list_table" and
// "tariff_list_toolbar". The two hand-off flags ask the table to redraw its
// rows (`rowsChanged`) or to start over from the first page
// (`reloadRequested`); the table clears each when it acts on it.
class TariffListController : public MyController, public ListTableController
{
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("admin_tariff_list");
    static inline const QString tableView = QStringLiteral("tariff_list_table");
    static inline const QString toolbarView = QStringLiteral("tariff_list_toolbar");
    static inline const QString createBusyId = QStringLiteral("__create__");
    static constexpr int pageSize = 20;
    static constexpr int searchDelayMs = 320;

    // Without use cases the controller takes them from the service registry
    // when it starts.
    explicit TariffListController(std::shared_ptr<BillingUseCases> useCases = {}, QObject* parent = nullptr);
    ~TariffListController() override;

    void onInit() override;
    void onClose() override;

    // The table box's side.
    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& text) override;
    void setRowSelected(const QString& id, bool selected) override { setPlanSelected(id, selected); }
    bool isRowSelected(const QString& id) const override { return isSelected(id); }
    bool isListBusy() const override { return hasBusyPlans(); }

    // Loading and search.
    QCoro::Task<void> loadPlans();
    QCoro::Task<std::pair<QList<BillingPlan>, bool>> fetchPageForScroll(bool reset);
    void onServerFilterChanged(const QString& text);

    // Selection.
    void setPlanSelected(const QString& id, bool selected);
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    QStringList selectedPlanIds() const { return _selected; }
    bool isSelected(const QString& id) const { return _selected.contains(id); }
    bool hasSelectedPlans() const { return !_selected.isEmpty(); }
    int selectedPlansCount() const { return static_cast<int>(_selected.size()); }

    // Busy marks.
    void beginPlanBusy(const QString& id);
    void endPlanBusy(const QString& id);
    bool isPlanBusy(const QString& id) const { return _busy.contains(id); }
    bool hasBusyPlans() const { return !_busy.isEmpty(); }
    const QSet<QString>& busyIds() const { return _busy; }

    std::optional<BillingPlan> findPlanById(const QString& id) const;

    // Changes; each completes with true on success.
    QCoro::Task<bool> createPlan(QString name, QString description, QString price, std::optional<int> periodDays,
                                 std::optional<int> maxMembers);
    QCoro::Task<bool> updatePlan(QString id, QString name, QString description, QString price,
                                 std::optional<int> periodDays, std::optional<int> maxMembers);
    QCoro::Task<bool> deletePlan(QString id);
    QCoro::Task<bool> activatePlan(QString id);
    QCoro::Task<bool> deActivatePlan(QString id);
    QCoro::Task<bool> deletePlanBatch(QStringList ids);
    QCoro::Task<bool> activatePlanBatch(QStringList ids);
    QCoro::Task<bool> deActivatePlanBatch(QStringList ids);

    QList<BillingPlan> plans;
    bool isLoading = false;
    QString search;
    QTimer* searchTimer() const { return _searchTimer; }

private:
    enum class Change { activate, deactivate, remove };

    BillingUseCases& useCases();
    // Fetches page n into the list unless a newer reset came meanwhile
    // (then false: the page is dropped).
    QCoro::Task<bool> _fetchPage(int n, quint64 generation);
    QCoro::Task<bool> changeOne(Change change, QString id);
    QCoro::Task<bool> changeBatch(Change change, QStringList ids);
    void _updateTable();
    void _updateTableAndToolbar();
    static void showBatchResult(const BatchResult& result);

    std::shared_ptr<BillingUseCases> _billing;
    QSet<QString> _busy;
    QStringList _selected;
    QTimer* _searchTimer = nullptr;
    QString _pendingSearch;
};
