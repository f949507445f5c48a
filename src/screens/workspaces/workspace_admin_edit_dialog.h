#pragma once

#include "domain/billing/billing_plan.h"
#include "domain/workspaces/workspace_detail.h"
#include "screens/workspaces/workspace_plans.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class KitFieldError;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// What the workspace editor does through its opener; each reports its own
// success and failure.
struct WorkspaceEditorCallbacks {
    // True when the plan was assigned.
    std::function<QCoro::Task<bool>(QString planId)> onPlanChange;
    // True when name and description were saved (the callee trims them).
    std::function<QCoro::Task<bool>(QString name, QString description)> onSave;
    std::function<QCoro::Task<bool>(bool on)> onAutoRenew;
    std::function<QCoro::Task<void>(QWidget* context)> onEvents, onInvitations, onMembers, onSubscriptions,
        onTransactions;
    // Absent when the caller may not hand the workspace over.
    std::function<QCoro::Task<bool>(QString email)> onTransferOwner;
};

struct WorkspaceEditorOptions {
    // An amount added or deducted through the service; the new balance, or
    // none after a failure.
    std::function<QCoro::Task<std::optional<QString>>(QString amount)> onTopUpBalance, onTopDownBalance;
    // The caller's own flows; a balance they answer is shown.
    std::function<QCoro::Task<std::optional<QString>>()> onTopUpDirect, onTopDownDirect;
    bool restrictInactivePlansToCurrentSelection = false;
    bool useSingleTopUpButton = false;
    // The plan list was cut at its limit: the pickers say so.
    bool morePlans = false;
    // The plans could not be read (none were given): the picker says so,
    // and its retry reads them with this.
    WorkspacePlansRead readPlansAgain{};
};

// The modal card of one workspace: name and description, owner (with the
// transfer), status, plan (with the picker), subscription (with automatic
// renewal), balance, the sub-dialogs and the times. It sends nothing by
// itself: every change goes through a callback.
class WorkspaceAdminEditDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    WorkspaceAdminEditDialog(QList<BillingPlan> plans, QWidget* context, WorkspaceDetail detail,
                             WorkspaceEditorCallbacks callbacks, WorkspaceEditorOptions options = {});

    QCoro::Task<void> save();
    QCoro::Task<void> changeAutoRenew(bool on);
    QCoro::Task<void> openPlanPicker();
    QCoro::Task<void> openTransferOwner();
    QCoro::Task<void> topUp();
    QCoro::Task<void> topDown();
    // The picker's choice (remembered, sent on save).
    void selectPlan(const QString& planId);
    // The plans read again.
    void takePlans(WorkspacePlans plans);

    bool isSaving() const { return _saving; }
    std::optional<QString> selectedPlanId() const { return _selectedPlanId; }
    std::optional<QString> balanceText() const { return _balance; }
    QString ownerEmail() const { return _ownerEmail; }
    bool autoRenew() const { return _autoRenew; }
    // What the plan panel shows: the selected plan's name, else "-".
    QString planPanelText() const;
    std::optional<BillingPlan> shownPlan() const;

    QLineEdit* nameEdit() const { return _name; }
    // Why the name was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    QPlainTextEdit* descriptionEdit() const { return _description; }
    FormPrimaryButton* saveButton() const { return _save; }
    QCheckBox* autoRenewBox() const { return _autoRenewBox; }
    QPushButton* planEditButton() const { return _planEdit; }
    QPushButton* ownerEditButton() const { return _ownerEdit; }
    QPushButton* topUpButton() const { return _topUpButton; }
    QPushButton* topDownButton() const { return _topDownButton; }
    QWidget* subscriptionSection() const { return _subscriptionSection; }
    QWidget* balanceSection() const { return _balanceSection; }
    QWidget* planDetails() const { return _planDetails; }

private:
    bool hasTopUp() const;
    bool hasTopDown() const;
    void refresh();
    void rebuildPlan();
    void rebuildBalance();
    QWidget* nestedContext() { return parentWidget() ? parentWidget() : this; }
    QCoro::Task<void> balanceFlow(bool down);

    QList<BillingPlan> _plans;
    WorkspaceDetail _detail;
    WorkspaceEditorCallbacks _callbacks;
    WorkspaceEditorOptions _options;
    bool _saving = false;
    std::optional<QString> _selectedPlanId;
    std::optional<QString> _initialPlanId;
    std::optional<QString> _balance;
    bool _autoRenew = false;
    QString _ownerEmail;

    FormSubmitScope* _scope;
    QLineEdit* _name;
    KitFieldError* _nameError;
    QPlainTextEdit* _description;
    QWidget* _ownerValue;
    QPushButton* _ownerEdit = nullptr;
    QWidget* _planPanel;
    QVBoxLayout* _planLayout;
    QPushButton* _planEdit = nullptr;
    QWidget* _planDetails = nullptr;
    QWidget* _subscriptionSection = nullptr;
    QCheckBox* _autoRenewBox = nullptr;
    QWidget* _balanceSection = nullptr;
    QVBoxLayout* _balanceLayout = nullptr;
    QPushButton* _topUpButton = nullptr;
    QPushButton* _topDownButton = nullptr;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
};

// Opens the editor; completes when it is closed.
QCoro::Task<void> showWorkspaceAdminEditDialog(QList<BillingPlan> plans, QWidget* context, WorkspaceDetail detail,
                                               WorkspaceEditorCallbacks callbacks,
                                               WorkspaceEditorOptions options = {});
