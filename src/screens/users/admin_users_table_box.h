#pragma once

#include "domain/account/user.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table_state_manager.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class MemberListController;

// The users table: avatar and name, verified mark and e-mail, role label,
// status, the row actions (edit, block or unblock, delete) and the account's
// dates. Avatars are fetched lazily, once per avatar id until the rows
// change, and taken from the avatar cache when it holds them.
class AdminUsersTableBox : public ListTableBox
{
    Q_OBJECT

public:
    static inline const QString tableId = QStringLiteral("admin_users_table");

    AdminUsersTableBox(MemberListController* controller, std::function<void(const User&)> onEdit,
                       std::function<void(const User&)> onDelete, QWidget* parent = nullptr);

    MemberListController* controller() const { return _controller; }
    // The first loaded row with the id; none when there is none.
    std::optional<User> _findUser(const QString& id) const;
    // The row cells of a user, as the grid shows them.
    GenericTableRow _buildRowForUser(const User& user);
    // Starts the avatar fetch of the user when it is needed.
    void _ensureAvatarLoaded(const User& user);
    // The bytes known for an avatar id (this table's cache, then the
    // process-wide cache); none while unknown or when the fetch gave nothing.
    std::optional<QByteArray> avatarBytes(const QString& avatarId) const;
    bool isAvatarLoading(const QString& avatarId) const { return _avatarLoading.contains(avatarId); }
    int avatarRequests() const { return _avatarRequests; }

    static QString tableDate(const std::optional<QDateTime>& at);

    // The table's height never follows its width (its counter and search
    // field wrap inside it); saying so keeps the page's scroll area from
    // resizing the page over and over.
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    void avatarsChanged();

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow& row) override;
    void rowsWillSync() override;

private:
    QCoro::Task<void> fetchAvatar(QString avatarId, QString userId);
    QWidget* nameCell(const QString& userId, const QString& name, QWidget* parent);
    QWidget* emailCell(const QString& email, QWidget* parent);
    QWidget* actionCell(const QString& userId, QWidget* parent);

    QPointer<MemberListController> _controller;
    std::function<void(const User&)> _onEdit;
    std::function<void(const User&)> _onDelete;
    QHash<QString, std::optional<QByteArray>> _avatarBytes;
    QSet<QString> _avatarLoading;
    int _avatarRequests = 0;
};
