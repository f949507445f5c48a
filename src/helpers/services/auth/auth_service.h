#pragma once

#include "domain/entities/user.h"
#include "utils/acl/acl.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The signed-in state of the process: who is signed in, with which global
// roles, and the session-expiry and sign-out flows. Views watch it through
// its properties; the refresh layer hands an expired session to
// handleSessionExpired.
class AuthService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(int userInfoVersion READ userInfoVersion NOTIFY userInfoVersionChanged)

public:
    static AuthService &instance();

    bool isSignedIn() const { return _signedIn; }
    // Set at start from the stored preference, before any session is known.
    void setSignedIn(bool signedIn);

    std::optional<QString> userId() const { return _userId; }
    std::optional<QString> userName() const { return _userName; }
    std::optional<QString> avatarId() const { return _avatarId; }
    std::optional<QByteArray> avatarBytes() const { return _avatarBytes; }
    bool hasCurrentUserAvatar() const { return _avatarBytes.has_value(); }
    Acl acl() const { return _acl; }
    int userInfoVersion() const { return _userInfoVersion; }

    // Takes the signed-in user's id, name, avatar id and global roles.
    void applyUser(const User &user);
    void updateCurrentUserName(const QString &name);
    void updateCurrentUserAvatarId(const QString &avatarId);
    void updateCurrentUserAvatarBytes(const QByteArray &bytes);
    void clearCurrentUserAvatar();
    // Forgets the signed-in user and the workspace session.
    void clearSession();

    bool hasPermissionSync(int bit) const;
    // Empty lists give true.
    bool hasPermissionsAllSync(const QList<int> &bits) const;
    bool hasPermissionsAnySync(const QList<int> &bits) const;

    // Ends an expired session once, however many callers report it: stops
    // the session's pollers, clears the signed-in state, shows the
    // session-expired dialog unless silent, then opens the sign-in page.
    // While the user's own sign-out runs, the expiry is silent and does not
    // navigate (the sign-out's caller does).
    QCoro::Task<void> handleSessionExpired(bool silent = false);

    // The user's own sign-out: ends the session on the service (a failure
    // there is only logged), stops the pollers and clears the signed-in state
    // and the workspace session. Does not navigate.
    QCoro::Task<void> logout();

    // Collaborators handed in by the shell.
    using AsyncAction = std::function<QCoro::Task<void>()>;
    void setEndSessionAction(AsyncAction endSession) { _endSession = std::move(endSession); }
    void setSessionExpiredPresenter(AsyncAction showDialog) { _showExpiredDialog = std::move(showDialog); }
    void setNavigator(std::function<void(const QString &route)> navigate) { _navigate = std::move(navigate); }

    bool isLogoutInProgress() const { return _logoutInProgress; }

Q_SIGNALS:
    void signedInChanged(bool signedIn);
    void userInfoVersionChanged(int version);
    // The session ends (sign-out or expiry): pollers stop on this.
    void sessionEnding();

private:
    AuthService() = default;
    void bumpUserInfo();
    QCoro::Task<void> runSessionExpired(bool silent);

    bool _signedIn = false;
    std::optional<QString> _userId;
    std::optional<QString> _userName;
    std::optional<QString> _avatarId;
    std::optional<QByteArray> _avatarBytes;
    Acl _acl;
    int _userInfoVersion = 0;

    bool _logoutInProgress = false;
    std::optional<QFuture<void>> _expiryInFlight;

    AsyncAction _endSession;
    AsyncAction _showExpiredDialog;
    std::function<void(const QString &)> _navigate;
};
