/*
 * Keeps the signed-in user and runs the expiry and sign-out flows. Both flows emit sessionEnding
 * and then clear the user, the workspace session and the ACL list; sign-out first awaits an expiry
 * already under way.
 */
#include "helpers/services/auth/auth_service.h"

#include "helpers/services/auth/workspace_session_service.h"
#include "helpers/services/system_info_service.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>

Q_LOGGING_CATEGORY(lcAuthService, "morlan.auth.service")

namespace {

// Makes absence uniform: a name of only spaces is trimmed to "" by the callers and becomes
// std::nullopt.
std::optional<QString> nonEmpty(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

AuthService &AuthService::instance()
{
    static AuthService service;
    return service;
}

void AuthService::setSignedIn(bool signedIn)
{
    if (_signedIn == signedIn)
        return;
    _signedIn = signedIn;
    Q_EMIT signedInChanged(_signedIn);
}

void AuthService::bumpUserInfo()
{
    // Goes up even when the values are the same, so watchers read the user's data again.
    ++_userInfoVersion;
    Q_EMIT userInfoVersionChanged(_userInfoVersion);
}

void AuthService::applyUser(const User &user)
{
    // The fields are set before any signal, so slots see the new user complete.
    _userId = nonEmpty(user.id);
    _userName = nonEmpty(user.name.trimmed());
    _avatarId = user.avatarId ? nonEmpty(user.avatarId->trimmed().toLower()) : std::nullopt;
    _acl = user.permissions();
    setSignedIn(true);
    bumpUserInfo();
}

void AuthService::updateCurrentUserName(const QString &name)
{
    _userName = nonEmpty(name.trimmed());
    bumpUserInfo();
}

void AuthService::updateCurrentUserAvatarId(const QString &avatarId)
{
    _avatarId = nonEmpty(avatarId.trimmed().toLower());
    bumpUserInfo();
}

void AuthService::updateCurrentUserAvatarBytes(const QByteArray &bytes)
{
    // Copies the bytes deeply, so the stored avatar does not depend on the caller's buffer, even
    // one wrapped by fromRawData.
    _avatarBytes = bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(QByteArray(bytes.constData(), bytes.size()));
    bumpUserInfo();
}

void AuthService::clearCurrentUserAvatar()
{
    _avatarId.reset();
    _avatarBytes.reset();
    bumpUserInfo();
}

void AuthService::clearSession()
{
    _userId.reset();
    _userName.reset();
    _avatarId.reset();
    _avatarBytes.reset();
    _acl = Acl();
    WorkspaceSessionService::instance().clear();
    SystemInfoService::instance().setAclList({});
    // Comes after the resets, so slots find no old user. If already signed out, only the version
    // signal fires.
    setSignedIn(false);
    bumpUserInfo();
}

bool AuthService::hasPermissionSync(int bit) const
{
    return _signedIn && _acl.has(bit);
}

bool AuthService::hasPermissionsAllSync(const QList<int> &bits) const
{
    return _signedIn && _acl.hasAll(bits);
}

bool AuthService::hasPermissionsAnySync(const QList<int> &bits) const
{
    if (!_signedIn)
        return false;
    // An empty list gives true only while signed in; the check above has already refused a
    // signed-out user.
    return bits.isEmpty() || _acl.hasAny(bits);
}

QCoro::Task<void> AuthService::handleSessionExpired(bool silent)
{
    if (_expiryInFlight) {
        // A copy, because the running expiry resets the member before finishing. This caller's
        // silent value has no effect.
        const QFuture<void> shared = *_expiryInFlight;
        co_await shared;
        co_return;
    }

    QPromise<void> promise;
    // Stored before the run starts, so a report made from a sessionEnding slot joins this run.
    _expiryInFlight = promise.future();
    promise.start();
    co_await runSessionExpired(silent);
    // Reset before finish, so a waiter resumed by it no longer sees an expiry in flight.
    _expiryInFlight.reset();
    promise.finish();
}

QCoro::Task<void> AuthService::runSessionExpired(bool silent)
{
    // The user's own sign-out may run into an expired session on its way
    // out; that is no news to the user and the sign-out's caller navigates.
    const bool ownLogout = _logoutInProgress;
    qCInfo(lcAuthService) << "session expired; silent:" << (silent || ownLogout);

    Q_EMIT sessionEnding();
    clearSession();

    if (!silent && !ownLogout && _showExpiredDialog) {
        try {
            co_await _showExpiredDialog();
        } catch (const std::exception &e) {
            qCWarning(lcAuthService) << "session-expired dialog failed:" << e.what();
        } catch (...) {
            qCWarning(lcAuthService) << "session-expired dialog failed";
        }
    }
    // Reached after the dialog closes or fails, and also when silent.
    if (!ownLogout && _navigate)
        _navigate(QStringLiteral("/auth/login"));
}

QCoro::Task<void> AuthService::logout()
{
    // Set before the call below, so an expiry it triggers shows no dialog.
    _logoutInProgress = true;
    if (_endSession) {
        try {
            co_await _endSession();
        } catch (const std::exception &e) {
            qCWarning(lcAuthService) << "sign-out on the service failed:" << e.what();
        } catch (...) {
            qCWarning(lcAuthService) << "sign-out on the service failed";
        }
    }
    // An expiry started by the sign-out call finishes before the state goes.
    if (_expiryInFlight) {
        const QFuture<void> shared = *_expiryInFlight;
        co_await shared;
    }
    // After such an expiry this is emitted a second time, so slots must tolerate repeats.
    Q_EMIT sessionEnding();
    clearSession();
    _logoutInProgress = false;
}
