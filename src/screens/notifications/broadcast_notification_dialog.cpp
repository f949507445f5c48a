/*
 * Shows one notification in a dialog and looks its text up first when the caller has little more
 * than an id. The first showEvent() starts resolve(), which tries the given notification, then the
 * inbox preview and last the finder. The outcome is kept in _resolved and the loading, missing and
 * failed flags, and render() turns these into one of four stacked pages. A notification that was
 * found is also marked as read, in a task of its own that the display does not wait for.
 */
#include "screens/notifications/broadcast_notification_dialog.h"

#include "app/issue_labels.h"
#include "app/notification_plain_text.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/markdown/broadcast_markdown_body.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcBroadcastDialog, "morlan.notifications.broadcast")

namespace {

// The values are indexes into the stack, so the constructor must add the pages in this same order.
enum Page { LoadingPage = 0, MissingPage = 1, ContentPage = 2, FailedPage = 3 };

QWidget* centred(QWidget* child)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

// The registry is asked when the look-up runs, not when the dialog is built. An unregistered
// service gives no value instead of an exception, which leads to the missing page and not to the
// failed one.
BroadcastNotificationDialog::Finder registryFinder()
{
    return [](QString id) -> QCoro::Task<std::optional<AppNotification>> {
        auto& registry = getIt();
        if (!registry.isRegistered<NotificationsUseCases>())
            co_return std::nullopt;
        // The local shared pointer keeps the service alive until the look-up has finished.
        const auto cases = registry.getShared<NotificationsUseCases>();
        co_return co_await cases->findById(id);
    };
}

} // namespace

BroadcastNotificationDialog::BroadcastNotificationDialog(QWidget* context, AppNotification notification, Finder find)
    : ReportModalTemplate(context, kitTranslate(TR_KEY("notifications_title")), new QWidget,
                          ReportModalSizing{800, 560, 480, 420, true})
    , _given(std::move(notification))
    , _find(find ? std::move(find) : registryFinder())
{
    setObjectName(QStringLiteral("broadcastNotificationDialog"));
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);

    _pages = new QStackedWidget;
    _pages->addWidget(centred(new KitProgressRing(28)));
    auto* missing = new MyText(TR_KEY("notifications_broadcast_not_found"));
    missing->setObjectName(QStringLiteral("broadcastNotFound"));
    missing->setTextAlign(Qt::AlignCenter);
    missing->setMuted(true);
    _pages->addWidget(centred(missing));

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    _date = MyText::data(QString(), MyTextType::bodySmall);
    _date->setObjectName(QStringLiteral("broadcastDate"));
    _date->setMuted(true);
    contentColumn->addWidget(_date);
    _body = new BroadcastMarkdownBody;
    _body->setObjectName(QStringLiteral("broadcastBody"));
    contentColumn->addWidget(_body, 1);
    _pages->addWidget(content);
    // A look-up that failed found nothing out: it says so, and its retry
    // asks the service again.
    QPointer<BroadcastNotificationDialog> guard(this);
    auto* failed = new KitLoadFailed(TR_KEY("notifications_broadcast_failed"), [guard] {
        // resolve() clears _failed before it waits for the finder, so a second press during that
        // wait starts nothing.
        if (guard && guard->_failed)
            detachTask(guard->resolve());
    });
    failed->setObjectName(QStringLiteral("broadcastLookupFailed"));
    _pages->addWidget(failed);
    column->addWidget(_pages, 1);
    column->addSpacing(14);

    QPointer<BroadcastNotificationDialog> self(this);
    auto* close = new FormPrimaryButton(kitKeyLabel(TR_KEY("close"), Qt::white), [self] {
        if (self)
            self->reject();
    }, FormPrimaryButton::Options{260});
    close->setObjectName(QStringLiteral("closeButton"));
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(close);
    footer->addStretch(1);
    column->addLayout(footer);
    // Comes last because render() switches the stack and may fill the date and the body, which
    // must exist by then.
    render();
}

void BroadcastNotificationDialog::showEvent(QShowEvent* event)
{
    ReportModalTemplate::showEvent(event);
    // A widget can get more than one show event, for example when its window is restored, and only
    // the first may start the look-up.
    if (!_started) {
        _started = true;
        detachTask(resolve());
    }
}

void BroadcastNotificationDialog::markRead(const QString& id)
{
    if (id.isEmpty())
        return;
    // The task holds its own copy of the id and nothing of the dialog, so closing the dialog does
    // not disturb it. A failure is logged and goes no further, as the text can be read all the
    // same.
    auto send = [](QString markId) -> QCoro::Task<void> {
        try {
            co_await NotificationsInboxService::instance().markRead(markId);
        } catch (const std::exception& e) {
            qCInfo(lcBroadcastDialog) << "mark read failed:" << e.what();
        }
    };
    detachTask(send(id));
}

// Keeps _missing the opposite of _resolved having a value. The given, previewed and looked-up
// notifications all pass through here, so this is the one place that marks them as read.
void BroadcastNotificationDialog::setResolved(std::optional<AppNotification> notification)
{
    _resolved = std::move(notification);
    _missing = !_resolved;
    if (_resolved)
        markRead(_resolved->id);
}

QCoro::Task<void> BroadcastNotificationDialog::resolve()
{
    // A title or a body alone is enough to show the notification without a look-up. Its id may
    // then be empty, in which case markRead() returns at once.
    if (!_given.title.isEmpty() || !_given.body.isEmpty()) {
        _loading = false;
        setResolved(_given);
        render();
        co_return;
    }
    const QString id = _given.id.trimmed();
    if (id.isEmpty()) {
        _loading = false;
        setResolved(std::nullopt);
        render();
        co_return;
    }
    // A preview entry with the right id but neither title nor body is passed over, since it would
    // show an empty dialog; the finder is asked instead.
    for (const AppNotification& item : NotificationsInboxService::instance().preview.value()) {
        if (item.id == id && (!item.title.isEmpty() || !item.body.isEmpty())) {
            _loading = false;
            setResolved(item);
            render();
            co_return;
        }
    }
    // The flags are reset and drawn before the await, so that the progress ring shows while the
    // finder works, also on a retry after a failure.
    _loading = true;
    _missing = false;
    _failed = false;
    render();
    QPointer<BroadcastNotificationDialog> self(this);
    // The copy lives in this coroutine's frame, so the callable stays valid during the await even
    // if the dialog and its _find are destroyed.
    const Finder find = _find;
    std::optional<AppNotification> found;
    bool failed = false;
    try {
        found = co_await find(id);
    } catch (const std::exception& e) {
        qCInfo(lcBroadcastDialog) << "broadcast lookup failed:" << e.what();
        failed = true;
    }
    // The dialog may have been closed and deleted during the look-up; from here on members are
    // used again.
    if (!self)
        co_return;
    _loading = false;
    _failed = failed;
    // After an exception _missing stays false and render() shows the failed page with its retry. A
    // look-up that ends normally without a value sets _missing and shows the not-found page.
    if (!failed)
        setResolved(std::move(found));
    render();
}

void BroadcastNotificationDialog::render()
{
    const QString title = _resolved ? notificationPlainText(_resolved->title).trimmed() : QString();
    // A title that is blank once turned into plain text and trimmed falls back to the general one,
    // as does a notification not yet found.
    const QString shownTitle = title.isEmpty() ? kitTranslate(TR_KEY("notifications_title")) : title;
    titleText()->setText(shownTitle);
    setWindowTitle(shownTitle);
    // Loading is tested first, then failure, then absence, so a running look-up shows the ring
    // whatever the other flags say.
    if (_loading) {
        _pages->setCurrentIndex(LoadingPage);
        return;
    }
    if (_failed) {
        _pages->setCurrentIndex(FailedPage);
        return;
    }
    // The test of _resolved also protects the lines below, which dereference it.
    if (_missing || !_resolved) {
        _pages->setCurrentIndex(MissingPage);
        return;
    }
    _date->setVisible(_resolved->createdAt.has_value());
    _date->setText(formatIssueDate(_resolved->createdAt));
    _body->setVisible(!_resolved->body.trimmed().isEmpty());
    _body->setMarkdownText(_resolved->body);
    _pages->setCurrentIndex(ContentPage);
}

QCoro::Task<void> showBroadcastNotificationDialog(QWidget* context, AppNotification notification)
{
    // The widget that had the focus gives it up, and gets its focus-out event, before the dialog
    // is created.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    auto* dialog = new BroadcastNotificationDialog(context, std::move(notification));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_broadcast_notification_dialog.cpp"
