/*
 * Shows how one inbox item reached its recipient and lets the user open what it points to. The
 * constructor builds the widgets, draws them from the notification alone, then starts load(),
 * which for a broadcast looks up the recipient's entry in the delivery report. The fields
 * _recipient, _loading and _failed hold the outcome, and render() redraws the recipient line,
 * chips, button and table from them. So a change to one of these fields becomes visible through a
 * call to render(). A retry from the table goes through reload() back into load().
 */
#include "screens/notifications/admin_inbox_delivery_dialog.h"

#include "app/broadcast_labels.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/date_texts.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/notifications/notification_colors.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_params.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using NotificationColors::kAccent;
const QColor kGreen = QColor::fromRgb(0x2E, 0x7D, 0x32);

// Uses one colour twice: solid for the text and at alpha 28 of 255, about 11 percent, for the
// background. For kGreen that gives #2e7d32 on rgba(46,125,50,28).
QLabel *chip(const QString &text, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,28); border-radius: 6px;"
                                        " padding: 3px 8px; font-weight: 600; font-size: 11px; }")
                             .arg(color.name())
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    return label;
}

QList<GenericTableColumn> deviceColumns()
{
    // The field names here are the keys under which render() inserts the cells, so a rename has to
    // be made in both places.
    auto column = [](const QString &field, const QString &key, double width, double minWidth) {
        GenericTableColumn c;
        c.field = field;
        c.title = kitTranslate(key);
        c.width = width;
        c.minWidth = minWidth;
        return c;
    };
    return {column(QStringLiteral("platform"), TR_KEY("admin_inbox_col_platform"), 140, 100),
            column(QStringLiteral("version"), TR_KEY("admin_inbox_col_version"), 120, 80),
            column(QStringLiteral("language"), TR_KEY("admin_inbox_col_language"), 90, 70),
            column(QStringLiteral("updated"), TR_KEY("admin_inbox_col_updated"), 160, 120),
            column(QStringLiteral("eligible"), TR_KEY("admin_inbox_col_eligible"), 120, 90)};
}

// The retry of a failed load of the report, while the dialog lives.
QCoro::Task<void> loadDeliveryAgain(QPointer<AdminInboxDeliveryDialog> dialog)
{
    // The dialog arrives as a QPointer held in this coroutine's frame, so a retry that runs after
    // the dialog has closed does nothing.
    if (dialog)
        co_await dialog->reload();
}

} // namespace

AdminInboxDeliveryDialog::AdminInboxDeliveryDialog(QWidget *context, AppNotification notification, ViewAction onView,
                                                   std::shared_ptr<NotificationsUseCases> useCases)
    : ReportModalTemplate(context, kitTranslate(TR_KEY("admin_inbox_delivery_title")), new QWidget,
                          ReportModalSizing{860, 520, 480, 360, true})
    , _notification(std::move(notification))
    , _onView(std::move(onView))
    , _useCases(std::move(useCases))
{
    setObjectName(QStringLiteral("AdminInboxDeliveryDialog"));
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = MyText::data(_notification.title, MyTextType::titleMedium);
    title->setFontWeight(700);
    title->setMaxLines(1);
    texts->addWidget(title);
    _recipientText = new QLabel;
    _recipientText->setObjectName(QStringLiteral("recipient"));
    _recipientText->setTextFormat(Qt::PlainText);
    _recipientText->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::muted().name()));
    texts->addWidget(_recipientText);
    header->addLayout(texts, 1);
    QPointer<AdminInboxDeliveryDialog> self(this);
    auto *eye = new QLabel(QStringLiteral("↗"));
    eye->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 700;").arg(kAccent.name()));
    eye->setAlignment(Qt::AlignCenter);
    // Created without an action; render() sets it according to canView().
    _viewButton = new FormOutlinedButton(eye, {}, FormOutlinedButtonOptions{.width = 40, .height = 40, .color = kAccent});
    _viewButton->setObjectName(QStringLiteral("view"));
    _viewButton->setToolTip(kitTranslate(TR_KEY("admin_inbox_view")));
    header->addWidget(_viewButton, 0, Qt::AlignTop);
    column->addLayout(header);

    _chips = new QHBoxLayout;
    _chips->setSpacing(8);
    column->addLayout(_chips);

    GenericTableParams p;
    p.tableId = QStringLiteral("admin_inbox_delivery_table_v1");
    p.columns = deviceColumns();
    p.height = 360;
    p.searchHint = TR_KEY("filter");
    p.emptyText = TR_KEY("admin_inbox_no_devices");
    p.showRefresh = false;
    p.rowHeight = 48;
    _table = new GenericTable(p);
    column->addWidget(_table, 1);

    // The first render() must come after all the widgets are made, because it uses the label, chip
    // row, table and button pointers, which have no value until assigned above. load() follows, as
    // it calls render() too.
    render();
    detachTask(load());
}

// Takes the first address that is not blank: the notification's own, then the one from the report.
// With neither, the user id is returned, which may itself be empty; render() then hides the line.
QString AdminInboxDeliveryDialog::recipientLabel() const
{
    const QString email = _notification.recipientEmail.trimmed();
    if (!email.isEmpty())
        return email;
    if (_recipient && !_recipient->email.trimmed().isEmpty())
        return _recipient->email.trimmed();
    return _notification.recipientUserId;
}

bool AdminInboxDeliveryDialog::isUnread() const
{
    // The condition groups as "there is a recipient and it has a read time". A report entry
    // without a read time therefore falls back to the notification's, and the item counts as
    // unread when neither has one.
    const std::optional<QDateTime> readAt = _recipient && _recipient->readAt ? _recipient->readAt : _notification.readAt;
    return !readAt;
}

bool AdminInboxDeliveryDialog::canView() const
{
    return _notification.isAdminBroadcast() || _notification.linksToUserIssue();
}

// Reads the labels on display, so the order is that of render(): the read state first, then the
// push status if there is one.
QStringList AdminInboxDeliveryDialog::chipTexts() const
{
    QStringList out;
    for (QLabel *l : _chipLabels)
        out.append(l->text());
    return out;
}

// Rebuilds everything that depends on the state and can be called repeatedly: the old chips are
// removed first and the table's rows are replaced, not added to.
void AdminInboxDeliveryDialog::render()
{
    const QString label = recipientLabel();
    _recipientText->setText(label);
    _recipientText->setVisible(!label.isEmpty());
    // Deleting a layout item does not delete the widget it holds, so the labels are deleted on
    // their own. The loop below then clears what remains in the row, such as the stretch from the
    // previous call.
    for (QLabel *l : _chipLabels)
        delete l;
    _chipLabels.clear();
    while (QLayoutItem *item = _chips->takeAt(0))
        delete item;
    const bool unread = isUnread();
    _chipLabels.append(chip(kitTranslate(unread ? TR_KEY("notifications_status_unread")
                                                : TR_KEY("notifications_status_read")),
                            unread ? kAccent : kGreen));
    if (_recipient && !_recipient->pushStatus.isEmpty()) {
        // The status "sent" is green and every other value gets the accent colour.
        _chipLabels.append(chip(broadcastPushStatusLabel(_recipient->pushStatus),
                                _recipient->pushStatus == QLatin1String("sent") ? kGreen : kAccent));
    }
    for (QLabel *l : _chipLabels)
        _chips->addWidget(l);
    _chips->addStretch(1);

    QPointer<AdminInboxDeliveryDialog> self(this);
    // Both branches are spelled out as std::function because a lambda and an empty function have
    // no common type for the conditional. An item with nothing to open gets the empty one.
    _viewButton->setAction(canView() ? std::function<void()>([self] {
        if (self)
            detachTask(self->view());
    })
                                     : std::function<void()>());

    const QString dash = QStringLiteral("—");
    QList<GenericTableRow> rows;
    if (_recipient) {
        // One row for each device in the report. Without a report entry the list stays empty. A
        // version or language that is blank after trimming shows as a dash.
        for (const BroadcastReportDevice &d : _recipient->devices) {
            GenericTableRow::Cells cells;
            cells.insert(QStringLiteral("platform"), broadcastPlatformLabel(d.platform));
            const QString version = d.appVersion.trimmed();
            cells.insert(QStringLiteral("version"), version.isEmpty() ? dash : version);
            cells.insert(QStringLiteral("language"), d.language.trimmed().isEmpty() ? dash : d.language);
            const QString updated = morlan::dayMonthYearMinutes(d.updatedAt, dash);
            cells.insert(QStringLiteral("updated"), updated);
            cells.insert(QStringLiteral("eligible"), kitTranslate(d.pushEligible ? TR_KEY("admin_inbox_eligible_yes")
                                                                                   : TR_KEY("admin_inbox_eligible_no")));
            // The row's text joins platform, version and the formatted time with bars, for example
            // "android|2.1|" followed by the time as the table shows it.
            rows.append(GenericTableRow(cells, false,
                                        QString(d.platform + QLatin1Char('|') + d.appVersion + QLatin1Char('|') + updated)));
        }
    }
    // Starts from the table's current parameters and changes just the ones that vary, so the
    // columns, height and texts set in the constructor stay.
    GenericTableParams p = _table->params();
    p.rows = rows;
    p.loading = _loading;
    p.busy = _loading;
    p.loadFailed = _failed;
    p.onRefresh = [self] { return loadDeliveryAgain(self); };
    _table->setParams(std::move(p));
}

// Asks for the recipient's report entry. It returns before touching any state when the item is no
// broadcast or lacks a broadcast or user id, so no loading state or error appears for those.
QCoro::Task<void> AdminInboxDeliveryDialog::load()
{
    if (!_notification.isAdminBroadcast())
        co_return;
    const QString broadcastId = _notification.entityId.trimmed();
    const QString userId = _notification.recipientUserId.trimmed();
    if (broadcastId.isEmpty() || userId.isEmpty())
        co_return;
    // Set and drawn before the first wait, so the table shows the loading state while the request
    // runs.
    _loading = true;
    render();
    QPointer<AdminInboxDeliveryDialog> self(this);
    try {
        // The local shared pointer keeps the use cases alive until the answer arrives, even if the
        // dialog and its own pointer are destroyed meanwhile.
        std::shared_ptr<NotificationsUseCases> cases = _useCases ? _useCases : getIt().getShared<NotificationsUseCases>();
        std::optional<BroadcastReportRecipient> found = co_await cases->findBroadcastRecipient(broadcastId, userId);
        if (!self)
            co_return;
        // No entry found is a valid answer, not a failure: _failed is cleared and the table is
        // drawn without rows.
        _recipient = found;
        _failed = false;
    } catch (...) {
        if (!self)
            co_return;
        // _recipient is left as it was, so a failed reload keeps the entry from an earlier load.
        _failed = true;
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
    }
    // Reached after success and failure alike, so the loading state ends either way.
    _loading = false;
    render();
}

QCoro::Task<void> AdminInboxDeliveryDialog::reload()
{
    co_await load();
}

QCoro::Task<void> AdminInboxDeliveryDialog::view()
{
    if (!canView() || !_onView)
        co_return;
    QPointer<AdminInboxDeliveryDialog> self(this);
    // Runs a copy kept in this coroutine's frame: the action may lead to the dialog being
    // destroyed, and _onView would go with it while still running.
    ViewAction action = _onView;
    try {
        co_await action();
    } catch (const std::exception &e) {
        if (self)
            AppTooltipNotifier::instance().showErrorFromException(e);
    }
}

QCoro::Task<void> showAdminInboxDeliveryDialog(QWidget *context, AppNotification notification,
                                               AdminInboxDeliveryDialog::ViewAction onView,
                                               std::shared_ptr<NotificationsUseCases> useCases)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    auto *dialog = new AdminInboxDeliveryDialog(context, std::move(notification), std::move(onView), std::move(useCases));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_admin_inbox_delivery_dialog.cpp"
