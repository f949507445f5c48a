#include "screens/billing/tariff_list_controller.h"

#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/batch_result.h"
#include "domain/billing/billing_use_cases.h"

#include <QPointer>
#include <QTimer>

TariffListController::TariffListController(std::shared_ptr<BillingUseCases> useCases, QObject* parent)
    : MyController(parent)
    , _billing(std::move(useCases))
{
    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    _searchTimer->setInterval(searchDelayMs);
    connect(_searchTimer, &QTimer::timeout, this, [this] {
        search = _pendingSearch;
        reloadRequested = true;
        _updateTable();
    });
}

TariffListController::~TariffListController() = default;

void TariffListController::onInit()
{
    if (!_billing) {
        AuthService::instance().ensureRegistryBuilt();
        _billing = getIt().getShared<BillingUseCases>();
    }
    MyController::onInit();
}

void TariffListController::onClose()
{
    _searchTimer->stop();
    MyController::onClose();
}

BillingUseCases& TariffListController::useCases()
{
    if (!_billing) {
        AuthService::instance().ensureRegistryBuilt();
        _billing = getIt().getShared<BillingUseCases>();
    }
    return *_billing;
}

void TariffListController::_updateTable()
{
    update({tableView});
}

void TariffListController::_updateTableAndToolbar()
{
    update({tableView, toolbarView});
}

QCoro::Task<bool> TariffListController::_fetchPage(int n, quint64 generation)
{
    QPointer<TariffListController> self(this);
    const std::optional<QString> searchText = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    PaginatedBillingPlans result = co_await useCases().listPlans(pageSize, n, searchText);
    if (!self || !isCurrentListGeneration(generation) || (n > 1 && page != n - 1)) {
        co_return false;
    }
    page = result.page;
    total = static_cast<int>(result.total);
    totalPages = result.totalPages;
    if (n == 1) {
        plans = std::move(result.items);
    } else {
        plans.append(result.items);
    }
    co_return true;
}

QCoro::Task<void> TariffListController::loadPlans()
{
    QPointer<TariffListController> self(this);
    isLoading = true;
    page = 0;
    plans.clear();
    total = 0;
    totalPages = 0;
    const quint64 generation = startListGeneration();
    _updateTable();
    try {
        co_await _fetchPage(1, generation);
    } catch (...) {
        if (self) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                 ERR_KEY("root.tariff_list.failed"));
        }
    }
    if (!self) {
        co_return;
    }
    isLoading = false;
    rowsChanged = true;
    _updateTableAndToolbar();
}

QCoro::Task<std::pair<QList<BillingPlan>, bool>> TariffListController::fetchPageForScroll(bool reset)
{
    QPointer<TariffListController> self(this);
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    if (reset) {
        startListGeneration();
    }
    const int before = reset ? 0 : static_cast<int>(plans.size());
    const int pageToFetch = reset ? 1 : page + 1;
    const bool current = co_await _fetchPage(pageToFetch, listGeneration());
    if (!self) {
        co_return std::pair<QList<BillingPlan>, bool>{{}, true};
    }
    if (!current) {
        // A newer refresh, search or page changed the rows meanwhile: this
        // answer adds nothing and does not end the paging of the new rows.
        co_return std::pair<QList<BillingPlan>, bool>{{}, !hasMorePages()};
    }
    // A first page replaces the list; later pages are appended to it.
    const int from = page <= 1 ? 0 : before;
    co_return std::pair<QList<BillingPlan>, bool>{plans.mid(from), page >= totalPages};
}

void TariffListController::resetSearchState(const QString& text)
{
    search = text;
    page = 0;
    plans.clear();
    total = 0;
    totalPages = 0;
    startListGeneration();
}

void TariffListController::onServerFilterChanged(const QString& text)
{
    // The text goes out as typed: spaces are part of the search.
    _pendingSearch = text;
    _searchTimer->start();
}

void TariffListController::setPlanSelected(const QString& id, bool selected)
{
    if (selected) {
        if (!_selected.contains(id)) {
            _selected.append(id);
        }
    } else {
        _selected.removeAll(id);
    }
    _updateTableAndToolbar();
}

void TariffListController::selectAllFiltered()
{
    for (const BillingPlan& plan : std::as_const(plans)) {
        if (!_selected.contains(plan.id)) {
            _selected.append(plan.id);
        }
    }
    _updateTableAndToolbar();
}

void TariffListController::deselectAllFiltered()
{
    _selected.clear();
    _updateTableAndToolbar();
}

void TariffListController::beginPlanBusy(const QString& id)
{
    _busy.insert(id);
    _updateTableAndToolbar();
}

void TariffListController::endPlanBusy(const QString& id)
{
    _busy.remove(id);
    _updateTableAndToolbar();
}

std::optional<BillingPlan> TariffListController::findPlanById(const QString& id) const
{
    for (const BillingPlan& plan : plans) {
        if (plan.id == id) {
            return plan;
        }
    }
    return std::nullopt;
}

QCoro::Task<bool> TariffListController::createPlan(QString name, QString description, QString price,
                                                   std::optional<int> periodDays, std::optional<int> maxMembers)
{
    QPointer<TariffListController> self(this);
    beginPlanBusy(createBusyId);
    bool ok = false;
    try {
        co_await useCases().createPlan(description, maxMembers, name, periodDays, price);
        ok = true;
    } catch (...) {
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                             ERR_KEY("root.tariff.create_failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        reloadRequested = true;
        _updateTable();
    }
    endPlanBusy(createBusyId);
    co_return ok;
}

QCoro::Task<bool> TariffListController::updatePlan(QString id, QString name, QString description, QString price,
                                                   std::optional<int> periodDays, std::optional<int> maxMembers)
{
    QPointer<TariffListController> self(this);
    beginPlanBusy(id);
    bool ok = false;
    try {
        co_await useCases().updatePlan(description, id, maxMembers, name, periodDays, price);
        ok = true;
    } catch (...) {
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                             ERR_KEY("root.tariff.update_failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        // The row shows the values just saved at once; the service took
        // them as sent.
        for (BillingPlan& plan : plans) {
            if (plan.id == id) {
                plan.name = name;
                plan.description = description;
                plan.price = price;
                plan.periodDays = periodDays;
                plan.maxMembers = maxMembers;
            }
        }
        rowsChanged = true;
        _updateTable();
    }
    endPlanBusy(id);
    co_return ok;
}

QCoro::Task<bool> TariffListController::changeOne(Change change, QString id)
{
    QPointer<TariffListController> self(this);
    beginPlanBusy(id);
    bool ok = false;
    try {
        switch (change) {
        case Change::activate:
            co_await useCases().activatePlan(id);
            break;
        case Change::deactivate:
            co_await useCases().deActivatePlan(id);
            break;
        case Change::remove:
            co_await useCases().deletePlan(id);
            break;
        }
        ok = true;
    } catch (...) {
        const QString key = change == Change::activate     ? ERR_KEY("root.tariff.activate_failed")
                            : change == Change::deactivate ? ERR_KEY("root.tariff.deactivate_failed")
                                                           : ERR_KEY("root.tariff.delete_failed");
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        reloadRequested = true;
        _updateTable();
    }
    endPlanBusy(id);
    co_return ok;
}

QCoro::Task<bool> TariffListController::deletePlan(QString id)
{
    return changeOne(Change::remove, std::move(id));
}

QCoro::Task<bool> TariffListController::activatePlan(QString id)
{
    return changeOne(Change::activate, std::move(id));
}

QCoro::Task<bool> TariffListController::deActivatePlan(QString id)
{
    return changeOne(Change::deactivate, std::move(id));
}

void TariffListController::showBatchResult(const BatchResult& result)
{
    const QString done = LocalizationExtension::key(TR_KEY("admin_batch_done"),
                                                    {{QStringLiteral("count"), QString::number(result.count)}});
    if (result.errors.isEmpty()) {
        AppTooltipNotifier::instance().showResolved({AppMessageStatus::info, done, std::nullopt});
        return;
    }
    // The service's own texts, one per plan that failed, shown as given.
    AppTooltipNotifier::instance().showResolved(
        {AppMessageStatus::warn, done + QLatin1Char('\n') + result.errors.join(QLatin1Char('\n')), std::nullopt});
}

QCoro::Task<bool> TariffListController::changeBatch(Change change, QStringList ids)
{
    QPointer<TariffListController> self(this);
    for (const QString& id : std::as_const(ids)) {
        _busy.insert(id);
    }
    _updateTableAndToolbar();
    bool ok = false;
    BatchResult result;
    try {
        switch (change) {
        case Change::activate:
            result = co_await useCases().activatePlanBatch(ids);
            break;
        case Change::deactivate:
            result = co_await useCases().deActivatePlanBatch(ids);
            break;
        case Change::remove:
            result = co_await useCases().deletePlanBatch(ids);
            break;
        }
        ok = true;
    } catch (...) {
        const QString key = change == Change::activate     ? ERR_KEY("root.tariff.activate_batch_failed")
                            : change == Change::deactivate ? ERR_KEY("root.tariff.deactivate_batch_failed")
                                                           : ERR_KEY("root.tariff.delete_batch_failed");
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        showBatchResult(result);
        for (const QString& id : std::as_const(ids)) {
            _selected.removeAll(id);
        }
        reloadRequested = true;
        _updateTable();
    }
    for (const QString& id : std::as_const(ids)) {
        _busy.remove(id);
    }
    _updateTableAndToolbar();
    co_return ok;
}

QCoro::Task<bool> TariffListController::deletePlanBatch(QStringList ids)
{
    return changeBatch(Change::remove, std::move(ids));
}

QCoro::Task<bool> TariffListController::activatePlanBatch(QStringList ids)
{
    return changeBatch(Change::activate, std::move(ids));
}

QCoro::Task<bool> TariffListController::deActivatePlanBatch(QStringList ids)
{
    return changeBatch(Change::deactivate, std::move(ids));
}
