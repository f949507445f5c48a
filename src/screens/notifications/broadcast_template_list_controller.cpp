#include "screens/notifications/broadcast_template_list_controller.h"

#include "app/broadcast_labels.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QPointer>

BroadcastTemplateListController::BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                                 QObject *parent)
    : MyController(parent)
    , ListState(this, {tableView, toolbarView, {}}, kPageSize, [](const BroadcastTemplate &t) { return t.id; })
    , _useCases(std::move(useCases))
{
    setPageFetch([this](int page, int, QString) { return fetchTemplates(page); }, QString());
    setLocalFilter([](const BroadcastTemplate &t, const QString &search) {
        const QString extra = broadcastAudienceExtra(broadcastTargetLabel(t.target), t.platforms, t.version);
        return broadcastMatchesQuery(t.name, extra, t.title, t.body, search);
    });
}

std::shared_ptr<NotificationsUseCases> BroadcastTemplateListController::useCases()
{
    if (!_useCases)
        _useCases = getIt().getShared<NotificationsUseCases>();
    return _useCases;
}

void BroadcastTemplateListController::onInit()
{
    MyController::onInit();
    loadFirst();
}

// The table box rebuilds its rows from the shown rows on every update.
void BroadcastTemplateListController::onThemeChanged()
{
    MyController::onThemeChanged();
    rowsWereChanged();
    refreshAll();
}

void BroadcastTemplateListController::clearWholeSelection()
{
    clearSelection();
    ++selectionRevision;
}

QCoro::Task<ListFetch<BroadcastTemplate>> BroadcastTemplateListController::fetchTemplates(int page)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto call = cases->listBroadcastTemplates(kPageSize, page);
    const PaginatedBroadcastTemplates result = co_await std::move(call);
    co_return listFetchOf(result);
}

QCoro::Task<void> BroadcastTemplateListController::deleteSelected()
{
    // Only the selected rows the search shows: a template hidden by the
    // search is not deleted unseen.
    if (!canDeleteSelected())
        co_return;
    auto run = runBulk([this](QStringList ids) { return deleteBatch(std::move(ids)); },
                       [this](const ListBulkResult &result) {
                           if (!result.errors.isEmpty())
                               AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
                           else
                               AppTooltipNotifier::instance().showEvent(
                                   EVENT_KEY("notifications.broadcast_template_deleted"));
                           clearWholeSelection();
                       },
                       QString(), [this] { return loadFirst(true); });
    co_await std::move(run);
}

QCoro::Task<ListBulkResult> BroadcastTemplateListController::deleteBatch(QStringList ids)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto call = cases->deleteBroadcastTemplatesBatch(std::move(ids));
    const BroadcastBatchDeletedResult result = co_await std::move(call);
    co_return ListBulkResult{result.deleted, result.errors};
}

QCoro::Task<BroadcastTemplate> BroadcastTemplateListController::loadTemplate(QString id)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    BroadcastTemplate t = co_await cases->getBroadcastTemplate(id);
    co_return t;
}

QCoro::Task<bool> BroadcastTemplateListController::createTemplate(BroadcastTemplateInput input)
{
    co_return co_await save(std::nullopt, std::move(input));
}

QCoro::Task<bool> BroadcastTemplateListController::updateTemplate(QString id, BroadcastTemplateInput input)
{
    co_return co_await save(std::move(id), std::move(input));
}

QCoro::Task<bool> BroadcastTemplateListController::save(std::optional<QString> id, BroadcastTemplateInput input)
{
    if (anyBusy())
        co_return false;
    beginListBusy();
    QPointer<BroadcastTemplateListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        if (id) {
            co_await cases->updateBroadcastTemplate(*id, std::move(input));
        } else {
            co_await cases->createBroadcastTemplate(std::move(input));
        }
        if (!self)
            co_return true;
        if (id) {
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_template_updated"));
            co_await loadFirst(true);
        } else {
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_template_created"));
            clearWholeSelection();
            co_await loadFirst();
        }
        if (!self)
            co_return true;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        AppTooltipNotifier::instance().showErrorFromException(e);
        endListBusy();
        co_return false;
    }
    endListBusy();
    co_return true;
}
