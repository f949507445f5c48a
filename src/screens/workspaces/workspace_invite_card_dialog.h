#pragma once

#include "domain/workspaces/workspace_invite.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class FormPrimaryButton;
class FormTextActionButton;

// One invitation: its whole token with a copy button, status, roles, uses
// and dates, and (while active) its deactivation after a confirmation.
class WorkspaceInviteCardDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnDeactivate = std::function<QCoro::Task<bool>(QString inviteId)>;
    WorkspaceInviteCardDialog(QWidget* context, WorkspaceInvite invite, OnDeactivate onDeactivate);

    bool isDeactivated() const { return _deactivated; }
    FormTextActionButton* deactivateButton() const { return _deactivate; }
    // Puts the token on the clipboard and says so.
    void copyToken();
    QCoro::Task<void> deactivate();

private:
    void refresh();

    WorkspaceInvite _invite;
    OnDeactivate _onDeactivate;
    FormPrimaryButton* _close;
    FormTextActionButton* _deactivate = nullptr;
    bool _busy = false;
    bool _deactivated = false;
};
