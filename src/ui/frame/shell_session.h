#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the page frame reads of the session, in one place: the signed-in
// flag, the role flags of the navigation, the user's name and avatar, and
// a notifier that fires when any of them changes.
namespace ShellSession {
bool signedIn();
bool privileged(); // "root" or "admin"
bool user();       // "user"
bool root();       // "root"
QString displayName(); // empty when the user has none
QByteArray avatarBytes();

bool workspaceConnected();
QString workspaceName();
// Leaves the connected workspace (the session service shows the message
// and opens the workspace list).
void disconnectWorkspace();

// The object whose `changed`-style signals the frame listens to for user
// state changes, and the signal's normalised signature.
QObject* userInfoNotifier();
const char* userInfoSignal();
} // namespace ShellSession
