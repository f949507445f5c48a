#pragma once

#include "domain/workspaces/workspace_member.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

class QBoxLayout;
class UserUseCases;
namespace UserDialogParts {
class AvatarView;
}

// The read-only card of one workspace member: avatar, name, e-mail, role
// label, online status and a close button. Its only request is the avatar.
class WsMemberCardDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    WsMemberCardDialog(QWidget* context, WorkspaceMember member, std::shared_ptr<UserUseCases> users);

    UserDialogParts::AvatarView* avatar() const { return _avatar; }
    bool isStacked() const { return _stacked; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> loadAvatar(std::shared_ptr<UserUseCases> users);
    void applyWidth(int width);

    WorkspaceMember _member;
    UserDialogParts::AvatarView* _avatar = nullptr;
    QBoxLayout* _row = nullptr;
    bool _stacked = false;
};

QCoro::Task<void> showWsMemberCardDialog(QWidget* context, WorkspaceMember member);
