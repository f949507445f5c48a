#include "screens/notifications/broadcast_template_list_controller.h"

#include "app/broadcast_labels.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QPointer>

#include <algorithm>

namespace {
constexpr int kPageSize = 20;
}

BroadcastTemplateListController::BroadcastTemplateListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                                 QObject *parent)
    : MyController(parent)
    , _useCases(std::move(useCases))
{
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

void BroadcastTemplateListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

// The table box rebuilds its rows from the shown rows on every update.
void BroadcastTemplateListController::updateAll()
{
    rowsChanged = true;
    update({tableView, toolbarView});
}

void BroadcastTemplateListController::updateTable()
{
    rowsChanged = true;
    update({tableView});
}

void BroadcastTemplateListController::clearSelection()
{
    selectedIds.clear();
    ++selectionRevision;
}

QList<BroadcastTemplate> BroadcastTemplateListController::filteredItems() const
{
    QList<BroadcastTemplate> out;
    for (const BroadcastTemplate &t : items) {
        const QString extra = broadcastAudienceExtra(broadcastTargetLabel(t.target), t.platforms, t.version);
        if (broadcastMatchesQuery(t.name, extra, t.title, t.body, searchQuery))
            out.append(t);
    }
    return out;
}

std::optional<BroadcastTemplate> BroadcastTemplateListController::findById(const QString &id) const
{
    for (const BroadcastTemplate &t : items) {
        if (t.id == id)
            return t;
    }
    return std::nullopt;
}

QCoro::Task<void> BroadcastTemplateListController::loadFirst(bool silent)
{
    const quint64 ticket = ++_loadTicket;
    if (!silent) {
        loading = true;
        updateAll();
    }
    QPointer<BroadcastTemplateListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedBroadcastTemplates result = co_await cases->listBroadcastTemplates(kPageSize, 1);
        if (!self)
            co_return;
        if (ticket == _loadTicket) {
            items = result.items;
            total = int(result.total);
            page = result.page;
            totalPages = result.totalPages;
            QStringList kept;
            for (const QString &id : selectedIds) {
                if (findById(id))
                    kept.append(id);
            }
            selectedIds = kept;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        if (!silent && ticket == _loadTicket)
            AppTooltipNotifier::instance().showErrorFromException(e);
    }
    if (ticket == _loadTicket)
        loading = false;
    updateAll();
}

QCoro::Task<void> BroadcastTemplateListController::loadMore()
{
    if (loading || loadingMore || page >= totalPages)
        co_return;
    loadingMore = true;
    updateTable();
    const quint64 ticket = _loadTicket;
    QPointer<BroadcastTemplateListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedBroadcastTemplates result = co_await cases->listBroadcastTemplates(kPageSize, page + 1);
        if (!self)
            co_return;
        if (ticket == _loadTicket) {
            for (const BroadcastTemplate &t : result.items) {
                if (!findById(t.id))
                    items.append(t);
            }
            total = int(result.total);
            page = result.page;
            totalPages = result.totalPages;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    loadingMore = false;
    updateTable();
}

void BroadcastTemplateListController::setSearchQuery(const QString &text)
{
    searchQuery = text;
    updateTable();
}

void BroadcastTemplateListController::setSelected(const QString &id, bool checked)
{
    if (checked && !selectedIds.contains(id))
        selectedIds.append(id);
    else if (!checked)
        selectedIds.removeAll(id);
    updateAll();
}

void BroadcastTemplateListController::selectAllFiltered()
{
    for (const BroadcastTemplate &t : filteredItems()) {
        if (!selectedIds.contains(t.id))
            selectedIds.append(t.id);
    }
    updateAll();
}

void BroadcastTemplateListController::deselectAllFiltered()
{
    for (const BroadcastTemplate &t : filteredItems())
        selectedIds.removeAll(t.id);
    updateAll();
}

QCoro::Task<void> BroadcastTemplateListController::deleteSelected()
{
    // Only the selected rows the search shows: a template hidden by the
    // search is not deleted unseen.
    QStringList ids;
    for (const BroadcastTemplate &t : filteredItems()) {
        if (selectedIds.contains(t.id))
            ids.append(t.id);
    }
    if (ids.isEmpty() || anyBusy())
        co_return;
    busy = true;
    updateAll();
    QPointer<BroadcastTemplateListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        BroadcastBatchDeletedResult result = co_await cases->deleteBroadcastTemplatesBatch(ids);
        if (!self)
            co_return;
        if (!result.errors.isEmpty())
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        else
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_template_deleted"));
        clearSelection();
        co_await loadFirst(true);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    busy = false;
    updateAll();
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
    busy = true;
    updateAll();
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
            clearSelection();
            co_await loadFirst();
        }
        if (!self)
            co_return true;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        AppTooltipNotifier::instance().showErrorFromException(e);
        busy = false;
        updateAll();
        co_return false;
    }
    busy = false;
    updateAll();
    co_return true;
}
