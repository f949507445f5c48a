/*
 * Lets the user search a paged list of users and pick several, then hands back the picks. Typing
 * restarts a timer that leads to load(), which fills _users; render() redraws the widgets from
 * _users, _picked and the loading and failure flags. Ticks change _picked, which is kept apart
 * from the visible page and so survives a new search. confirm() stores the result before
 * accepting, and the show function copies it out. The purge helpers at the end reduce the picks to
 * ids.
 */
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/admin/root_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/shared/notifications/broadcast_labeled_checkbox.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions userPickerOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_broadcast_pick_users"));
    options.sizing.width = 560;
    options.sizing.minWidth = 440;
    options.sizing.maxWidth = 600;
    options.sizing.minHeight = 460;
    return options;
}

BroadcastUserPageLoader accountsLoader()
{
    // The lambda captures nothing, so its coroutine does not depend on the lambda object after
    // suspending; `root` keeps the use cases alive during the request.
    return [](int page, int limit, std::optional<QString> search) -> QCoro::Task<BroadcastUserPickerPage> {
        std::shared_ptr<RootUseCases> root = getIt().getShared<RootUseCases>();
        PaginatedUsers users = co_await root->listUsers(limit, page, search);
        BroadcastUserPickerPage out;
        for (const User &u : users.items) {
            // Blocked accounts are dropped after paging, so a page can hold fewer than `limit`
            // users while total and totalPages stay the service's own numbers.
            if (!u.blocked)
                out.users.append({u.id, u.email, u.name});
        }
        out.total = users.total;
        out.totalPages = users.totalPages;
        co_return out;
    };
}

QString pickedCountText(int count)
{
    return Translator::translate(TR_KEY("admin_broadcast_users_selected"), {{QStringLiteral("count"), count}});
}

} // namespace

// An empty `loadPage` means the list of accounts. A given one is taken as a recipients list, which
// affects the text shown when nothing is found.
BroadcastUserPickerDialog::BroadcastUserPickerDialog(QWidget *context, QList<BroadcastPickedUser> initial,
                                                     bool allSelectedMeansAll, BroadcastUserPageLoader loadPage)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), userPickerOptions())
    , _allSelectedMeansAll(allSelectedMeansAll)
    , _loadPage(loadPage ? loadPage : accountsLoader())
    , _recipients(bool(loadPage))
{
    setObjectName(QStringLiteral("BroadcastUserPickerDialog"));
    for (const BroadcastPickedUser &u : initial) {
        // Keeps ids unique in _picked; for a repeated id the later data wins at the earlier
        // position. Otherwise unticking a user, which removes one element, would leave a second
        // one picked.
        const int at = indexOf(u.id);
        if (at >= 0)
            _picked[at] = u;
        else
            _picked.append(u);
    }
    // The cast relies on the body being the FormSubmitScope passed to the base class above.
    auto *scope = static_cast<FormSubmitScope *>(body());
    QPointer<BroadcastUserPickerDialog> self(this);
    scope->setOnSubmit([self] {
        if (self)
            self->confirm();
    });
    auto *column = kitBareColumn(scope->child());

    auto *searchRow = new QHBoxLayout;
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("search"));
    _search->setPlaceholderText(kitTranslate(TR_KEY("search")));
    _search->setClearButtonEnabled(true);
    KitFieldStyle::Look searchLook;
    searchLook.fill = QStringLiteral("rgba(100, 116, 139, 36)");
    searchLook.paddingX = 8;
    searchLook.paddingY = 6;
    KitFieldStyle::apply(_search, QStringLiteral("QLineEdit"), searchLook);
    searchRow->addWidget(_search, 1);
    _searchState = new KitProgressRing(18, 2);
    _searchState->hide();
    searchRow->addWidget(_searchState);
    column->addLayout(searchRow);
    column->addSpacing(10);

    auto *allRow = new QHBoxLayout;
    // The reported state is ignored: toggleAllVisible decides from the picks themselves.
    _all = new BroadcastLabeledCheckbox(false, QString(), [self](bool) {
        if (self)
            self->toggleAllVisible();
    });
    _all->setObjectName(QStringLiteral("allVisible"));
    allRow->addWidget(_all);
    _count = new QLabel;
    _count->setObjectName(QStringLiteral("pickedCount"));
    allRow->addWidget(_count, 1);
    column->addLayout(allRow);
    column->addSpacing(6);

    _stack = new QStackedWidget;
    // A fixed height keeps the dialog from changing size as spinner, empty text, list and failure
    // take turns.
    _stack->setFixedHeight(280);
    _spinner = new QWidget;
    auto *spin = new QVBoxLayout(_spinner);
    spin->addStretch(1);
    spin->addLayout(kitCentred(new KitProgressRing(28, 2.4)));
    spin->addStretch(1);
    _empty = new QLabel;
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("users"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } QListWidget::item { padding: 6px; }"));
    // A page that could not be loaded: said so, with a retry.
    _failed = new KitLoadFailed([this] { detachTask(load()); });
    _failed->setObjectName(QStringLiteral("userPickerFailed"));
    _stack->addWidget(_spinner);
    _stack->addWidget(_empty);
    _stack->addWidget(_list);
    _stack->addWidget(_failed);
    column->addWidget(_stack);
    column->addSpacing(16);

    auto *ok = new FormPrimaryButton(kitKeyLabel(TR_KEY("ok"), Qt::white), [self] {
        if (self)
            self->confirm();
    });
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFixedWidth(260);
    auto *cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), FrameColors::primary()), [self] {
        if (self)
            self->reject();
    });
    cancel->setFixedWidth(260);
    column->addLayout(kitCentred(ok));
    column->addSpacing(10);
    column->addLayout(kitCentred(cancel));

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(kSearchDelayMs);
    connect(_timer, &QTimer::timeout, this, [this] { detachTask(load()); });
    // Emptying the field, also with its clear button, loads the full list at once; other changes
    // wait for the timer.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty()) {
            clearSearch();
            return;
        }
        onSearch();
    });
    // Must come after the widgets are built, since render() uses them; the same holds for load(),
    // which renders before it asks.
    render();
    _search->setFocus();
    detachTask(load());
}

BroadcastUserPickerDialog::~BroadcastUserPickerDialog()
{
    _timer->stop();
}

// Position in _picked, or -1. Picks are matched by id alone, so a changed name or e-mail still
// finds the same user.
int BroadcastUserPickerDialog::indexOf(const QString &id) const
{
    for (int i = 0; i < _picked.size(); ++i) {
        if (_picked.at(i).id == id)
            return i;
    }
    return -1;
}

bool BroadcastUserPickerDialog::isSearchPending() const
{
    // True from the last keystroke until the timer fires, not while the request itself is running.
    return _timer->isActive();
}

QString BroadcastUserPickerDialog::emptyText() const
{
    // Blanks count as no search, as in load(). An empty recipients list then gets its own text
    // instead of the general one.
    if (_recipients && _search->text().trimmed().isEmpty())
        return kitTranslate(TR_KEY("admin_broadcast_no_recipients"));
    return kitTranslate(TR_KEY("no_data"));
}

QString BroadcastUserPickerDialog::countText() const
{
    return pickedCountText(int(_picked.size()));
}

QCoro::Task<void> BroadcastUserPickerDialog::load()
{
    // Each load takes a new number and its reply counts only while that number is the latest. If
    // load 2 is overtaken by load 3, the reply to 2 is dropped even when it arrives last.
    const quint64 ticket = ++_ticket;
    _loading = true;
    render();
    const QString trimmed = _search->text().trimmed();
    const std::optional<QString> search = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    QPointer<BroadcastUserPickerDialog> self(this);
    // A local copy keeps the loader alive through the wait, even if the dialog and its _loadPage
    // are destroyed.
    BroadcastUserPageLoader loader = _loadPage;
    try {
        BroadcastUserPickerPage page = co_await loader(1, kLimit, search);
        if (!self || ticket != self->_ticket)
            co_return; // closed, or a newer search was started
        _users = page.users;
        _loadFailed = false;
        // The totals describe the whole list, and pickedEveryone() compares picks with them. A
        // search that finds 3 of 120 users must not set the total to 3.
        if (!search) {
            _total = page.total;
            _totalPages = std::max(1, page.totalPages);
        }
    } catch (...) {
        if (!self)
            co_return;
        // The ticket is a member, so it can be read only after the check on `self`. The failure of
        // an overtaken search is neither shown nor recorded.
        if (ticket == _ticket) {
            // _users stays as it was, so render() shows the failure page only when there are no
            // earlier rows to keep.
            _loadFailed = true;
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
        }
    }
    // An overtaken load leaves _loading set, because the newer one still runs and clears it
    // itself.
    if (!self || ticket != _ticket)
        co_return;
    _loading = false;
    render();
}

void BroadcastUserPickerDialog::onSearch()
{
    render();
    // Starting a running timer restarts it, so a burst of keystrokes ends in one request.
    _timer->start();
}

void BroadcastUserPickerDialog::clearSearch()
{
    _timer->stop();
    if (!_search->text().isEmpty()) {
        // Without the blocker, clear() would emit textChanged, whose handler calls this method
        // again and starts a second load.
        const QSignalBlocker block(_search);
        _search->clear();
    }
    detachTask(load());
}

void BroadcastUserPickerDialog::toggle(const BroadcastPickedUser &user, bool pick)
{
    const int at = indexOf(user.id);
    if (pick) {
        // Picking a user already in the list refreshes the stored name and e-mail without moving
        // the entry.
        if (at >= 0)
            _picked[at] = user;
        else
            _picked.append(user);
    } else if (at >= 0) {
        _picked.removeAt(at);
    }
    render();
}

bool BroadcastUserPickerDialog::allVisibleSelected() const
{
    // An empty page counts as not selected, or the box would be ticked with nothing below it.
    if (_users.isEmpty())
        return false;
    for (const BroadcastPickedUser &u : _users) {
        if (indexOf(u.id) < 0)
            return false;
    }
    return true;
}

// Works on the loaded users alone. With A, B and C shown and A and D picked, one click adds B and
// C, and the next removes A, B and C; D, from an earlier search, stays picked.
void BroadcastUserPickerDialog::toggleAllVisible()
{
    if (_users.isEmpty()) {
        // A click has already flipped the box, so drawing again puts it back.
        render();
        return;
    }
    if (allVisibleSelected()) {
        for (const BroadcastPickedUser &u : _users) {
            const int at = indexOf(u.id);
            if (at >= 0)
                _picked.removeAt(at);
        }
    } else {
        for (const BroadcastPickedUser &u : _users) {
            if (indexOf(u.id) < 0)
                _picked.append(u);
        }
    }
    render();
}

bool BroadcastUserPickerDialog::pickedEveryone() const
{
    // A filtered page says nothing about the users outside it, so no search may be set.
    if (!_search->text().trimmed().isEmpty())
        return false;
    if (!allVisibleSelected())
        return false;
    // With one page, the visible users are the whole list. With more, the picks must reach the
    // total: 50 picked of 120 on 3 pages is not everyone.
    return _totalPages <= 1 || _picked.size() >= _total;
}

void BroadcastUserPickerDialog::confirm()
{
    // Both submitting the form and the OK button lead here; the flag lets the first call through
    // and ignores a second.
    if (_confirming)
        return;
    _confirming = true;
    // With allSelectedMeansAll, an empty list stands for everyone. It has to be set before
    // accept(), whose signal makes the show function copy the result at once.
    _result = (_allSelectedMeansAll && pickedEveryone()) ? QList<BroadcastPickedUser>{} : _picked;
    accept();
}

void BroadcastUserPickerDialog::render()
{
    _searchState->setVisible(_loading);
    _count->setText(countText());
    _all->setEnabled(!_users.isEmpty());
    // setValue does not emit clicked, so updating the box here does not run toggleAllVisible.
    _all->setValue(allVisibleSelected());
    if (_users.isEmpty()) {
        _empty->setText(emptyText());
        // Loading takes precedence over an earlier failure, so a retry shows the spinner; the
        // empty text is left for a load that succeeded.
        QWidget *shown = _empty;
        if (_loading)
            shown = _spinner;
        else if (_loadFailed)
            shown = _failed;
        _stack->setCurrentWidget(shown);
        _list->clear();
        // Cleared together with the rows. If the ids were kept, the same users coming back would
        // look already drawn and the list would stay empty.
        _renderedIds.clear();
        return;
    }
    _stack->setCurrentWidget(_list);
    QStringList ids;
    for (const BroadcastPickedUser &u : _users)
        ids.append(u.id);
    if (ids != _renderedIds) {
        // New rows; a change of picks only updates the boxes (a box may be
        // the sender of the change).
        _renderedIds = ids;
        _list->clear();
        for (const BroadcastPickedUser &u : _users) {
            const QString text = u.name.isEmpty() ? u.email : u.name + QLatin1Char('\n') + u.email;
            auto *item = new QListWidgetItem(_list);
            QPointer<BroadcastUserPickerDialog> self(this);
            const QString id = u.id;
            auto *row = new BroadcastLabeledCheckbox(false, text, [self, id](bool pick) {
                if (!self)
                    return;
                // Looks the user up by id at the time of the click, so the pick gets the data of
                // the latest load, and a row whose user is gone does nothing.
                for (const BroadcastPickedUser &user : self->_users) {
                    if (user.id == id) {
                        self->toggle(user, pick);
                        return;
                    }
                }
            });
            row->setObjectName(QStringLiteral("user:") + id);
            // A widget set on an item does not size the item, so the hint is given by hand, with 8
            // pixels of extra height.
            item->setSizeHint(QSize(row->sizeHint().width(), row->sizeHint().height() + 8));
            _list->setItemWidget(item, row);
        }
    }
    // Row i belongs to _users[i], because the rows are built in that order and rebuilt when the
    // ids or their order change.
    for (int i = 0; i < _list->count(); ++i) {
        if (auto *box = qobject_cast<BroadcastLabeledCheckbox *>(_list->itemWidget(_list->item(i))))
            box->setValue(indexOf(_users.at(i).id) >= 0);
    }
}

// Completes with the picks after OK and with no value when the dialog is closed in another way, so
// callers can tell cancelling from an empty pick.
QCoro::Task<std::optional<QList<BroadcastPickedUser>>>
showBroadcastUserPickerDialog(QWidget *context, QList<BroadcastPickedUser> initial, bool allSelectedMeansAll,
                              BroadcastUserPageLoader loadPage)
{
    auto *dialog = new BroadcastUserPickerDialog(context, std::move(initial), allSelectedMeansAll, std::move(loadPage));
    // The result is held outside the dialog and filled while the dialog is still alive, so nothing
    // has to be read from it after the runner returns.
    auto result = std::make_shared<std::optional<QList<BroadcastPickedUser>>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, result] { *result = dialog->result(); });
    co_await KitDialogRunner::run(dialog);
    std::optional<QList<BroadcastPickedUser>> out = *result;
    co_return out;
}

BroadcastUserPageLoader broadcastRecipientsLoader(std::shared_ptr<NotificationsUseCases> useCases, QString broadcastId)
{
    return [useCases, broadcastId](int page, int limit, std::optional<QString> search) {
        // The inner lambda gets the captured values as parameters, which the coroutine copies into
        // its own frame. Captures would stay in the lambda object, which may be gone when the
        // request resumes.
        return [](std::shared_ptr<NotificationsUseCases> useCases, QString broadcastId, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<BroadcastUserPickerPage> {
            std::shared_ptr<NotificationsUseCases> cases =
                useCases ? useCases : getIt().getShared<NotificationsUseCases>();
            PaginatedBroadcastRecipients recipients =
                co_await cases->listBroadcastRecipients(broadcastId, limit, page, search);
            BroadcastUserPickerPage out;
            for (const BroadcastInboxRecipient &r : recipients.items)
                out.users.append({r.userId, r.email, r.name});
            out.total = recipients.total;
            out.totalPages = recipients.totalPages;
            co_return out;
        }(useCases, broadcastId, page, limit, std::move(search));
    };
}

namespace {

QCoro::Task<std::optional<QStringList>> pickPurgeIds(QWidget *context, BroadcastUserPageLoader loader)
{
    const QList<BroadcastPickedUser> none;
    // Passes false so that picking everyone still gives the full list of users; an empty list here
    // means that nobody was picked.
    const std::optional<QList<BroadcastPickedUser>> picked =
        co_await showBroadcastUserPickerDialog(context, none, false, std::move(loader));
    if (!picked)
        co_return std::nullopt;
    // Confirming without a pick shows an error and ends like a cancel, so callers never receive an
    // empty id list.
    if (picked->isEmpty()) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("admin_broadcast_users_required"));
        co_return std::nullopt;
    }
    QStringList ids;
    for (const BroadcastPickedUser &u : *picked)
        ids.append(u.id);
    co_return ids;
}

} // namespace

QCoro::Task<std::optional<QStringList>> pickInboxPurgeUserIds(QWidget *context)
{
    // Left empty on purpose of the call: the dialog then uses its accounts loader.
    const BroadcastUserPageLoader accounts;
    co_return co_await pickPurgeIds(context, accounts);
}

QCoro::Task<std::optional<QStringList>> pickBroadcastPurgeUserIds(QWidget *context, QString broadcastId,
                                                                  std::shared_ptr<NotificationsUseCases> useCases)
{
    // Restricts the choice to the recipients of this broadcast; without use cases the loader takes
    // them from the registry when a page is requested.
    BroadcastUserPageLoader loader = broadcastRecipientsLoader(std::move(useCases), std::move(broadcastId));
    co_return co_await pickPurgeIds(context, std::move(loader));
}

#include "moc_broadcast_user_picker_dialog.cpp"
