#pragma once

#include <QString>
#include <QtGlobal>

// Whom a message concerns: the sign-in and the workspace of the flow or the
// view that says it, taken when it started. AppTooltipNotifier holds it
// against the sign-in and the workspace of the moment (reach()).
struct AppMessageScope {
    enum class Kind {
        // What an operation says when it ends (done, failed, stopped,
        // documents left): its user is told in whatever workspace they now
        // stand, which is then named.
        outcome,
        // What a view says about its own content (a load that failed): it
        // means nothing once the workspace it shows has been left.
        view,
    };
    enum class Reach {
        shown,
        shownNamingWorkspace,
        // Only the support log keeps it.
        notShown,
    };

    Kind kind = Kind::outcome;
    quint64 signIn = 0;
    QString workspaceId; // empty: it concerns no workspace
    QString workspaceName;

    // How a message of this scope reaches the user when `now` holds: to
    // nobody once its sign-in has ended; a view's not once its workspace
    // was left; an outcome naming its workspace when the user stands in
    // another one, or in none.
    Reach reach(const AppMessageScope &now) const
    {
        if (signIn != now.signIn) {
            return Reach::notShown;
        }
        if (workspaceId.isEmpty() || workspaceId == now.workspaceId) {
            return Reach::shown;
        }
        return kind == Kind::view ? Reach::notShown : Reach::shownNamingWorkspace;
    }
};
