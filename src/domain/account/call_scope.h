#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What a call to the service is made under: the sign-in, and the workspace
// session connected then. The refresh layer keeps a call's retries inside
// it (the pair it refreshes is that sign-in's, the workspace it reconnects
// is that one), and what a call stores on its answer is stored only while
// it still holds.
struct CallScope {
    quint64 signIn = 0;       // changes at every sign-in, sign-out (from its start) and expiry
    int workspaceSession = 0; // changes at every connect, leave and change of the member's rights
    QString workspaceId;      // the workspace connected, empty when none

    bool sameSignIn(const CallScope &other) const { return signIn == other.signIn; }
    bool sameWorkspaceSession(const CallScope &other) const
    {
        return sameSignIn(other) && workspaceSession == other.workspaceSession && workspaceId == other.workspaceId;
    }
};

// Reads the scope that holds now; handed in where the session is wired.
using CallScopeReader = std::function<CallScope()>;
