#pragma once

#include "domain/workspaces/workspace_member.h"
#include "ui/kit/list/list_table_box.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

class WsMembersController;

// The members' table: avatar and name, e-mail, role label, online status.
// A click on a row opens the member's card. Each avatar id is downloaded
// once until the table reloads after a refresh; a member without an avatar
// causes no request.
class WsMembersTableBox : public ListTableBox
{
    Q_OBJECT

public:
    static inline const QString kTableId = QStringLiteral("ws_members_table");

    WsMembersTableBox(WsMembersController* controller, std::function<void(const WorkspaceMember&)> onOpen,
                      QWidget* parent = nullptr);

    static GenericTableRow rowForMember(const WorkspaceMember& member);

    // Starts the member's avatar download when it is needed.
    void ensureAvatarLoaded(const WorkspaceMember& member);
    std::optional<QByteArray> avatarBytes(const QString& avatarId) const;
    bool isAvatarLoading(const QString& avatarId) const { return _avatarLoading.contains(avatarId); }
    int avatarRequests() const { return _avatarRequests; }
    WsMembersController* membersController() const { return _controller; }

Q_SIGNALS:
    void avatarsChanged();

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QCoro::Task<void> fetchAvatar(QString avatarId, QString userId);
    void onTableUpdate();

    WsMembersController* _controller;
    std::function<void(const WorkspaceMember&)> _onOpen;
    QHash<QString, std::optional<QByteArray>> _avatarBytes;
    QSet<QString> _avatarLoading;
    int _avatarRequests = 0;
    int _seenReload = 0;
};
