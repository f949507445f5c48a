#pragma once

#include "core/acl/acl.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The connected workspace of the process: whether one is connected, its id
// and name, and the signed-in member's role mask in it.
class WorkspaceSessionService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY sessionChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY sessionChanged)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY sessionChanged)
    Q_PROPERTY(int sessionVersion READ sessionVersion NOTIFY sessionChanged)

public:
    static WorkspaceSessionService &instance();

    bool isConnected() const { return _connected; }
    QString workspaceId() const { return _workspaceId; } // empty when none
    QString workspaceName() const { return _workspaceName; }
    int sessionVersion() const { return _sessionVersion; }
    std::optional<Acl> memberAcl() const { return _memberAcl; }

    void setWorkspaceId(const QString &id);
    // Marks the session connected under the workspace's name.
    void setConnected(const QString &workspaceName);
    void setMemberAcl(std::optional<Acl> acl);
    // Forgets the workspace session.
    void clear();

    // True for an empty list; false while no member mask is known; else
    // whether the member's mask has any of the bits.
    bool hasWsPermissionsAnySync(const QList<int> &bits) const;

Q_SIGNALS:
    void sessionChanged();

private:
    WorkspaceSessionService() = default;
    void bump();

    bool _connected = false;
    QString _workspaceId;
    QString _workspaceName;
    std::optional<Acl> _memberAcl;
    int _sessionVersion = 0;
};
