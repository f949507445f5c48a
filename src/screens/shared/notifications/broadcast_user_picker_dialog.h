#pragma once

#include "screens/shared/notifications/broadcast_picked_user.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class BroadcastLabeledCheckbox;
class KitLoadFailed;
class KitProgressRing;
class NotificationsUseCases;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimer;

// Loads one page of users for the picker: page, limit and search (none for
// an empty one).
using BroadcastUserPageLoader =
    std::function<QCoro::Task<BroadcastUserPickerPage>(int page, int limit, std::optional<QString> search)>;

// A modal multi-select picker of users: one page of at most 50 users,
// narrowed by a search the service applies (320 ms after typing). Picked
// users stay picked across searches. Only the answer of the newest load is
// shown: an older search's answer arriving late is dropped.
class BroadcastUserPickerDialog : public FormModalTemplate {
    Q_OBJECT
public:
    static constexpr int kLimit = 50;
    static constexpr int kSearchDelayMs = 320;

    // `loadPage`: the source of users (the recipients of a broadcast);
    // empty: every user account, blocked ones left out.
    BroadcastUserPickerDialog(QWidget *context, QList<BroadcastPickedUser> initial, bool allSelectedMeansAll,
                              BroadcastUserPageLoader loadPage);
    ~BroadcastUserPickerDialog() override;

    QLineEdit *searchField() const { return _search; }
    BroadcastLabeledCheckbox *allVisibleBox() const { return _all; }
    QListWidget *list() const { return _list; }
    QString emptyText() const;
    QString countText() const;

    const QList<BroadcastPickedUser> &visibleUsers() const { return _users; }
    const QList<BroadcastPickedUser> &picked() const { return _picked; }
    int total() const { return int(_total); }
    int totalPages() const { return _totalPages; }
    bool isLoading() const { return _loading; }
    // The last page could not be loaded: with no users shown, said so with
    // a retry.
    bool loadFailed() const { return _loadFailed; }
    // A typed search waits for its delay.
    bool isSearchPending() const;
    bool isRecipientsPicker() const { return _recipients; }

    void toggle(const BroadcastPickedUser &user, bool pick);
    bool allVisibleSelected() const;
    void toggleAllVisible();
    bool pickedEveryone() const;
    void clearSearch();
    void confirm();

    // The result once confirmed; none when cancelled.
    const std::optional<QList<BroadcastPickedUser>> &result() const { return _result; }

private:
    QCoro::Task<void> load();
    void onSearch();
    void render();
    int indexOf(const QString &id) const;

    bool _allSelectedMeansAll;
    BroadcastUserPageLoader _loadPage;
    bool _recipients;
    QList<BroadcastPickedUser> _picked;
    QList<BroadcastPickedUser> _users;
    qint64 _total = 0;
    int _totalPages = 1;
    bool _loading = false;
    bool _loadFailed = false;
    bool _confirming = false;
    quint64 _ticket = 0;
    std::optional<QList<BroadcastPickedUser>> _result;
    QStringList _renderedIds;

    QLineEdit *_search;
    KitProgressRing *_searchState;
    QWidget *_spinner;
    BroadcastLabeledCheckbox *_all;
    QLabel *_count;
    QStackedWidget *_stack;
    QLabel *_empty;
    KitLoadFailed *_failed;
    QListWidget *_list;
    QTimer *_timer;
};

// Opens the picker; completes with the picked users (an empty list with
// `allSelectedMeansAll` when everyone is picked), or none when cancelled.
QCoro::Task<std::optional<QList<BroadcastPickedUser>>>
showBroadcastUserPickerDialog(QWidget *context, QList<BroadcastPickedUser> initial, bool allSelectedMeansAll = false,
                              BroadcastUserPageLoader loadPage = {});

// The recipients of a broadcast as picker pages.
BroadcastUserPageLoader broadcastRecipientsLoader(std::shared_ptr<NotificationsUseCases> useCases,
                                                  QString broadcastId);

// Users whose inbox copies are purged: their ids, or none when cancelled;
// an empty pick is refused with a message (none).
QCoro::Task<std::optional<QStringList>> pickInboxPurgeUserIds(QWidget *context);
QCoro::Task<std::optional<QStringList>> pickBroadcastPurgeUserIds(QWidget *context, QString broadcastId,
                                                                  std::shared_ptr<NotificationsUseCases> useCases = {});
