#pragma once

#include "core/errors/api_exception.h"

// A call that was not sent again because the sign-in or the workspace
// session it was made in has ended meanwhile: its retry would have gone out
// with another user's token or into another workspace. Its message key says
// which ended.
class CallScopeEndedException : public ApiException {
public:
    enum class Ended {
        signIn,    // the user signed out, the session expired, or another user signed in
        workspace, // the workspace was left or another one connected
    };

    explicit CallScopeEndedException(Ended ended);

    Ended ended;
};
