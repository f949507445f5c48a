#pragma once

#include "domain/account/user.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>
#include <QPointer>

class AdminUsersTableBox;
class KitIconButton;
class MemberListController;
class MyText;
class QToolButton;

// The administration page of every user account: the header's refresh,
// the selection toolbar (bulk block, unblock, delete), the users table and
// the create button. Every operation belongs to MemberListController.
class MemberListScreen : public ListScreen
{
    Q_OBJECT

public:
    // Without a controller the screen registers a new one.
    explicit MemberListScreen(MemberListController* controller = nullptr, QWidget* parent = nullptr);
    ~MemberListScreen() override;

    MemberListController* controller() const;
    AdminUsersTableBox* tableBox() const { return _table; }
    KitIconButton* refreshButton() const { return _refresh; }
    QToolButton* blockButton() const { return _block; }
    QToolButton* unblockButton() const { return _unblock; }
    QToolButton* deleteButton() const { return _delete; }
    QToolButton* createButton() const { return _create; }
    MyText* selectionText() const { return _selection; }
    bool isOpeningCreateDialog() const { return _isOpeningCreateDialog; }

    QCoro::Task<void> _showCreateUserDialog();
    void _showEditUserDialog(const User& user);
    void _showDeleteUserDialog(const User& user);
    void _showDeleteSelectedUsersDialog();
    void _submitBlockSelectedUsers();
    void _submitUnblockSelectedUsers();

private:
    void refreshToolbar();
    bool bulkAllowed() const;

    QPointer<MemberListController> _controller;
    AdminUsersTableBox* _table = nullptr;
    KitIconButton* _refresh = nullptr;
    MyText* _selection = nullptr;
    QToolButton* _block = nullptr;
    QToolButton* _unblock = nullptr;
    QToolButton* _delete = nullptr;
    QToolButton* _create = nullptr;
    bool _isOpeningCreateDialog = false;
};
