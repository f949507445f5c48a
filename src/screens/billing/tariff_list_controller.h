#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/billing/billing_plan.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BillingUseCases;

// The privileged list of tariff plans: the pages loaded so far, the search
// text (sent as typed), the selection and the plans being changed in its
// list state, and every change of one plan or of the selected ones. Views
// listen under "tariff_list_table" and "tariff_list_toolbar".
class TariffListController : public MyController, public ListState<BillingPlan, QString>
{
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("admin_tariff_list"); // not a key
    static inline const QString tableView = QStringLiteral("tariff_list_table");
    static inline const QString toolbarView = QStringLiteral("tariff_list_toolbar");
    static inline const QString createBusyId = QStringLiteral("__create__");
    static constexpr int pageSize = 20;

    // Without use cases the controller takes them from the service registry
    // when it starts.
    explicit TariffListController(std::shared_ptr<BillingUseCases> useCases = {}, QObject* parent = nullptr);
    ~TariffListController() override;

    void onInit() override;
    void onClose() override;

    // Loading and search.
    QCoro::Task<void> loadPlans() { return reload(); }
    QCoro::Task<ListPage<BillingPlan>> fetchPageForScroll(bool reset) { return fetchPage(reset); }
    // The search box changed: the text goes out as typed once the typing
    // pauses, and the table pages again from the first page.
    void onServerFilterChanged(const QString& text);
    const QList<BillingPlan>& plans() const { return rows(); }

    // Selection: select-all takes the plans loaded so far.
    void setPlanSelected(const QString& id, bool selected) { setSelected(id, selected); }
    QStringList selectedPlanIds() const { return selectedIds(); }
    bool hasSelectedPlans() const { return hasSelection(); }
    int selectedPlansCount() const { return selectedCount(); }

    // Busy marks.
    void beginPlanBusy(const QString& id) { beginBusy(id); }
    void endPlanBusy(const QString& id) { endBusy(id); }
    bool isPlanBusy(const QString& id) const { return isBusy(id); }
    bool hasBusyPlans() const { return hasBusyRows(); }

    std::optional<BillingPlan> findPlanById(const QString& id) const { return findRow(id); }

    // Changes; each completes with true on success.
    QCoro::Task<bool> createPlan(QString name, QString description, QString price, std::optional<int> periodDays,
                                 std::optional<int> maxMembers);
    QCoro::Task<bool> updatePlan(QString id, QString name, QString description, QString price,
                                 std::optional<int> periodDays, std::optional<int> maxMembers);
    QCoro::Task<bool> deletePlan(QString id);
    QCoro::Task<bool> activatePlan(QString id);
    QCoro::Task<bool> deActivatePlan(QString id);
    // One request with all `ids`; exactly the ids sent leave the selection
    // when it succeeds.
    QCoro::Task<bool> deletePlanBatch(QStringList ids);
    QCoro::Task<bool> activatePlanBatch(QStringList ids);
    QCoro::Task<bool> deActivatePlanBatch(QStringList ids);

    // The outcome of a batch: how many plans were changed, and below it the
    // service's reason for each plan it refused; the count's words follow a
    // change of language.
    static void showBatchResult(const ListBulkResult& result);

private:
    enum class Change { activate, deactivate, remove };

    BillingUseCases& useCases();
    QCoro::Task<ListFetch<BillingPlan>> fetchPlans(int page, QString search);
    QCoro::Task<bool> changeOne(Change change, QString id);
    QCoro::Task<bool> changeBatch(Change change, QStringList ids);
    QCoro::Task<ListBulkResult> batchCall(Change change, QStringList ids);

    std::shared_ptr<BillingUseCases> _billing;
};
