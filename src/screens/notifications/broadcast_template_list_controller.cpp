/*
 * Connects the list of broadcast templates to the notifications use cases. The constructor gives
 * the base class a way to fetch a page and a filter for the local search. Creating and updating go
 * through runListCall with the service call, a message and a reload, while deleting goes through
 * runNoticeBulk with a batch call. Each coroutine holds its own pointer to the use cases.
 */
#include "screens/notifications/broadcast_template_list_controller.h"

#include "app/broadcast_labels.h"
#include "app/list/list_bulk_result.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/without_result.h"
#include "domain/notifications/notifications_use_cases.h"

BroadcastTemplateListController::BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                                 QObject *parent)
    : NoticeListController(std::move(useCases), tableView, toolbarView, [](const BroadcastTemplate &t) { return t.id; },
                           parent)
{
    setNoticePageFetch([this](int page) { return fetchTemplates(page); });
    setLocalFilter([](const BroadcastTemplate &t, const QString &search) {
        // The audience goes into the search by its label, not its code, so the text a user sees
        // for it is what the search gets.
        const QString extra = broadcastAudienceExtra(broadcastTargetLabel(t.target), t.platforms, t.version);
        return broadcastMatchesQuery(t.name, extra, t.title, t.body, search);
    });
}

QCoro::Task<ListFetch<BroadcastTemplate>> BroadcastTemplateListController::fetchTemplates(int page)
{
    // The local shared pointer keeps the use cases alive while the call is suspended, even if the
    // controller goes away meanwhile.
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
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runNoticeBulk(
        bulkIds(),
        [cases](QStringList ids) {
            // The inner lambda captures nothing and takes the call and the ids as parameters.
            // Parameters are kept in the coroutine's frame, whereas captures would be gone with
            // the temporary lambda once it suspends.
            return [](QCoro::Task<BroadcastBatchDeletedResult> call, QStringList sent) -> QCoro::Task<ListBulkResult> {
                const BroadcastBatchDeletedResult result = co_await std::move(call);
                co_return listDeleteResult(result.deleted, result.errors, sent);
            }(cases->deleteBroadcastTemplatesBatch(ids), ids);
        },
        EVENT_KEY("notifications.broadcast_template_deleted"), false);
    co_await std::move(run);
}

// Doesn't go through runListCall: an exception from the service call reaches the caller, who has
// to handle it.
QCoro::Task<BroadcastTemplate> BroadcastTemplateListController::loadTemplate(QString id)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    BroadcastTemplate t = co_await cases->getBroadcastTemplate(id);
    co_return t;
}

// The signature fits the save callback of BroadcastTemplateEditDialog. For updateTemplate the
// caller has to bind the id first.
QCoro::Task<bool> BroadcastTemplateListController::createTemplate(BroadcastTemplateInput input)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runListCall(
        [cases, input = std::move(input)] { return withoutResult(cases->createBroadcastTemplate(input)); },
        [] { AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_template_created")); },
        [this]() -> QCoro::Task<void> {
            // The selection is dropped before the list is loaded again; updateTemplate, in
            // contrast, leaves it as it is.
            clearWholeSelection();
            return loadFirst();
        });
    co_return co_await std::move(run);
}

QCoro::Task<bool> BroadcastTemplateListController::updateTemplate(QString id, BroadcastTemplateInput input)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runListCall(
        [cases, id, input = std::move(input)] { return withoutResult(cases->updateBroadcastTemplate(id, input)); },
        [] { AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_template_updated")); },
        [this]() -> QCoro::Task<void> { return loadFirst(true); });
    co_return co_await std::move(run);
}

#include "moc_broadcast_template_list_controller.cpp"
