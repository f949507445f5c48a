/*
 * Loads billing plans page by page for a list screen and carries out every change to them, one
 * plan at a time or in bulk. The list state inherited from ListState asks fetchPlans for pages and
 * holds the rows, the selection and the busy marks. Single changes share one course: mark busy,
 * await the service, report a failure, then touch the list only if the controller still exists,
 * and clear the mark last. Bulk changes go through changeBatch, which hands batchCall to the
 * shared bulk runner. All service calls go through useCases(), which fills _billing on first need.
 */
#include "screens/billing/tariff_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "domain/batch_result.h"
#include "domain/billing/billing_use_cases.h"

#include <QPointer>

// Gives the list state what it needs to work on plans: the views to notify, the page size, and the
// plan id as the identity used for selection, busy marks and row lookup. The use cases may be null
// here, because useCases() fetches them later.
TariffListController::TariffListController(std::shared_ptr<BillingUseCases> useCases, QObject* parent)
    : MyController(parent)
    , ListState(this, {tableView, toolbarView, {}}, pageSize, [](const BillingPlan& plan) { return plan.id; })
    , _billing(std::move(useCases))
{
    // The fetch callback ignores its second argument, since fetchPlans sends the controller's own
    // pageSize, the same constant given to ListState above. The two must stay equal, or the list
    // state would page by a different size than the service is asked for.
    setPageFetch([this](int page, int, QString search) { return fetchPlans(page, std::move(search)); },
                 ERR_KEY("root.tariff_list.failed"));
    // Spaces are part of the search.
    keepSearchAsTyped();
}

TariffListController::~TariffListController() = default;

void TariffListController::onInit()
{
    // Called for its side effect: it resolves _billing before the base class starts, so anything
    // started from there finds the use cases ready.
    useCases();
    MyController::onInit();
}

void TariffListController::onClose()
{
    // A search still waiting for the typing to pause holds a callback that captures this. It is
    // dropped before the base class closes, so that it does not reset and reload a closed list.
    typedSearch.cancel();
    MyController::onClose();
}

// Returns the use cases, taking them from the registry only when none were given to the
// constructor. A controller built with its own use cases therefore never touches AuthService or
// the registry here. The reference stays valid as long as _billing holds the object.
BillingUseCases& TariffListController::useCases()
{
    if (!_billing) {
        // The registry has to be built before the lookup on the next line, which takes the use
        // cases from it.
        AuthService::instance().ensureRegistryBuilt();
        _billing = getIt().getShared<BillingUseCases>();
    }
    return *_billing;
}

QCoro::Task<ListFetch<BillingPlan>> TariffListController::fetchPlans(int page, QString search)
{
    // An empty search becomes "no search" instead of an empty text. A search of a single space is
    // not empty, so it is sent as it stands.
    std::optional<QString> searchText;
    if (!search.isEmpty()) {
        searchText = search;
    }
    auto call = useCases().listPlans(pageSize, page, searchText);
    const PaginatedBillingPlans result = co_await std::move(call);
    co_return listFetchOf(result);
}

void TariffListController::onServerFilterChanged(const QString& text)
{
    // When the typed text is delivered, the search state is reset to it first, so that the reload
    // requested next runs with the new text. The refresh then lets the table follow.
    typedSearch.type(text, [this](const QString& typed) {
        resetSearchState(typed);
        requestReload();
        refreshTable();
    });
}

QCoro::Task<bool> TariffListController::createPlan(QString name, QString description, QString price,
                                                   std::optional<int> periodDays, std::optional<int> maxMembers)
{
    // The controller can be destroyed while the service call is awaited, and the coroutine still
    // resumes afterwards. This pointer turns null in that case, and it is checked before any
    // member is used again.
    QPointer<TariffListController> self(this);
    // Said to its user whatever became of the list.
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    // A new plan has no id yet, so a fixed marker id stands in for it among the busy marks.
    beginPlanBusy(createBusyId);
    bool ok = false;
    try {
        // The service takes its arguments in another order than this method does. Name,
        // description and price are all QString, so a swapped pair would still compile.
        co_await useCases().createPlan(description, maxMembers, name, periodDays, price);
        ok = true;
    } catch (...) {
        // Runs before the check of self, so it may use only what the coroutine holds itself. The
        // message scope was taken at the start for this reason.
        showFailure(said, ERR_KEY("root.tariff.create_failed"));
    }
    // With the controller gone there is no list to refresh and no busy mark to clear, but the
    // caller still learns whether the service call succeeded.
    if (!self) {
        co_return ok;
    }
    if (ok) {
        requestReload();
        refreshTable();
    }
    // Reached after success and failure alike, so a failed call does not leave the mark set.
    endPlanBusy(createBusyId);
    co_return ok;
}

// Works like createPlan, except that success changes the loaded row in place and requests no
// reload, so the pages loaded so far stay. The arguments are taken by value because they are read
// again after the await, when a caller's references could be gone.
QCoro::Task<bool> TariffListController::updatePlan(QString id, QString name, QString description, QString price,
                                                   std::optional<int> periodDays, std::optional<int> maxMembers)
{
    QPointer<TariffListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    beginPlanBusy(id);
    bool ok = false;
    try {
        co_await useCases().updatePlan(description, id, maxMembers, name, periodDays, price);
        ok = true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.tariff.update_failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        // The row shows the values just saved at once; the service took
        // them as sent.
        changeRow(id, [&](BillingPlan plan) {
            // Only the edited fields are overwritten. The lambda gets the existing plan and
            // returns it, so its id, active state and creation time carry over.
            plan.name = name;
            plan.description = description;
            plan.price = price;
            plan.periodDays = periodDays;
            plan.maxMembers = maxMembers;
            return plan;
        });
        refreshTable();
    }
    endPlanBusy(id);
    co_return ok;
}

// Common course of the three changes that need nothing but an id. The enum picks both the service
// call and the error key, so a new Change value needs a branch in each place.
QCoro::Task<bool> TariffListController::changeOne(Change change, QString id)
{
    QPointer<TariffListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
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
        showFailure(said, key);
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        // Unlike updatePlan, nothing is patched locally: the changed status or the missing row
        // comes from the service with the reload.
        requestReload();
        refreshTable();
    }
    endPlanBusy(id);
    co_return ok;
}

QCoro::Task<bool> TariffListController::deletePlan(QString id)
{
    // Not a coroutine itself: it passes on the task of changeOne, which takes over the id and
    // keeps it across its await. The other two single changes do the same.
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

void TariffListController::showBatchResult(const ListBulkResult& result)
{
    // The service's own texts, one per plan that failed, shown as given
    // below the count; the count's words follow a change of language.
    const qint64 count = result.count;
    const QStringList errors = result.errors;
    // The lambda owns copies of the count and the errors, so it can build the text again after
    // result is gone. With a count of 3 and two errors, the text is the count line followed by two
    // lines, one per error.
    const auto text = [count, errors]() -> QString {
        QString text = LocalizationExtension::key(TR_KEY("admin_batch_done"),
                                                  {{QStringLiteral("count"), QString::number(count)}});
        if (!errors.isEmpty()) {
            text += QLatin1Char('\n') + errors.join(QLatin1Char('\n'));
        }
        return text;
    };
    // One error is enough for a warning, even when other plans were changed.
    AppTooltipNotifier::instance().showMade(errors.isEmpty() ? AppMessageStatus::info : AppMessageStatus::warn, text,
                                            TR_KEY("admin_batch_done"));
}

QCoro::Task<ListBulkResult> TariffListController::batchCall(Change change, QStringList ids)
{
    BatchResult result;
    // The ids are moved into the service call below, so this copy is what remains for the delete
    // result, which needs to know which ids were sent.
    const QStringList sent = ids;
    switch (change) {
    case Change::activate: {
        auto call = useCases().activatePlanBatch(std::move(ids));
        result = co_await std::move(call);
        break;
    }
    case Change::deactivate: {
        auto call = useCases().deActivatePlanBatch(std::move(ids));
        result = co_await std::move(call);
        break;
    }
    case Change::remove: {
        auto call = useCases().deletePlanBatch(std::move(ids));
        result = co_await std::move(call);
        co_return listDeleteResult(result.count, result.errors, sent);
    }
    }
    // Activating and deactivating report only the count and the errors; deleting has returned
    // above with the sent ids as well. Exceptions are not caught in this method, so they reach
    // whoever awaits it.
    co_return ListBulkResult{result.count, result.errors};
}

QCoro::Task<bool> TariffListController::changeBatch(Change change, QStringList ids)
{
    const QString failedKey = change == Change::activate     ? ERR_KEY("root.tariff.activate_batch_failed")
                              : change == Change::deactivate ? ERR_KEY("root.tariff.deactivate_batch_failed")
                                                             : ERR_KEY("root.tariff.delete_batch_failed");
    // The bulk runner gets the request to make, the way to show its result, the error key for a
    // failure, and a follow-up that requests a reload. The lambda receives the ids as the runner
    // passes them, not the list given to this method.
    auto run = runBulkOn(std::move(ids), [this, change](QStringList sent) { return batchCall(change, std::move(sent)); },
                         [](const ListBulkResult& result) { showBatchResult(result); }, failedKey,
                         afterBulkChanging([this] { requestReload(); }));
    const bool ok = co_await std::move(run);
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

#include "moc_tariff_list_controller.cpp"
