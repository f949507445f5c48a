#pragma once

#include "core/i18n/translator.h"
#include "core/messages/app_message_scope.h"

#include <QString>

#include <functional>

// What a flow of several calls (an import in chunks, a save in parts, a
// delete that unlinks first) started in: the signed-in session and the
// workspace connected then, if one was. The flow takes it before its first
// call and asks it before each later one: once the user has signed out,
// another user has signed in, the session has expired or the workspace has
// been left (or another one is being connected), the flow sends nothing
// more and says how far it got (reportStop).
//
// What the flow says when it ends is said within messages() (an
// AppMessageScopeGuard around the code that says it): it reaches the user
// who started it, whatever became of the page that started it, naming the
// workspace when the user stands in another one now, and nobody once that
// sign-in has ended.
//
// A copy is a plain value: a coroutine takes it as a parameter and keeps it
// in its frame.
class FlowBinding {
public:
    enum class End {
        none,          // both still hold
        workspaceLeft, // the workspace session the flow started in has ended
        sessionEnded,  // the sign-in the flow started under has ended
    };

    // The session signed in now, and the workspace connected now if any.
    static FlowBinding current();

    // What has ended since the flow started; a session end first (it ends
    // the workspace session too).
    End ended() const;
    bool holds() const { return ended() == End::none; }

    bool boundToWorkspace() const { return _workspace; }
    // The workspace the flow started in (empty when it was bound to none).
    QString workspaceId() const { return _workspaceId; }
    QString workspaceName() const { return _workspaceName; }

    // Whom what the flow says concerns: its sign-in and its workspace.
    AppMessageScope messages() const;

    // Shows the text of `workspaceKey` (the workspace was left) or
    // `sessionKey` (the session ended) with `params` and {workspace}, the
    // name of the workspace the flow started in, and what `details` makes on
    // the lines below when given, as an error kept until it is closed; both
    // are made again after a change of language. Said within messages():
    // after the session ended it is only logged. Nothing while both hold.
    void reportStop(const QString &workspaceKey, const QString &sessionKey, Translator::Params params = {},
                    std::function<QString()> details = {}) const;

private:
    quint64 _sessionGeneration = 0;
    bool _workspace = false;
    int _workspaceVersion = 0;
    QString _workspaceId;
    QString _workspaceName;
};
