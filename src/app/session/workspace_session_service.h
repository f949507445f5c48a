#pragma once

#include "core/acl/acl.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UserUseCases;
class WorkspaceUseCases;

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

    // What connecting and disconnecting reach beyond this service; handed
    // in by the shell's service registry.
    struct Backend {
        std::function<std::shared_ptr<WorkspaceUseCases>()> workspaceUseCases;
        std::function<std::shared_ptr<UserUseCases>()> userUseCases;
        // Replaces the navigation stack with a route.
        std::function<void(const QString &route)> navigate;
    };
    void setBackend(Backend backend) { _backend = std::move(backend); }

    // Records the workspace's id and looks the signed-in user up among its
    // members (pages of 100) for the user's role mask there. A failed or
    // fruitless search keeps the mask as it was. Never fails.
    static QCoro::Task<void> loadAclWsInfo(QString workspaceId);

    // Not connected: id, name and mask forgotten; the session version rises.
    void setDisconnected();

    // Ends the connection on the user's request: the service is asked to
    // end the workspace session (its failure is ignored; the workspace pair
    // is dropped either way), the session is marked disconnected, the user
    // is told and the workspace list opens. Never fails.
    static QCoro::Task<void> disconnect();

    static constexpr int kMembersPageSize = 100;
    static inline const QString kWorkspaceListRoute = QStringLiteral("/app/workspace/list");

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
    Backend _backend;
};
