/*
 * Builds and runs an editor for one workspace: name, description, owner, plan, auto-renewal and
 * balance. The constructor copies the detail into editable fields and lays out the fixed sections,
 * then refresh() brings the changing parts in line with those fields. User actions start detached
 * coroutines that await the caller's callbacks, store the result and call refresh() again. Name,
 * description and plan wait for save(), while the others go through their own callbacks at once.
 * _saving marks a running save() or changeAutoRenew() and blocks both. A wait can outlast the
 * dialog, so resumed code tests a QPointer before touching members.
 */
#include "screens/workspaces/workspace_admin_edit_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_balance_dialog.h"
#include "screens/workspaces/workspace_billing_texts.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspace_plan_picker_dialog.h"
#include "screens/workspaces/workspace_transfer_owner_dialog.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace WorkspaceBillingTexts;

namespace {

const QColor kGreen = QColor::fromRgba(0xFF43A047);
const QColor kRed = QColor::fromRgba(0xFFE53935);
const QColor kOrange = QColor::fromRgba(0xFFF57C00);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor kSlate = QColor::fromRgba(0xFF4A6078);

// A free function, because it runs while the base class is being constructed, before the dialog's
// own members exist.
FormModalTemplateOptions editorOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_admin_edit_title"));
    options.sizing.width = 580;
    options.sizing.minWidth = 500;
    options.sizing.maxWidth = 620;
    options.sizing.minHeight = 500;
    return options;
}

// Centres the caption between two rules: both lines have stretch 1 and share the spare width
// equally, while the caption keeps its own size.
QWidget* sectionHeader(const QString& key)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 6);
    layout->setSpacing(10);
    // A widget can have only one place in a layout, so each call makes a fresh line.
    const auto divider = [] {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,60);"));
        return line;
    };
    auto* caption = new MyText(key, MyTextType::bodyMedium);
    caption->setFontWeight(700);
    caption->setMuted(true);
    layout->addWidget(divider(), 1);
    layout->addWidget(caption);
    layout->addWidget(divider(), 1);
    return row;
}

// The tinted box of the owner, plan and balance rows.
QFrame* valueBox(QWidget* content)
{
    auto* box = new QFrame;
    // The style sheet selects by this object name, so the tint and the rounded corners stay on the
    // frame and are not applied to the labels inside it.
    box->setObjectName(QStringLiteral("valueBox"));
    box->setStyleSheet(QStringLiteral("#valueBox { background: rgba(74, 96, 120, 24); border-radius: 8px; }"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(2);
    layout->addWidget(content);
    return box;
}

// The background is the glyph's colour at a lower opacity: alpha runs from 0 to 255, so 40 gives
// about 16% and 80 about 31%.
QPushButton* iconButton(const QString& glyph, const QColor& color, int alpha, const QString& name)
{
    auto* b = new QPushButton(glyph);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(30, 30);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgba(%2, %3, %4, %5); border: none; "
                                    "border-radius: 8px; font-size: 16px; font-weight: 700; }")
                         .arg(color.name())
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue())
                         .arg(alpha));
    return b;
}

// A false flag still gives a badge, only a grey one, so the status row keeps its three badges
// whatever the state. With billingBlocked false, for instance, the caption shows in kGrey instead
// of kOrange.
QWidget* statusBadge(bool flag, const QString& caption, const QColor& activeColor)
{
    const QColor c = flag ? activeColor : kGrey;
    auto* chip = workspaceChip(kitTranslate(caption), c, 30, 10);
    // Named by the text key and not by the translation, so finding the badge does not depend on
    // the language.
    chip->setObjectName(caption);
    return chip;
}

// Known statuses are matched exactly, including case. Another one, say "paused", is shown as
// received, untranslated and in grey.
QWidget* subscriptionStatusBadge(const QString& status)
{
    if (status == QLatin1String("active")) {
        return statusBadge(true, TR_KEY("workspace_subscription_status_active"), kGreen);
    }
    if (status == QLatin1String("expired")) {
        return statusBadge(true, TR_KEY("workspace_subscription_status_expired"), kRed);
    }
    if (status == QLatin1String("cancelled")) {
        return statusBadge(true, TR_KEY("workspace_subscription_status_cancelled"), kOrange);
    }
    return workspaceChip(status, kGrey, 30, 10);
}

QWidget* stubActionButton(const QString& key, char32_t glyph, std::function<void()> onPressed)
{
    auto* b = new QPushButton(kitGlyphIcon(glyph, QColor::fromRgb(0x1E88E5)), kitTranslate(key));
    b->setObjectName(key);
    b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(QStringLiteral("QPushButton { font-weight: 600; color: #1E88E5; border: 1px solid "
                                    "rgba(30,136,229,90); border-radius: 8px; padding: 8px 12px; "
                                    "background: transparent; } "
                                    "QPushButton:hover { background: rgba(30,136,229,18); }"));
    // An empty action makes the click do nothing; calling an empty std::function would throw
    // std::bad_function_call.
    QObject::connect(b, &QPushButton::clicked, b, [onPressed = std::move(onPressed)] {
        if (onPressed) {
            onPressed();
        }
    });
    return b;
}

// A missing date and an invalid one both show as a dash. The fixed caption width lines up the
// values of rows placed under one another.
QWidget* dateRow(const QString& key, const std::optional<QDateTime>& time)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* caption = new MyText(key, MyTextType::bodySmall);
    caption->setMuted(true);
    caption->setFixedWidth(120);
    layout->addWidget(caption);
    layout->addWidget(MyText::data(time && time->isValid() ? fmtDtFull(*time) : QStringLiteral("-"),
                                   MyTextType::bodySmall),
                      1);
    return row;
}

// Empties a layout so that it can be filled again. takeAt() hands over ownership of the item,
// hence the delete at the end of each round. For a nested layout the item is the layout itself, so
// its contents are cleared first.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A rebuild can start inside the clicked signal of a button removed here, for example
            // when a top-up finishes without suspending. Deleting the button on the spot would
            // destroy the sender in the middle of its signal, so that waits for the event loop,
            // and hide() takes it off the screen until then.
            w->deleteLater();
            w->hide();
        } else if (QLayout* l = item->layout()) {
            clearLayout(l);
        }
        delete item;
    }
}

} // namespace

// Sections without data are left out, which is why refresh() tests _autoRenewBox and
// rebuildBalance() tests _balanceLayout before use.
WorkspaceAdminEditDialog::WorkspaceAdminEditDialog(QList<BillingPlan> plans, QWidget* context, WorkspaceDetail detail,
                                                   WorkspaceEditorCallbacks callbacks, WorkspaceEditorOptions options)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), editorOptions()),
      _plans(std::move(plans)),
      _detail(std::move(detail)),
      _callbacks(std::move(callbacks)),
      _options(std::move(options))
{
    setObjectName(QStringLiteral("WorkspaceAdminEditDialog"));
    if (_detail.plan) {
        _selectedPlanId = _detail.plan->id;
    }
    // Keeps the plan as opened, so save() can tell a changed choice from an untouched one. Without
    // a plan both ids are equal too, and nothing is assigned.
    _initialPlanId = _selectedPlanId;
    if (_detail.balance) {
        _balance = _detail.balance->amount;
    }
    _autoRenew = _detail.subscription ? _detail.subscription->autoRenew : false;
    _ownerEmail = _detail.ownerEmail;

    QPointer<WorkspaceAdminEditDialog> self(this);
    // The cast relies on the initialiser list above passing a FormSubmitScope as the body. If that
    // changes, this line must change with it.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());

    // 1-2: name and description
    column->addWidget(sectionHeader(TR_KEY("workspace_name")));
    column->addWidget(workspaceLabel(TR_KEY("workspace_name")));
    column->addSpacing(8);
    _name = workspaceFilledEdit(TR_KEY("workspace_name"));
    _name->setObjectName(QStringLiteral("editorName"));
    _name->setText(_detail.workspace.name);
    column->addWidget(_name);
    _nameError = KitFieldError::clearedOnEdit(_name);
    column->addSpacing(4);
    column->addWidget(_nameError);
    column->addSpacing(8);
    column->addWidget(workspaceLabel(TR_KEY("workspace_description")));
    column->addSpacing(8);
    _description = new QPlainTextEdit(_detail.workspace.description);
    _description->setObjectName(QStringLiteral("editorDescription"));
    _description->setPlaceholderText(kitTranslate(TR_KEY("workspace_description")));
    _description->setTabChangesFocus(true);
    // Room for three lines of text plus 24 pixels: with a line spacing of 16 the field is 72 high.
    _description->setFixedHeight(3 * _description->fontMetrics().lineSpacing() + 24);
    workspaceStyleField(_description, QStringLiteral("QPlainTextEdit"), 36, 4, 6);
    column->addWidget(_description);
    // Return in the name moves on to the description. setFocus is overloaded, and qOverload<>
    // picks the version without a focus reason.
    connect(_name, &QLineEdit::returnPressed, _description, qOverload<>(&QWidget::setFocus));

    // 3: owner
    column->addWidget(sectionHeader(TR_KEY("workspace_owner_email")));
    auto* ownerRow = new QHBoxLayout;
    ownerRow->setSpacing(8);
    auto* ownerText = MyText::data(_ownerEmail.isEmpty() ? QStringLiteral("-") : _ownerEmail);
    ownerText->setObjectName(QStringLiteral("ownerEmailText"));
    ownerText->setFontWeight(600);
    _ownerValue = ownerText;
    ownerRow->addWidget(valueBox(ownerText), 1);
    // Without a transfer callback the owner is plain text with no edit button.
    if (_callbacks.onTransferOwner) {
        _ownerEdit = iconButton(QStringLiteral("✎"), workspaceBlue, 40, QStringLiteral("ownerEdit"));
        connect(_ownerEdit, &QPushButton::clicked, this, [self] {
            if (self) {
                detachTask(self->openTransferOwner());
            }
        });
        ownerRow->addWidget(_ownerEdit);
    }
    column->addLayout(ownerRow);

    // 4: status
    column->addWidget(sectionHeader(TR_KEY("workspace_status")));
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    badges->addWidget(statusBadge(_detail.workspace.isActive, TR_KEY("workspace_is_active"), kGreen));
    badges->addWidget(statusBadge(_detail.workspace.isDelete, TR_KEY("workspace_status_deleted"), kRed));
    badges->addWidget(statusBadge(_detail.workspace.billingBlocked, TR_KEY("workspace_status_fin_block"), kOrange));
    badges->addStretch();
    column->addLayout(badges);

    // 5-6: plan and its details
    column->addWidget(sectionHeader(TR_KEY("workspace_tariff")));
    // Only a holder here: rebuildPlan() refills _planLayout on each refresh(), so the plan's rows
    // can change while the sections around them stay in place.
    _planPanel = new QWidget;
    _planLayout = new QVBoxLayout(_planPanel);
    _planLayout->setContentsMargins(0, 0, 0, 0);
    _planLayout->setSpacing(8);
    column->addWidget(_planPanel);

    // 7: subscription
    if (_detail.subscription) {
        const BillingSubscription& s = *_detail.subscription;
        _subscriptionSection = new QWidget;
        _subscriptionSection->setObjectName(QStringLiteral("subscriptionSection"));
        auto* sub = kitBareColumn(_subscriptionSection);
        sub->addWidget(sectionHeader(TR_KEY("workspace_subscription_status")));
        auto* statusRow = new QHBoxLayout;
        statusRow->addWidget(subscriptionStatusBadge(s.status));
        statusRow->addStretch();
        _autoRenewBox = new QCheckBox(kitTranslate(TR_KEY("workspace_subscription_auto_renew")));
        _autoRenewBox->setObjectName(QStringLiteral("autoRenew"));
        _autoRenewBox->setChecked(_autoRenew);
        // clicked is emitted for clicks but not for setChecked(), so refresh() can set the box
        // without starting another change.
        connect(_autoRenewBox, &QCheckBox::clicked, this, [self](bool on) {
            if (self) {
                detachTask(self->changeAutoRenew(on));
            }
        });
        statusRow->addWidget(_autoRenewBox);
        sub->addLayout(statusRow);
        sub->addSpacing(8);
        sub->addWidget(workspaceReadOnlyField(TR_KEY("workspace_subscription_started"), fmtDt(s.startedAt)));
        sub->addSpacing(8);
        sub->addWidget(workspaceReadOnlyField(TR_KEY("workspace_tariff_expires"), fmtDtExpires(s.expiresAt)));
        column->addWidget(_subscriptionSection);
    }

    // 8: balance
    if (_detail.balance) {
        _balanceSection = new QWidget;
        _balanceSection->setObjectName(QStringLiteral("balanceSection"));
        auto* b = kitBareColumn(_balanceSection);
        b->addWidget(sectionHeader(TR_KEY("workspace_balance")));
        auto* holder = new QWidget;
        _balanceLayout = new QVBoxLayout(holder);
        _balanceLayout->setContentsMargins(0, 0, 0, 0);
        b->addWidget(holder);
        column->addWidget(_balanceSection);
    }

    // 9: sub-dialogs
    column->addSpacing(16);
    // Takes a pointer to a member of the callbacks, so one helper serves all five buttons and the
    // callback is looked up at the moment of the click. An unset callback leaves its button
    // visible but without effect.
    auto addStub = [&](const QString& key, char32_t glyph,
                       std::function<QCoro::Task<void>(QWidget*)> WorkspaceEditorCallbacks::*member) {
        column->addWidget(stubActionButton(key, glyph, [self, member] {
            if (self && (self->_callbacks.*member)) {
                detachTask((self->_callbacks.*member)(self->nestedContext()));
            }
        }));
        column->addSpacing(8);
    };
    addStub(TR_KEY("workspace_members_btn"), KitGlyphs::users, &WorkspaceEditorCallbacks::onMembers);
    addStub(TR_KEY("workspace_invitations_btn"), KitGlyphs::mailPlus,
            &WorkspaceEditorCallbacks::onInvitations);
    addStub(TR_KEY("workspace_events_btn"), KitGlyphs::history, &WorkspaceEditorCallbacks::onEvents);
    addStub(TR_KEY("workspace_subscriptions_btn"), KitGlyphs::creditCard,
            &WorkspaceEditorCallbacks::onSubscriptions);
    addStub(TR_KEY("workspace_transactions_btn"), KitGlyphs::arrowLeftRight,
            &WorkspaceEditorCallbacks::onTransactions);

    // 10: times
    column->addSpacing(8);
    column->addWidget(dateRow(TR_KEY("workspace_created_at"), _detail.workspace.createdAt));
    column->addWidget(dateRow(TR_KEY("workspace_updated_at"), _detail.workspace.updatedAt));
    column->addSpacing(16);

    // 11: save and cancel
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), {}, FormPrimaryButton::Options{.width = 260});
    _save->setObjectName(QStringLiteral("editorSave"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(_save));
    column->addSpacing(12);
    column->addLayout(kitCentred(_cancel));

    // Has to come after the sections are built: refresh() uses _save, _cancel, _scope and
    // _ownerValue without testing them.
    refresh();
    workspaceRelayoutWhenShown(this);
    // Asks for focus from the event loop, after the constructor has returned, and not while the
    // dialog is still being built.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_name->setFocus();
        }
    });
}

// True for either kind of top-up, the direct flow or the amount dialog. When both are set,
// balanceFlow() takes the direct one.
bool WorkspaceAdminEditDialog::hasTopUp() const
{
    return bool(_options.onTopUpDirect) || bool(_options.onTopUpBalance);
}

bool WorkspaceAdminEditDialog::hasTopDown() const
{
    return bool(_options.onTopDownDirect) || bool(_options.onTopDownBalance);
}

// May yield nothing, for example when no plan is selected and none is found; planPanelText() then
// shows a dash and rebuildPlan() leaves out the details.
std::optional<BillingPlan> WorkspaceAdminEditDialog::shownPlan() const
{
    return planOf(_plans, _selectedPlanId, _detail.plan);
}

QString WorkspaceAdminEditDialog::planPanelText() const
{
    const auto plan = shownPlan();
    return plan ? plan->name : QStringLiteral("-");
}

// Brings the widgets in line with the state. Call it after a change to _saving, the plan, the
// owner, the balance or auto-renewal. Repeated calls do no harm to the layout, as values are set
// again and the plan and balance rows are rebuilt from scratch.
void WorkspaceAdminEditDialog::refresh()
{
    QPointer<WorkspaceAdminEditDialog> self(this);
    // Shared by the save button and the form's submit, so both start the same save(). _saving is
    // tested when the handler runs, not when it is installed.
    auto run = [self] {
        if (self && !self->_saving) {
            detachTask(self->save());
        }
    };
    _save->setLoading(_saving);
    // During a save the handlers are replaced by empty ones. Saving, cancelling and submitting the
    // form thus stay off until refresh() runs with _saving cleared.
    _save->setAction(_saving ? std::function<void()>() : std::function<void()>(run));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    _scope->setOnSubmit(_saving ? std::function<void()>() : std::function<void()>(run));
    if (_autoRenewBox) {
        // Shows the stored value again, which also undoes a tick that was not applied.
        _autoRenewBox->setChecked(_autoRenew);
        _autoRenewBox->setEnabled(!_saving);
    }
    // The cast depends on the constructor having stored a MyText in _ownerValue.
    static_cast<MyText*>(_ownerValue)->setText(_ownerEmail.isEmpty() ? QStringLiteral("-") : _ownerEmail);
    rebuildPlan();
    rebuildBalance();
}

void WorkspaceAdminEditDialog::rebuildPlan()
{
    clearLayout(_planLayout);
    // The old widgets are now waiting to be deleted, so the pointers to them are dropped at once.
    // They stay null if this round makes no replacement: no edit button during a save, no details
    // without a plan.
    _planEdit = nullptr;
    _planDetails = nullptr;
    QPointer<WorkspaceAdminEditDialog> self(this);
    const auto plan = shownPlan();
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    auto* name = MyText::data(planPanelText());
    name->setObjectName(QStringLiteral("planName"));
    name->setFontWeight(600);
    textColumn->addWidget(name);
    if (plan && !plan->isActive) {
        auto* inactive = new MyText(TR_KEY("workspace_plan_inactive"), MyTextType::bodySmall);
        inactive->setObjectName(QStringLiteral("planInactive"));
        inactive->setColor(kOrange);
        textColumn->addWidget(inactive);
    }
    row->addWidget(valueBox(texts), 1);
    if (!_saving) {
        _planEdit = iconButton(QStringLiteral("✎"), workspaceBlue, 40, QStringLiteral("planEdit"));
        connect(_planEdit, &QPushButton::clicked, this, [self] {
            if (self) {
                detachTask(self->openPlanPicker());
            }
        });
        row->addWidget(_planEdit);
    }
    _planLayout->addLayout(row);
    if (plan) {
        _planDetails = new QWidget;
        _planDetails->setObjectName(QStringLiteral("planDetails"));
        auto* details = kitBareColumn(_planDetails);
        details->addWidget(workspaceReadOnlyField(TR_KEY("workspace_plan_price"), plan->price));
        details->addSpacing(8);
        details->addWidget(workspaceReadOnlyField(TR_KEY("workspace_plan_period"), planPeriodText(plan->periodDays)));
        // Tests whether a limit is present, not its value: a plan without one gets no row, while a
        // limit of 0 would show as 0.
        if (plan->maxMembers) {
            details->addSpacing(8);
            auto* members = workspaceReadOnlyField(TR_KEY("workspace_max_members"), QString::number(*plan->maxMembers));
            members->setObjectName(QStringLiteral("planMaxMembers"));
            details->addWidget(members);
        }
        _planLayout->addWidget(_planDetails);
    }
}

// Called by each refresh(), also for a workspace without a balance, where there is no row to fill.
void WorkspaceAdminEditDialog::rebuildBalance()
{
    if (!_balanceLayout) {
        return;
    }
    clearLayout(_balanceLayout);
    _topUpButton = nullptr;
    _topDownButton = nullptr;
    QPointer<WorkspaceAdminEditDialog> self(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* amount = MyText::data(_balance.value_or(QString()));
    amount->setObjectName(QStringLiteral("balanceText"));
    amount->setFontWeight(600);
    row->addWidget(valueBox(amount), 1);
    if (!_saving) {
        // In single-button mode only a top-up is offered, as a button with text, and a top-down
        // action gets no button. Otherwise each direction that has an action gets its own icon.
        if (_options.useSingleTopUpButton) {
            if (hasTopUp()) {
                _topUpButton = new QPushButton(kitTranslate(TR_KEY("workspace_top_up_balance")));
                _topUpButton->setObjectName(QStringLiteral("topUp"));
                _topUpButton->setCursor(Qt::PointingHandCursor);
                _topUpButton->setStyleSheet(QStringLiteral(
                    "QPushButton { color: #1E88E5; font-weight: 600; padding: 10px 14px; border: none; "
                    "border-radius: 8px; background: rgba(30, 136, 229, 40); }"));
            }
        } else {
            if (hasTopUp()) {
                _topUpButton = iconButton(QStringLiteral("+"), workspaceBlue, 40, QStringLiteral("topUp"));
            }
            if (hasTopDown()) {
                _topDownButton = iconButton(QStringLiteral("−"), kSlate, 80, QStringLiteral("topDown"));
            }
        }
        if (_topUpButton) {
            connect(_topUpButton, &QPushButton::clicked, this, [self] {
                if (self) {
                    detachTask(self->topUp());
                }
            });
            row->addWidget(_topUpButton);
        }
        if (_topDownButton) {
            connect(_topDownButton, &QPushButton::clicked, this, [self] {
                if (self) {
                    detachTask(self->topDown());
                }
            });
            row->addWidget(_topDownButton);
        }
    }
    _balanceLayout->addLayout(row);
}

// Sends the name and description first and the plan second, then closes the dialog if neither step
// failed. An exception from a callback counts as a refusal, so it cannot leave _saving set.
QCoro::Task<void> WorkspaceAdminEditDialog::save()
{
    if (_saving || !_callbacks.onSave) {
        co_return;
    }
    // Trimming serves only this test: a name of three spaces is refused, while " Team " goes to
    // onSave with its spaces.
    if (_name->text().trimmed().isEmpty()) {
        _nameError->setError(kitTranslate(TR_KEY("workspace_name_required")));
        _name->setFocus();
        co_return;
    }
    QPointer<WorkspaceAdminEditDialog> self(this);
    // Set before the first wait, so a second submit finds it true and returns. refresh() then
    // takes the actions off the buttons.
    _saving = true;
    refresh();
    bool saved = false;
    try {
        // Copied into the coroutine's frame, because the dialog and its _callbacks may be
        // destroyed while the call is pending.
        const auto onSave = _callbacks.onSave;
        saved = co_await onSave(_name->text(), _description->toPlainText());
    } catch (...) {
        saved = false;
    }
    if (!self) {
        co_return;
    }
    bool planApplied = true;
    // Assigns a plan only after a successful save and only if the choice changed. Opened with
    // "basic" and saved with "pro", it calls onPlanChange("pro"); going to "pro" and back to
    // "basic" calls nothing. planApplied then stays true, so the dialog can close.
    if (saved && _selectedPlanId && _selectedPlanId != _initialPlanId && _callbacks.onPlanChange) {
        try {
            const auto onPlanChange = _callbacks.onPlanChange;
            planApplied = co_await onPlanChange(*_selectedPlanId);
        } catch (...) {
            planApplied = false;
        }
        if (!self) {
            co_return;
        }
        if (planApplied) {
            // The assigned plan becomes the new starting point, and the same choice no longer
            // counts as a change.
            _initialPlanId = _selectedPlanId;
        }
    }
    // Cleared before refresh(), which reads it to decide whether the buttons get their actions
    // back.
    _saving = false;
    refresh();
    // A plan that was not assigned keeps the editor open, with its message,
    // so the choice can be retried or dropped.
    if (saved && planApplied) {
        accept();
    }
}

// Applies the tick at once, independently of save(). Say _autoRenew is false and the user ticks
// the box: refresh() unticks it, setChecked(on) ticks it again for the wait, and a refusal leaves
// _autoRenew false, so the last refresh() unticks it.
QCoro::Task<void> WorkspaceAdminEditDialog::changeAutoRenew(bool on)
{
    if (_saving || !_callbacks.onAutoRenew) {
        // The click has already flipped the box, so refresh() returns it to _autoRenew.
        refresh();
        co_return;
    }
    QPointer<WorkspaceAdminEditDialog> self(this);
    _saving = true;
    refresh();
    if (_autoRenewBox) {
        _autoRenewBox->setChecked(on);
    }
    bool applied = false;
    try {
        const auto onAutoRenew = _callbacks.onAutoRenew;
        applied = co_await onAutoRenew(on);
    } catch (...) {
        applied = false;
    }
    if (!self) {
        co_return;
    }
    if (applied) {
        _autoRenew = on;
    }
    _saving = false;
    refresh();
}

// Changes only the editor's choice and the shown plan; nothing is sent until save().
void WorkspaceAdminEditDialog::selectPlan(const QString& planId)
{
    _selectedPlanId = planId;
    refresh();
}

QCoro::Task<void> WorkspaceAdminEditDialog::openPlanPicker()
{
    if (_saving) {
        co_return;
    }
    QPointer<WorkspaceAdminEditDialog> self(this);
    WorkspacePlanPickerDialog::OnSelected onSelected = [self](const QString& id) {
        if (self) {
            self->selectPlan(id);
        }
    };
    // Plans the picker reads again are the editor's from then on.
    WorkspacePlansRead readAgain;
    // Wraps the caller's reader so that its result reaches both the picker and the editor. Without
    // a reader the picker gets an empty function.
    if (_options.readPlansAgain) {
        readAgain = [self, read = _options.readPlansAgain] {
            // The inner lambda captures nothing and takes its data as parameters, which are copied
            // into the coroutine's frame. Captures would live in the lambda object and dangle if
            // that were destroyed while the read is pending.
            return [](QPointer<WorkspaceAdminEditDialog> self,
                      WorkspacePlansRead read) -> QCoro::Task<std::optional<WorkspacePlans>> {
                auto call = read();
                std::optional<WorkspacePlans> plans = co_await std::move(call);
                // A read that yields nothing leaves the editor's list and its reader as they were,
                // so a later picker can try again.
                if (self && plans) {
                    self->takePlans(*plans);
                }
                co_return plans;
            }(self, read);
        };
    }
    auto picker = showPlanPickerDialog(_plans, nestedContext(), _detail.plan, _selectedPlanId, std::move(onSelected),
                                       _options.restrictInactivePlansToCurrentSelection, _options.morePlans,
                                       std::move(readAgain));
    co_await picker;
}

// Replaces the list together with its hasMore mark and drops the reader, so pickers opened
// afterwards start from this list without one. The selected id is kept, and refresh() looks it up
// in the new list.
void WorkspaceAdminEditDialog::takePlans(WorkspacePlans plans)
{
    _plans = std::move(plans.items);
    _options.morePlans = plans.hasMore;
    _options.readPlansAgain = {};
    refresh();
}

QCoro::Task<void> WorkspaceAdminEditDialog::openTransferOwner()
{
    if (!_callbacks.onTransferOwner) {
        co_return;
    }
    QPointer<WorkspaceAdminEditDialog> self(this);
    auto* dialog = new WorkspaceTransferOwnerDialog(nestedContext(), _ownerEmail, _callbacks.onTransferOwner);
    QPointer<WorkspaceTransferOwnerDialog> guard(dialog);
    co_await KitDialogRunner::run(dialog); // the dialog is deleted later, not yet
    // The two pointers are tested separately: the transfer dialog must still exist to be asked for
    // the address, and the editor to take it. Without an address the shown owner stays.
    if (!guard) {
        co_return;
    }
    const auto email = guard->transferredTo();
    if (self && email) {
        _ownerEmail = *email;
        refresh();
    }
}

// Serves both directions. A direct flow comes first and returns the new balance itself; otherwise
// a dialog asks for the amount. With down false and only onTopUpBalance set, that dialog opens
// under the top-up title.
QCoro::Task<void> WorkspaceAdminEditDialog::balanceFlow(bool down)
{
    if (_saving) {
        co_return;
    }
    QPointer<WorkspaceAdminEditDialog> self(this);
    const auto& direct = down ? _options.onTopDownDirect : _options.onTopUpDirect;
    if (direct) {
        // direct refers into _options, which goes away with the dialog, so the flow is copied
        // before the wait.
        auto flow = direct;
        std::optional<QString> balance;
        try {
            balance = co_await flow();
        } catch (...) {
            balance = std::nullopt;
        }
        if (self && balance) {
            _balance = *balance;
            refresh();
        }
        co_return;
    }
    auto action = down ? _options.onTopDownBalance : _options.onTopUpBalance;
    if (!action) {
        co_return;
    }
    // Yields true only if the action returned a balance, which is stored as received and not
    // worked out from the amount. It is true even when the editor has gone, since the action
    // itself succeeded. The inner lambda takes parameters for the same reason as in
    // openPlanPicker().
    WorkspaceBalanceDialog::OnSubmit onSubmit = [self, action](QString amount) -> QCoro::Task<bool> {
        return [](QPointer<WorkspaceAdminEditDialog> editor, decltype(action) act,
                  QString value) -> QCoro::Task<bool> {
            const std::optional<QString> balance = co_await act(value);
            if (!balance) {
                co_return false;
            }
            if (editor) {
                editor->_balance = *balance;
                editor->refresh();
            }
            co_return true;
        }(self, action, amount);
    };
    auto* dialog = new WorkspaceBalanceDialog(
        nestedContext(), down ? TR_KEY("workspace_top_down_balance") : TR_KEY("workspace_top_up_balance"),
        std::move(onSubmit));
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> WorkspaceAdminEditDialog::topUp()
{
    co_await balanceFlow(false);
}

QCoro::Task<void> WorkspaceAdminEditDialog::topDown()
{
    co_await balanceFlow(true);
}

// Finishes when the dialog's run ends, saved or not, and reports no outcome; the caller learns of
// changes through the callbacks it passed.
QCoro::Task<void> showWorkspaceAdminEditDialog(QList<BillingPlan> plans, QWidget* context, WorkspaceDetail detail,
                                               WorkspaceEditorCallbacks callbacks, WorkspaceEditorOptions options)
{
    auto* dialog = new WorkspaceAdminEditDialog(std::move(plans), context, std::move(detail), std::move(callbacks),
                                                std::move(options));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_admin_edit_dialog.cpp"
