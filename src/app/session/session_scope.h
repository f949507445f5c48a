#pragma once

#include "core/messages/app_message_scope.h"
#include "domain/account/call_scope.h"

// The scope a call to the service is made in now: the sign-in of
// AuthService and the workspace session of WorkspaceSessionService. The
// registry hands it to the refresh layer and to the repositories that store
// what a call answers.
class SessionScope {
public:
    static CallScope current();
    // Whether the sign-in of `scope` still holds.
    static bool holds(const CallScope &scope) { return current().sameSignIn(scope); }
    // Whom a message said now concerns, taken by a flow or a view when it
    // starts: the sign-in alone (what is not in a workspace: the profile,
    // support, the directory), or the sign-in and the workspace connected
    // if one is (what AppTooltipNotifier reads as the scope of the moment).
    static AppMessageScope signInMessages(AppMessageScope::Kind kind = AppMessageScope::Kind::outcome);
    static AppMessageScope workspaceMessages(AppMessageScope::Kind kind = AppMessageScope::Kind::outcome);
};
