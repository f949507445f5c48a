#pragma once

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
};
