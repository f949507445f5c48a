#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

// What the administrators' notification lists (broadcasts, templates, every
// user's inbox) have in common: pages of 20 from the service, searched and
// filtered locally, the selection and busy marks of the list state, a full
// clearing of the selection the table box follows, bulk calls reported by
// the service's errors or the list's own event, and calls of the list's own
// that run while nothing else does. Each list gives its page fetch, its
// local filter, its ids and its operations.
template <typename Row>
class NoticeListController : public MyController, public ListState<Row, QString>
{
public:
    using State = ListState<Row, QString>;
    static constexpr int kPageSize = 20;

    // Grows with every clearing of the whole selection.
    int selectionRevision = 0;

    void onInit() override
    {
        MyController::onInit();
        restoreFilters();
        detachTask(loadFirst());
    }

    // The table box rebuilds its rows from the shown rows on every update.
    void onThemeChanged() override
    {
        MyController::onThemeChanged();
        this->rowsWereChanged();
        this->refreshAll();
    }

    const QList<Row>& items() const { return this->rows(); }
    QList<Row> filteredItems() const { return this->shownRows(); }
    bool anyBusy() const { return this->isLoading() || this->isLoadingMore() || State::isListBusy(); }
    bool isListBusy() const override { return anyBusy(); }

    QCoro::Task<void> loadFirst(bool silent = false) { return this->refreshFirstPage(silent); }
    void setSearchQuery(const QString& text) { this->resetSearchState(text); }

protected:
    // One page of the service (the list pages without the search).
    using PageFetch = std::function<QCoro::Task<ListFetch<Row>>(int page)>;
    using Call = std::function<QCoro::Task<void>()>;

    // Tests give the use cases; by default the service registry's.
    NoticeListController(std::shared_ptr<NotificationsUseCases> useCases, const QString& tableView,
                         const QString& toolbarView, typename State::IdOf idOf, QObject* parent)
        : MyController(parent)
        , State(this, {tableView, toolbarView, {}}, kPageSize, std::move(idOf))
        , _useCases(std::move(useCases))
    {
    }

    // Before the first page: the filters the user left set.
    virtual void restoreFilters() {}

    void setNoticePageFetch(PageFetch fetch)
    {
        this->setPageFetch([fetch = std::move(fetch)](int page, int, QString) { return fetch(page); }, QString());
    }

    std::shared_ptr<NotificationsUseCases> useCases()
    {
        if (!_useCases) {
            _useCases = getIt().getShared<NotificationsUseCases>();
        }
        return _useCases;
    }

    void clearWholeSelection()
    {
        this->clearSelection();
        ++selectionRevision;
    }

    // One bulk call over `ids`: the service's errors, or `doneEvent`, are
    // shown and the whole selection cleared; then the list is read again
    // in place (after the user's inbox, when `refreshInbox`).
    QCoro::Task<void> runNoticeBulk(QStringList ids, std::function<QCoro::Task<ListBulkResult>(QStringList)> call,
                                    QString doneEvent, bool refreshInbox)
    {
        auto run = this->runBulkOn(
            std::move(ids), std::move(call),
            [doneEvent](const ListBulkResult& result) {
                if (!result.errors.isEmpty()) {
                    AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
                } else {
                    AppTooltipNotifier::instance().showEvent(doneEvent);
                }
            },
            QString(), [this, refreshInbox] {
                this->clearWholeSelection();
                return refreshAfterChange(refreshInbox);
            });
        co_await std::move(run);
    }

    // Reads the list again in place, after the user's inbox when
    // `refreshInbox` (the change reached it).
    QCoro::Task<void> refreshAfterChange(bool refreshInbox)
    {
        QPointer<MyController> self(this);
        if (refreshInbox) {
            co_await NotificationsInboxService::instance().refresh();
            if (!self) {
                co_return;
            }
        }
        co_await loadFirst(true);
    }

    // One call of the list's own, refused while anything runs: the list is
    // busy until `call` and then `after` have run. What the call ends with
    // (`report` on success, else its failure) is said to the user who asked
    // whatever became of the list, and to nobody once that sign-in has
    // ended: `report` touches nothing of the list, which `after` alone
    // does, while the list is there. Answers whether the call succeeded.
    QCoro::Task<bool> runListCall(Call call, std::function<void()> report, Call after)
    {
        if (anyBusy()) {
            co_return false;
        }
        this->beginListBusy();
        QPointer<MyController> self(this);
        const AppMessageScope said = SessionScope::signInMessages();
        try {
            auto running = call();
            co_await std::move(running);
        } catch (...) {
            {
                const AppMessageScopeGuard within(said);
                AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
            }
            if (self) {
                this->endListBusy();
            }
            co_return false;
        }
        if (report) {
            const AppMessageScopeGuard within(said);
            report();
        }
        if (!self) {
            co_return true;
        }
        if (after) {
            try {
                auto following = after();
                co_await std::move(following);
            } catch (...) {
                if (!self) {
                    co_return true;
                }
                AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
            }
            if (!self) {
                co_return true;
            }
        }
        this->endListBusy();
        co_return true;
    }

private:
    std::shared_ptr<NotificationsUseCases> _useCases;
};
