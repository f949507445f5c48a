#pragma once

#include "domain/account/acl_role.h"
#include "domain/account/user.h"
#include "core/acl/acl.h"
#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AuthUseCases;
class InfoUseCases;
class UserUseCases;

// The signed-in state of the process: who is signed in, with which global
// roles, the restore of the saved session at start-up, and the
// session-expiry and sign-out flows. Views watch it through its properties;
// the refresh layer hands an expired session to handleSessionExpired.
//
// While signed in, the session check, the notifications inbox and the
// administrative issue badge run; every way out of the session stops them.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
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
    // Changes at every sign-in, sign-out and expiry (a sign-out counts from
    // its start): a flow of several calls compares it with the value it
    // started under (FlowBinding).
    quint64 sessionGeneration() const { return _sessionGeneration; }

    // Takes the signed-in user's id, name, avatar id and global roles: a
    // new sign-in, which starts without the workspace session of the one
    // before.
    void applyUser(const User &user);
    // What a call answered about the signed-in user, applied only while the
    // sign-in `signIn` (the sessionGeneration() read when the call was made)
    // holds: an answer that comes back after a sign-out is not the next
    // user's. False when it was dropped.
    bool updateCurrentUserName(quint64 signIn, const QString &name);
    bool updateCurrentUserAvatarId(quint64 signIn, const QString &avatarId);
    bool updateCurrentUserAvatarBytes(quint64 signIn, const QByteArray &bytes);
    bool clearCurrentUserAvatar(quint64 signIn);
    // Forgets the signed-in user and the workspace session.
    void clearSession();

    // Where the session reaches the service: the registry hands these in
    // when it is set up. `ensureBuilt` builds the registry when needed.
    struct Registry {
        std::function<void()> ensureBuilt;
        std::function<std::shared_ptr<AuthUseCases>()> authUseCases;
        std::function<std::shared_ptr<InfoUseCases>()> infoUseCases;
        std::function<std::shared_ptr<UserUseCases>()> userUseCases;
        // How a raw failed call is read (the data layer's mapping).
        std::function<ApiException(const GrpcCallError &)> convertGrpcError;
    };
    void setRegistry(Registry registry) { _registry = std::move(registry); }
    // Builds the service registry when it is not built yet (screens call it
    // before they take a use case from it).
    void ensureRegistryBuilt() { ensureRegistry(); }

    // Restores the saved session at start-up. Signed in: the role list and
    // the avatar are loaded and the session's services started. Any failure
    // counts as signed out (a pair the service could not be asked about
    // stays saved; the sign-in repository decides that). Stores the
    // signed-in flag ("user"). Never fails.
    QCoro::Task<void> bootstrap();

    // Field name to message: what a failed sign-in gives back to its form.
    using FieldErrors = QMap<QString, QString>;
    static inline const QString verificationRequiredKey = QStringLiteral("__verification_required__");
    static inline const QString verificationEmailKey = QStringLiteral("__verification_email__");

    // Signs in with the form's "email" and "password". None on success;
    // otherwise the messages per field, or the verification markers when
    // the account's address is not verified yet. Never fails.
    QCoro::Task<std::optional<FieldErrors>> loginUser(QMap<QString, QString> formData);
    // Signs in with a token pair obtained elsewhere (OAuth). Failures as
    // loginUser, without the verification markers.
    QCoro::Task<std::optional<FieldErrors>> loginWithTokens(QString accessToken, QString refreshToken);

    // Loads the service's role list into SystemInfoService and returns it;
    // empty when signed out or when loading fails (the held list is then
    // emptied too).
    QCoro::Task<QList<AclRole>> getAclInfo();

    // Reloads the signed-in user's avatar bytes (none without an avatar or
    // when the download fails).
    QCoro::Task<void> refreshCurrentUserAvatar(std::optional<QString> avatarId, bool hasAvatar);

    bool hasPermissionSync(int bit) const;
    // Empty lists give true.
    bool hasPermissionsAllSync(const QList<int> &bits) const;
    bool hasPermissionsAnySync(const QList<int> &bits) const;

    // Ends an expired session once, however many callers report it: stops
    // the session's pollers, closes the session's windows, clears the
    // signed-in state, shows the session-expired dialog unless silent, then
    // opens the sign-in page.
    // While the user's own sign-out runs, the expiry is silent and does not
    // navigate (the sign-out's caller does); the same while the saved session
    // is being restored at start-up.
    QCoro::Task<void> handleSessionExpired(bool silent = false);

    // The user's own sign-out: ends the session on the service (a failure
    // there is only logged), stops the pollers and clears the signed-in state
    // and the workspace session. Does not navigate.
    QCoro::Task<void> logout();

    // Collaborators handed in by the shell.
    using AsyncAction = std::function<QCoro::Task<void>()>;
    void setEndSessionAction(AsyncAction endSession) { _endSession = std::move(endSession); }
    void setSessionExpiredPresenter(AsyncAction showDialog) { _showExpiredDialog = std::move(showDialog); }
    // Closes the windows of a session that expired (its open dialogs).
    void setSessionWindowsCloser(std::function<void()> close) { _closeSessionWindows = std::move(close); }
    void setNavigator(std::function<void(const QString &route)> navigate) { _navigate = std::move(navigate); }

    bool isLogoutInProgress() const { return _logoutInProgress; }

Q_SIGNALS:
    void signedInChanged(bool signedIn);
    void userInfoVersionChanged(int version);
    // The session ends (sign-out or expiry): pollers stop on this.
    void sessionEnding();

private:
    AuthService();
    void bumpUserInfo();
    // Another sign-in begins (or none): the flows and messages of the one
    // before are no longer anybody's.
    void nextSessionGeneration();
    QCoro::Task<void> runSessionExpired(bool silent);
    void ensureRegistry();
    QCoro::Task<bool> restoreSession();
    static void startSessionServices();
    static void stopSessionServices();
    static QCoro::Task<void> storeSignedIn(bool signedIn);
    static QCoro::Task<void> forgetSignedIn();
    // The session application step after a sign-in.
    QCoro::Task<void> applySession(User user);
    // The application code of a failure, reading raw gRPC failures too.
    std::optional<int> applicationCode(std::exception_ptr failure) const;
    FieldErrors failureMessages(std::exception_ptr failure, bool verification, const QString &email) const;
    // The route in front, empty without a navigator.
    static QString currentRoute();

    bool _signedIn = false;
    std::optional<QString> _userId;
    std::optional<QString> _userName;
    std::optional<QString> _avatarId;
    std::optional<QByteArray> _avatarBytes;
    Acl _acl;
    int _userInfoVersion = 0;

    quint64 _sessionGeneration = 0;
    bool _logoutInProgress = false;
    bool _bootstrapInProgress = false;
    std::optional<QFuture<void>> _expiryInFlight;

    Registry _registry;
    AsyncAction _endSession;
    AsyncAction _showExpiredDialog;
    std::function<void()> _closeSessionWindows;
    std::function<void(const QString &)> _navigate;
};
