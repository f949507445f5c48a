#pragma once

#include "core/acl/acl.h"
#include "domain/account/acl_role.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The connected workspace of the process: whether one is connected, its id
// and name, and the signed-in member's role mask in it.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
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
    // Changes at every connect, disconnect and change of the member's rights:
    // a flow of several calls compares it with the value it started under
    // (FlowBinding).
    int sessionVersion() const { return _sessionVersion; }
    std::optional<Acl> memberAcl() const { return _memberAcl; }

    void setWorkspaceId(const QString &id);
    // Marks the session connected under the workspace's name.
    void setConnected(const QString &workspaceName);
    void setMemberAcl(std::optional<Acl> acl);
    // A connect is about to be sent: its answer replaces the workspace pair
    // before the new workspace is recorded here, so the flows of the session
    // held end now.
    void beginReplace();
    // Forgets the workspace session.
    void clear();
    // Forgets the workspace session and the workspace role list.
    void setDisconnected();

    // One page of a workspace's members, as the connection reads it.
    struct MemberPage {
        struct Member {
            QString userId;
            qint64 acl = 0;
        };
        QList<Member> items;
        int totalPages = 0;
    };
    // How the connection reaches the service, handed in by the registry.
    // A missing entry counts as a failed step.
    struct Backend {
        std::function<QCoro::Task<QList<AclRole>>()> getAclWsInfo;
        std::function<QCoro::Task<QString>()> currentUserId;
        std::function<QCoro::Task<MemberPage>(QString workspaceId, int page, int limit)> listMembers;
        // Ends the workspace session on the service (drops the workspace pair).
        std::function<QCoro::Task<void>()> disconnect;
        // Shows the "left the workspace" message and opens the workspace list.
        std::function<void()> afterDisconnect;
    };
    void setBackend(Backend backend) { _backend = std::move(backend); }

    // Records the workspace id and loads the workspace role list with its
    // captions and the signed-in member's mask (100 members a page until
    // the user is found). The mask of an earlier workspace never carries
    // over. Never fails.
    QCoro::Task<void> loadAclWsInfo(QString workspaceId);
    // Ends the workspace session on the user's request: the flows of the
    // session end at once, the service is asked (a failure is ignored), then
    // the session is forgotten locally.
    QCoro::Task<void> disconnect();

    // True for an empty list; false while disconnected or while no member
    // mask is known; else whether the member's mask has any of the bits.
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
    Backend _backend;
};
