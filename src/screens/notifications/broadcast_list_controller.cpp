#include "screens/notifications/broadcast_list_controller.h"

#include "app/acl_role_bits.h"
#include "app/broadcast_labels.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QPointer>

#include <algorithm>

const QStringList &BroadcastListController::allStatuses()
{
    static const QStringList all{QStringLiteral("pending"), QStringLiteral("sent"), QStringLiteral("canceled")};
    return all;
}

BroadcastListController::BroadcastListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                 std::function<bool()> isRoot, QObject *parent)
    : MyController(parent)
    , _useCases(std::move(useCases))
    , _isRoot(std::move(isRoot))
{
}

std::shared_ptr<NotificationsUseCases> BroadcastListController::useCases()
{
    if (!_useCases)
        _useCases = getIt().getShared<NotificationsUseCases>();
    return _useCases;
}

void BroadcastListController::onInit()
{
    MyController::onInit();
    const QStringList all = allStatuses();
    statuses = LocalStorage::getListFilterSet(filterName, QSet<QString>(all.begin(), all.end()),
                                              {QStringLiteral("pending")});
    loadFirst();
}

void BroadcastListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

// The table box rebuilds its rows from the shown rows on every update.
void BroadcastListController::updateAll()
{
    rowsChanged = true;
    update({tableView, toolbarView});
}

void BroadcastListController::updateTable()
{
    rowsChanged = true;
    update({tableView});
}

void BroadcastListController::clearSelection()
{
    selectedIds.clear();
    ++selectionRevision;
}

bool BroadcastListController::isRoot() const
{
    return _isRoot ? _isRoot() : AuthService::instance().hasPermissionSync(AclRoleBits::root());
}

std::optional<QString> BroadcastListController::apiStatus() const
{
    if (statuses.size() == 1)
        return *statuses.begin();
    return std::nullopt;
}

QList<NotificationBroadcast> BroadcastListController::filteredItems() const
{
    const bool all = std::all_of(allStatuses().begin(), allStatuses().end(),
                                 [this](const QString &s) { return statuses.contains(s); });
    QList<NotificationBroadcast> out;
    for (const NotificationBroadcast &b : items) {
        if (!all && !statuses.contains(b.status))
            continue;
        const QString base = b.createdByEmail + QLatin1Char(' ') + broadcastStatusLabel(b.status) + QLatin1Char(' ')
                             + broadcastTargetLabel(b.target);
        if (!broadcastMatchesQuery(QString(), broadcastAudienceExtra(base, b.platforms, b.version), b.title, b.body,
                                   searchQuery))
            continue;
        out.append(b);
    }
    return out;
}

QStringList BroadcastListController::visibleSelectedIds(bool pendingOnly) const
{
    QStringList out;
    for (const NotificationBroadcast &b : filteredItems()) {
        if (selectedIds.contains(b.id) && (!pendingOnly || b.isPending()))
            out.append(b.id);
    }
    return out;
}

bool BroadcastListController::canCancelSelected() const
{
    return !anyBusy() && !visibleSelectedIds(true).isEmpty();
}

bool BroadcastListController::canDeleteSelected() const
{
    return isRoot() && !anyBusy() && !visibleSelectedIds(false).isEmpty();
}

std::optional<NotificationBroadcast> BroadcastListController::findById(const QString &id) const
{
    for (const NotificationBroadcast &b : items) {
        if (b.id == id)
            return b;
    }
    return std::nullopt;
}

QCoro::Task<void> BroadcastListController::loadFirst(bool silent)
{
    const quint64 ticket = ++_loadTicket;
    if (!silent) {
        loading = true;
        updateAll();
    }
    if (statuses.isEmpty()) {
        items.clear();
        total = 0;
        totalPages = 0;
        page = 1;
        selectedIds.clear();
        loading = false;
        updateAll();
        co_return;
    }
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedBroadcasts result = co_await cases->listBroadcasts(1, apiStatus());
        if (!self)
            co_return;
        // The newest first-page load wins.
        if (ticket == _loadTicket) {
            items = result.items;
            total = int(result.total);
            totalPages = result.totalPages;
            page = result.page;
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

QCoro::Task<void> BroadcastListController::loadMore()
{
    if (loading || loadingMore || page >= totalPages || statuses.isEmpty())
        co_return;
    loadingMore = true;
    updateTable();
    const quint64 ticket = _loadTicket;
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedBroadcasts result = co_await cases->listBroadcasts(page + 1, apiStatus());
        if (!self)
            co_return;
        if (ticket == _loadTicket) {
            QList<NotificationBroadcast> next = items;
            for (const NotificationBroadcast &b : result.items) {
                const bool known = std::any_of(next.begin(), next.end(),
                                               [&b](const NotificationBroadcast &x) { return x.id == b.id; });
                if (!known)
                    next.append(b);
            }
            items = next;
            total = int(result.total);
            totalPages = result.totalPages;
            page = result.page;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    loadingMore = false;
    updateTable();
}

QCoro::Task<void> BroadcastListController::toggleStatus(QString status)
{
    if (anyBusy())
        co_return;
    if (statuses.contains(status))
        statuses.remove(status);
    else
        statuses.insert(status);
    QPointer<BroadcastListController> self(this);
    co_await LocalStorage::setListFilterSet(filterName, statuses);
    if (!self)
        co_return;
    clearSelection();
    co_await loadFirst();
}

void BroadcastListController::setSelected(const QString &id, bool checked)
{
    if (checked && !selectedIds.contains(id))
        selectedIds.append(id);
    else if (!checked)
        selectedIds.removeAll(id);
    updateAll();
}

void BroadcastListController::selectAllFiltered()
{
    for (const NotificationBroadcast &b : filteredItems()) {
        if (!selectedIds.contains(b.id))
            selectedIds.append(b.id);
    }
    updateAll();
}

void BroadcastListController::deselectAllFiltered()
{
    for (const NotificationBroadcast &b : filteredItems())
        selectedIds.removeAll(b.id);
    updateAll();
}

void BroadcastListController::setSearchQuery(const QString &text)
{
    searchQuery = text;
    updateTable();
}

QCoro::Task<void> BroadcastListController::cancelSelected()
{
    const QStringList ids = visibleSelectedIds(true);
    if (ids.isEmpty() || anyBusy())
        co_return;
    busy = true;
    updateAll();
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        BroadcastBatchCanceledResult result = co_await cases->cancelBroadcastsBatch(ids);
        if (!self)
            co_return;
        if (!result.errors.isEmpty())
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        else
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_canceled"));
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

QCoro::Task<void> BroadcastListController::deleteSelected()
{
    // Only rows the user sees: a selected row the search or the status
    // filter hides is not deleted unseen.
    const QStringList ids = visibleSelectedIds(false);
    if (ids.isEmpty() || !canDeleteSelected())
        co_return;
    busy = true;
    updateAll();
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        BroadcastBatchDeletedResult result = co_await cases->deleteBroadcastsBatch(ids);
        if (!self)
            co_return;
        if (!result.errors.isEmpty())
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        else
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_deleted"));
        clearSelection();
        co_await NotificationsInboxService::instance().refresh();
        if (!self)
            co_return;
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

QCoro::Task<bool> BroadcastListController::cancelBroadcast(QString id)
{
    if (anyBusy())
        co_return false;
    busy = true;
    updateAll();
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        co_await cases->cancelBroadcast(id);
        if (!self)
            co_return true;
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_canceled"));
        selectedIds.removeAll(id);
        co_await loadFirst(true);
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

bool BroadcastListController::isPurgeFatalError(const QString &text)
{
    const QString t = text.toLower();
    return !t.contains(QStringLiteral("is not a recipient")) && !t.contains(QStringLiteral("has no matching issue inbox"));
}

QCoro::Task<bool> BroadcastListController::purgeRecipients(QString broadcastId, QStringList userIds)
{
    if (!isRoot() || anyBusy() || userIds.isEmpty())
        co_return false;
    busy = true;
    updateAll();
    QPointer<BroadcastListController> self(this);
    bool ok = false;
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        BroadcastBatchDeletedResult result = co_await cases->purgeBroadcastRecipients(broadcastId, userIds);
        if (!self)
            co_return false;
        QStringList fatal;
        for (const QString &e : result.errors) {
            if (isPurgeFatalError(e))
                fatal.append(e);
        }
        if (!fatal.isEmpty())
            AppTooltipNotifier::instance().showErrorText(fatal.join(QLatin1Char('\n')));
        else
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("issues.inbox_purged"));
        ok = fatal.isEmpty();
        co_await NotificationsInboxService::instance().refresh();
        if (!self)
            co_return ok;
        co_await loadFirst(true);
        if (!self)
            co_return ok;
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        AppTooltipNotifier::instance().showErrorFromException(e);
        ok = false;
    }
    busy = false;
    updateAll();
    co_return ok;
}

QCoro::Task<bool> BroadcastListController::createBroadcast(CreateBroadcastInput input)
{
    if (anyBusy())
        co_return false;
    busy = true;
    updateAll();
    QPointer<BroadcastListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        co_await cases->createBroadcast(std::move(input));
        if (!self)
            co_return true;
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_created"));
        clearSelection();
        co_await loadFirst();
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

QCoro::Task<QList<BroadcastTemplate>> BroadcastListController::loadTemplatesForPicker()
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    PaginatedBroadcastTemplates page = co_await cases->listBroadcastTemplates(100, 1);
    QList<BroadcastTemplate> items = page.items;
    co_return items;
}

QCoro::Task<BroadcastTemplate> BroadcastListController::loadTemplate(QString id)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    BroadcastTemplate t = co_await cases->getBroadcastTemplate(id);
    co_return t;
}
