/*
 * Keeps a role list in state shared between copies, so roles read through one copy appear in the
 * others.
 */
#include "screens/workspaces/workspace_roles.h"

WorkspaceRoles::WorkspaceRoles()
    : WorkspaceRoles(QList<AclRole>{})
{
}

WorkspaceRoles::WorkspaceRoles(QList<AclRole> roles)
    : _state(std::make_shared<State>())
{
    _state->roles = std::move(roles);
}

WorkspaceRoles WorkspaceRoles::unread(Read read)
{
    WorkspaceRoles unread;
    // Turns the empty list into no list, which readAgain treats as still to be read; an empty list
    // counts as read.
    unread._state->roles.reset();
    unread._state->read = std::move(read);
    return unread;
}

QCoro::Task<bool> WorkspaceRoles::readAgain(WorkspaceRoles roles)
{
    // The shared state is held by this frame's copy through the wait.
    const std::shared_ptr<State> state = roles._state;
    if (state->roles) {
        co_return true;
    }
    // A second caller during a read gets false at once and does not wait for its outcome.
    if (state->reading || !state->read) {
        co_return false;
    }
    state->reading = true;
    const Read read = state->read;
    std::optional<QList<AclRole>> got;
    try {
        got = co_await read();
    } catch (...) {
        // Left set, the flag would make every later call answer false.
        state->reading = false;
        throw;
    }
    state->reading = false;
    if (got) {
        state->roles = std::move(got);
    }
    co_return state->roles.has_value();
}
