/*
 * Shows a workspace's audit events as a list with a text filter and a counter. The dialog works on
 * a snapshot: _all keeps the events it was given, _shown the ones that pass the filter, and
 * rebuild() redraws counter, rows and the empty notice from those two. Typing goes through
 * applyFilter(), which has to set _shown before it calls rebuild(). The static helpers turn one
 * event into its caption and its second line and need no dialog.
 */
#include "screens/workspaces/workspace_events_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions eventsOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_events_btn"));
    options.sizing.width = 440;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 600;
    options.sizing.minHeight = 500;
    return options;
}

// Built once at the first call and kept until the program ends, so the reference and iterators
// into it stay valid. It holds translation keys and not texts, which leaves the translation to the
// moment a row is drawn. The lookup is exact: "user_login" is found, "User_Login" is not.
const QHash<QString, QString>& actionKeys()
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("activate"), TR_KEY("workspace_event_action_activate")},
        {QStringLiteral("deactivate"), TR_KEY("workspace_event_action_deactivate")},
        {QStringLiteral("setdelete"), TR_KEY("workspace_event_action_setdelete")},
        {QStringLiteral("undelete"), TR_KEY("workspace_event_action_undelete")},
        {QStringLiteral("billing_block"), TR_KEY("workspace_event_action_billing_block")},
        {QStringLiteral("billing_unblock"), TR_KEY("workspace_event_action_billing_unblock")},
        {QStringLiteral("subscription_expired"), TR_KEY("workspace_event_action_subscription_expired")},
        {QStringLiteral("billing_auto_renew"), TR_KEY("workspace_event_action_billing_auto_renew")},
        {QStringLiteral("billing_auto_renew_failed"), TR_KEY("workspace_event_action_billing_auto_renew_failed")},
        {QStringLiteral("create_invite"), TR_KEY("workspace_event_action_create_invite")},
        {QStringLiteral("deactivate_invite"), TR_KEY("workspace_event_action_deactivate_invite")},
        {QStringLiteral("user_joined"), TR_KEY("workspace_event_action_user_joined")},
        {QStringLiteral("user_added"), TR_KEY("workspace_event_action_user_added")},
        {QStringLiteral("user_login"), TR_KEY("workspace_event_action_user_login")},
        {QStringLiteral("user_logout"), TR_KEY("workspace_event_action_user_logout")},
        {QStringLiteral("user_removed"), TR_KEY("workspace_event_action_user_removed")},
        {QStringLiteral("member_acl_updated"), TR_KEY("workspace_event_action_member_acl_updated")},
        {QStringLiteral("ownership_transferred"), TR_KEY("workspace_event_action_ownership_transferred")},
    };
    return keys;
}

// Expects q in lower case already, since only the field is converted here. An absent field does
// not match.
bool matches(const std::optional<QString>& field, const QString& q)
{
    return field && field->toLower().contains(q);
}

} // namespace

std::optional<QString> WorkspaceEventsDialog::eventActionKey(const QString& action)
{
    const auto it = actionKeys().constFind(action);
    if (it == actionKeys().constEnd()) {
        return std::nullopt;
    }
    return *it;
}

// An action without an entry in the table is shown as it was stored, so an unfamiliar one still
// appears in the list.
QString WorkspaceEventsDialog::localizeEventAction(const QString& action)
{
    const auto key = eventActionKey(action);
    return key ? kitTranslate(*key) : action;
}

// Compares without regard to case and keeps the order of the events. The stored action is
// searched, not its translated caption: "join" finds "user_joined" in every interface language.
// Blank text lets all events through, and the date is not searched.
QList<WorkspaceAuditEvent> WorkspaceEventsDialog::filterEvents(const QList<WorkspaceAuditEvent>& events,
                                                                const QString& text)
{
    const QString q = text.trimmed().toLower();
    if (q.isEmpty()) {
        return events;
    }
    QList<WorkspaceAuditEvent> out;
    for (const WorkspaceAuditEvent& e : events) {
        if (e.action.toLower().contains(q) || matches(e.userEmail, q) || matches(e.userName, q) ||
            matches(e.reason, q)) {
            out.append(e);
        }
    }
    return out;
}

QString WorkspaceEventsDialog::eventSubtitle(const WorkspaceAuditEvent& event)
{
    QStringList parts;
    const QString email = event.userEmail.value_or(QString());
    // The address comes before the name, and an empty address counts as none. With an empty
    // address, the name "Ann", the reason "limit" and no date, the line is the user label followed
    // by ": Ann · limit".
    const QString who = email.isEmpty() ? event.userName.value_or(QString()) : email;
    if (!who.isEmpty()) {
        parts << kitTranslate(TR_KEY("workspace_event_user")) + QStringLiteral(": ") + who;
    }
    if (event.reason && !event.reason->isEmpty()) {
        parts << *event.reason;
    }
    // A date that is present but invalid is left out like a missing one, so no separator is left
    // hanging.
    if (event.createdAt && event.createdAt->isValid()) {
        parts << workspaceDateTime(event.createdAt);
    }
    return parts.join(QStringLiteral(" · "));
}

// _shown is copied from _all and not from the parameter, which has been moved from by then. This
// needs _all declared before _shown in the class, as members are initialised in the order of their
// declaration.
WorkspaceEventsDialog::WorkspaceEventsDialog(QWidget* context, QList<WorkspaceAuditEvent> events)
    : FormModalTemplate(context, new QWidget, eventsOptions()), _all(std::move(events)), _shown(_all)
{
    setObjectName(QStringLiteral("WorkspaceEventsDialog"));
    workspaceRelayoutWhenShown(this);
    auto* column = kitBareColumn(body());
    _filter = workspaceFilledEdit(TR_KEY("filter"));
    _filter->setObjectName(QStringLiteral("eventsFilter"));
    _filter->setClearButtonEnabled(true);
    _filter->setMinimumHeight(48);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(8);
    filterRow->addWidget(_filter, 1);
    _counter = MyText::data(QString(), MyTextType::bodySmall);
    _counter->setFontWeight(600);
    filterRow->addWidget(_counter);
    column->addLayout(filterRow);
    column->addSpacing(12);

    auto* area = new QWidget;
    // The fixed height keeps the dialog from changing its size as the filter shortens the list.
    area->setFixedHeight(340);
    _stack = new QStackedLayout(area);
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("eventsList"));
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; } "
                                        "QListWidget::item { border-radius: 8px; } "
                                        "QListWidget::item:hover { background: rgba(30, 136, 229, 26); }"));
    // The list is page 0 and the notice added below is page 1; rebuild() picks them by these
    // numbers, so the order of the two calls matters.
    _stack->addWidget(_list);
    auto* empty = new MyText(TR_KEY("no_data"));
    empty->setTextAlign(Qt::AlignCenter);
    _stack->addWidget(empty);
    column->addWidget(area);
    column->addSpacing(12);

    QPointer<WorkspaceEventsDialog> self(this);
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue),
                                          [self] {
                                              if (self) {
                                                  self->reject();
                                              }
                                          },
                                          FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(cancel));
    // With the dialog as the context object, Qt drops the connection when the dialog is destroyed,
    // so the captured pointer is not used after that.
    connect(_filter, &QLineEdit::textChanged, this, [this](const QString& text) { applyFilter(text); });
    rebuild();
}

void WorkspaceEventsDialog::applyFilter(const QString& text)
{
    // Filters from the full list each time and not from the rows on show, so deleting a character
    // brings events back.
    _shown = filterEvents(_all, text);
    rebuild();
}

// Three of twelve events give "3 / 12"; no match gives a plain "0" without the total.
QString WorkspaceEventsDialog::counterText() const
{
    if (_shown.isEmpty()) {
        return QStringLiteral("0");
    }
    return QStringLiteral("%1 / %2").arg(_shown.size()).arg(_all.size());
}

void WorkspaceEventsDialog::rebuild()
{
    _counter->setText(counterText());
    // Deletes the old items for good, so no pointer to a row may be kept across a rebuild.
    _list->clear();
    for (const WorkspaceAuditEvent& e : _shown) {
        const QString subtitle = eventSubtitle(e);
        // Passing the list as the parent already appends the item, so there is no separate call to
        // add it.
        auto* item = new QListWidgetItem(_list);
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 6, 8, 6);
        rowLayout->setSpacing(12);
        auto* icon = new QLabel(QStringLiteral("●"));
        icon->setStyleSheet(QStringLiteral("color: #1E88E5; font-size: 16px;"));
        rowLayout->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = MyText::data(localizeEventAction(e.action));
        title->setFontWeight(600);
        texts->addWidget(title);
        if (!subtitle.isEmpty()) {
            auto* sub = MyText::data(subtitle, MyTextType::bodySmall);
            sub->setMuted(true);
            sub->setSoftWrap(true);
            texts->addWidget(sub);
        }
        rowLayout->addLayout(texts, 1);
        // The list takes a row's height from its item and not from the widget placed on it, so it
        // is set by hand: 40 for a title alone, 56 with a second line.
        item->setSizeHint(QSize(0, subtitle.isEmpty() ? 40 : 56));
        _list->setItemWidget(item, row);
    }
    _stack->setCurrentIndex(_shown.isEmpty() ? 1 : 0);
}

// Lasts as long as the dialog's run, so a caller that awaits it goes on only afterwards. The
// events are handed over whole, and the dialog requests no newer ones.
QCoro::Task<void> showWorkspaceEventsDialog(QWidget* context, QList<WorkspaceAuditEvent> events)
{
    auto* dialog = new WorkspaceEventsDialog(context, std::move(events));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_events_dialog.cpp"
