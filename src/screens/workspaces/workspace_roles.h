#pragma once

#include "domain/account/acl_role.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// The workspace's role list as the member and invitation dialogs share it:
// the roles read from the service, or the mark that they could not be read
// with the read that asks again. Copies share one list, so roles read again
// from one dialog are the roles of the next one opened.
class WorkspaceRoles
{
public:
    // Reads the list; none when it could not be read.
    using Read = std::function<QCoro::Task<std::optional<QList<AclRole>>>()>;

    // Read, with no roles.
    WorkspaceRoles();
    explicit WorkspaceRoles(QList<AclRole> roles);
    // Not read; `read` asks the service again.
    static WorkspaceRoles unread(Read read);

    bool failed() const { return !_state->roles.has_value(); }
    QList<AclRole> roles() const { return _state->roles.value_or(QList<AclRole>{}); }

    // Asks the service again (once at a time: a second caller waits for
    // nothing and answers false); true when the roles came.
    static QCoro::Task<bool> readAgain(WorkspaceRoles roles);

private:
    struct State
    {
        std::optional<QList<AclRole>> roles;
        Read read;
        bool reading = false;
    };
    std::shared_ptr<State> _state;
};
