/*
 * Collects the roles, use limit and last day of a new invitation and hands them to the caller's
 * callback. The roles live in the selector, the limit as text in _maxUses and the day in _day, and
 * doSave reads the three when the form is submitted or the save button pressed. _saving guards
 * that request: refresh takes the button actions away while it is set. The form accepts itself
 * when the callback answers true; otherwise it stays open with its entries for another try.
 */
#include "screens/workspaces/workspace_invite_create_dialog.h"

#include "app/forms/typed_input.h"
#include "app/session/permissions/ws_permission_localizer.h"
#include "core/acl/acl.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/show_failure.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "screens/workspaces/workspace_roles_selector.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_translate.h"

#include "ui/kit/my_text.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

FormModalTemplateOptions createInviteOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("add"));
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 520;
    options.sizing.minHeight = 460;
    return options;
}

} // namespace

WorkspaceInviteCreateDialog::WorkspaceInviteCreateDialog(QWidget* context, OnCreate onCreate, WorkspaceRoles roles)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), createInviteOptions()),
      _onCreate(std::move(onCreate))
{
    setObjectName(QStringLiteral("WorkspaceInviteCreateDialog"));
    workspaceRelayoutWhenShown(this);
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceInviteCreateDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->_saving) {
            detachTask(self->doSave());
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(0);
    column->addWidget(workspaceLabel(TR_KEY("workspace_member_acl")));
    column->addSpacing(8);
    // The lambda reaches the selector through self->_roles because the selector does not exist yet
    // when the lambda is made; it relies on not being called before this assignment.
    _roles = makeWorkspaceRolesSelector(roles, {}, [self](QSet<int> bits) {
        if (self) {
            self->_roles->setSelectedBits(bits);
        }
    });
    column->addWidget(_roles);
    column->addSpacing(12);
    column->addWidget(workspaceLabel(TR_KEY("workspace_invite_max_uses")));
    column->addSpacing(8);
    _maxUses = workspaceFilledEdit(TR_KEY("workspace_invite_max_uses"));
    _maxUses->setObjectName(QStringLiteral("maxUses"));
    // A hint to on-screen keyboards and no filter: letters can still be typed or pasted, so doSave
    // checks the text.
    _maxUses->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(_maxUses);
    _maxUsesError = KitFieldError::clearedOnEdit(_maxUses);
    _maxUsesError->setObjectName(QStringLiteral("maxUsesError"));
    column->addSpacing(4);
    column->addWidget(_maxUsesError);
    column->addSpacing(8);
    column->addWidget(workspaceLabel(TR_KEY("workspace_invite_expires")));
    column->addSpacing(8);
    auto* expiryRow = new QHBoxLayout;
    expiryRow->setSpacing(4);
    _expiry = workspaceFilledEdit(QString());
    _expiry->setPlaceholderText(kitTranslate(TR_KEY("workspace_invite_expires_hint")));
    // Kept read-only so that typing cannot part the text from _day, the value that is sent.
    _expiry->setReadOnly(true);
    _expiry->setObjectName(QStringLiteral("expiry"));
    expiryRow->addWidget(_expiry, 1);
    _clearDate = new KitIconButton(KitGlyph::close, 14, 6);
    _clearDate->setToolTip(kitTranslate(TR_KEY("cancel")));
    connect(_clearDate, &QAbstractButton::clicked, this, [this] { setExpiryDate(std::nullopt); });
    expiryRow->addWidget(_clearDate);
    auto* calendar = new QToolButton;
    calendar->setObjectName(QStringLiteral("calendarButton"));
    calendar->setText(QStringLiteral("📅"));
    calendar->setAutoRaise(true);
    calendar->setToolTip(kitTranslate(TR_KEY("workspace_invite_expires")));
    connect(calendar, &QToolButton::clicked, this, [this] { pickDate(); });
    expiryRow->addWidget(calendar);
    column->addLayout(expiryRow);
    column->addSpacing(20);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    buttonColumn->addWidget(_save);
    buttonColumn->addSpacing(12);
    buttonColumn->addWidget(_cancel);
    column->addLayout(kitCentred(buttons));
    // Comes after both widgets exist, since it writes to _expiry and hides _clearDate.
    setExpiryDate(std::nullopt);
    refresh();
}

// _day is the value that is sent, the text is its display: 5 March 2031 shows as 05.03.2031.
// std::nullopt clears both and hides the clear button.
void WorkspaceInviteCreateDialog::setExpiryDate(std::optional<QDate> day)
{
    _day = day;
    _expiry->setText(day ? day->toString(QStringLiteral("dd.MM.yyyy")) : QString());
    _clearDate->setVisible(day.has_value());
}

void WorkspaceInviteCreateDialog::pickDate()
{
    const QDate today = QDate::currentDate();
    auto* menu = new QMenu(this);
    // The dialog is the menu's parent, so without this a closed menu would stay in memory until
    // the dialog goes, one for each opening.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new QCalendarWidget;
    picker->setMinimumDate(today);
    // kLastDay is ten times 365 and leaves leap days out: from 1 January 2031 the last day offered
    // is 29 December 2040.
    picker->setMaximumDate(today.addDays(kLastDay));
    // A day is clicked, or chosen with the keys and Enter; the calendar's
    // own typed date would be taken by neither.
    picker->setDateEditEnabled(false);
    picker->setSelectedDate(_day.value_or(today.addDays(30)));
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(picker);
    menu->addAction(action);
    QPointer<WorkspaceInviteCreateDialog> self(this);
    const auto choose = [self, menu](const QDate& date) {
        if (self) {
            self->setExpiryDate(date);
        }
        menu->close();
    };
    // With the menu as context object the connections end with it, so choose does not run on a
    // destroyed menu.
    connect(picker, &QCalendarWidget::clicked, menu, choose);
    connect(picker, &QCalendarWidget::activated, menu, choose);
    // popup returns at once; the choice arrives later through choose. The point is the lower left
    // corner of the field.
    menu->popup(_expiry->mapToGlobal(QPoint(0, _expiry->height())));
}

void WorkspaceInviteCreateDialog::refresh()
{
    QPointer<WorkspaceInviteCreateDialog> self(this);
    _save->setLoading(_saving);
    _save->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            detachTask(self->doSave());
        }
    }));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
}

// Checks the limit, freezes the form, awaits the callback and thaws the form if it still exists.
// It is public, so it guards against a second call itself rather than relying on refresh to have
// removed the button action.
QCoro::Task<void> WorkspaceInviteCreateDialog::doSave()
{
    if (_saving) {
        co_return;
    }
    // A limit the field cannot read is refused beneath it, and nothing is
    // sent (it is not read as none).
    const TypedInput::Reading<qint64> uses = TypedInput::whole(_maxUses->text(), {});
    _maxUsesError->setError(uses.reason());
    if (uses.refused()) {
        co_return;
    }
    QPointer<WorkspaceInviteCreateDialog> self(this);
    // A failure the callback did not report is said to its user whatever
    // became of the form.
    const AppMessageScope said = SessionScope::signInMessages();
    // Set before the first suspension: a second submit that arrives during the request returns at
    // the top.
    _saving = true;
    refresh();
    const std::optional<int> maxUses = uses.value ? std::optional<int>(int(*uses.value)) : std::nullopt;
    const qint64 acl = Acl::fromBits(_roles->selectedBits().values()).toInt64();
    const std::optional<QString> expiresAt =
        _day ? std::optional<QString>(WorkspaceMemberTexts::expiryForDay(*_day)) : std::nullopt;
    try {
        // Copied so that the function survives the form while it is awaited.
        const auto onCreate = _onCreate;
        const bool ok = co_await onCreate(acl, expiresAt, maxUses);
        if (ok && self) {
            _created = true;
            accept();
        }
    } catch (...) {
        showFailure(said, AppMessageResolver::unknownErrorKey);
    }
    // Reached after success, a false answer and an exception alike; the form may be gone by then,
    // and its buttons with it.
    if (self) {
        _saving = false;
        refresh();
    }
}

#include "moc_workspace_invite_create_dialog.cpp"
