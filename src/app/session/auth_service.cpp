/*
 * Holds who is signed in and drives the flows that begin and end a session: restore, sign-in,
 * expiry and sign-out. Restore and both sign-ins meet in applyUser, then load the role list and
 * the avatar and start the pollers; expiry and sign-out meet in clearSession. _sessionGeneration
 * ties avatar and name answers still under way to the sign-in that asked for them, and the two
 * in-progress flags keep the expiry flow quiet. The use cases come from _registry, so setRegistry
 * has to run before a restore or a sign-in can succeed.
 */
#include "app/session/auth_service.h"

#include "core/i18n/text_keys.h"
#include "domain/account/auth_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/account/user_use_cases.h"
#include "app/session/session_check_service.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/admin_issues_badge_service.h"
#include "app/notifications_inbox_service.h"
#include "app/push_registration_service.h"
#include "core/storage/local_storage.h"
#include "app/system_info_service.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/session/permissions/acl_permission_localizer.h"
#include "core/i18n/translator.h"
#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_session.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcAuthService, "morlan.auth.service")

namespace {

// Gives absence a single form: an empty text becomes nullopt, so an optional that is set holds at
// least one character.
std::optional<QString> nonEmpty(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

AuthService::AuthService()
{
    AppTooltipNotifier::instance().setScopeReader([] { return SessionScope::workspaceMessages(); });
}

AuthService &AuthService::instance()
{
    static AuthService service;
    return service;
}

// Setting the value already held emits nothing. When one user replaces another without a sign-out
// between, views therefore learn of it through userInfoVersionChanged alone.
void AuthService::setSignedIn(bool signedIn)
{
    if (_signedIn == signedIn)
        return;
    _signedIn = signedIn;
    Q_EMIT signedInChanged(_signedIn);
}

void AuthService::bumpUserInfo()
{
    ++_userInfoVersion;
    Q_EMIT userInfoVersionChanged(_userInfoVersion);
}

void AuthService::nextSessionGeneration()
{
    ++_sessionGeneration;
    AppTooltipNotifier::instance().dropMessagesOfEndedSignIns();
}

void AuthService::applyUser(const User &user)
{
    _userId = nonEmpty(user.id);
    _userName = nonEmpty(user.name.trimmed());
    // An id given as " AB12 " is kept as "ab12"; one made only of blanks counts as no avatar.
    _avatarId = user.avatarId ? nonEmpty(user.avatarId->trimmed().toLower()) : std::nullopt;
    _acl = user.permissions();
    // The generation moves before signedInChanged goes out, so a slot that starts a call from that
    // signal binds it to the new sign-in.
    nextSessionGeneration();
    WorkspaceSessionService::instance().clear();
    // Directly connected slots run inside this call and may read the user, so the fields above
    // have to be filled first.
    setSignedIn(true);
    bumpUserInfo();
}

bool AuthService::updateCurrentUserName(quint64 signIn, const QString &name)
{
    // Example: a call made under generation 4 answers after a sign-out has moved the counter to 5;
    // 4 != 5, so nothing is written and no signal goes out.
    if (signIn != _sessionGeneration)
        return false;
    _userName = nonEmpty(name.trimmed());
    bumpUserInfo();
    return true;
}

bool AuthService::updateCurrentUserAvatarId(quint64 signIn, const QString &avatarId)
{
    if (signIn != _sessionGeneration)
        return false;
    _avatarId = nonEmpty(avatarId.trimmed().toLower());
    bumpUserInfo();
    return true;
}

bool AuthService::updateCurrentUserAvatarBytes(quint64 signIn, const QByteArray &bytes)
{
    if (signIn != _sessionGeneration)
        return false;
    // Builds the array from pointer and size to copy the bytes, so the stored avatar does not
    // depend on a buffer the caller owns. Empty input becomes nullopt, which makes
    // hasCurrentUserAvatar() false.
    _avatarBytes = bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(QByteArray(bytes.constData(), bytes.size()));
    bumpUserInfo();
    return true;
}

bool AuthService::clearCurrentUserAvatar(quint64 signIn)
{
    if (signIn != _sessionGeneration)
        return false;
    _avatarId.reset();
    _avatarBytes.reset();
    bumpUserInfo();
    return true;
}

// Leaves the pollers running and the stored flag in place; the flows that call this stop the
// services before it and deal with the flag after it.
void AuthService::clearSession()
{
    _userId.reset();
    _userName.reset();
    _avatarId.reset();
    _avatarBytes.reset();
    _acl = Acl();
    // Moves the counter even when nobody was signed in, so answers requested before this point no
    // longer match.
    nextSessionGeneration();
    WorkspaceSessionService::instance().clear();
    SystemInfoService::instance().setAclList({});
    setSignedIn(false);
    bumpUserInfo();
}

// Does nothing while no ensureBuilt hook is set, which is why callers still test the use case
// accessor they need afterwards.
void AuthService::ensureRegistry()
{
    if (_registry.ensureBuilt)
        _registry.ensureBuilt();
}

void AuthService::startSessionServices()
{
    SessionCheckService::instance().start();
    NotificationsInboxService::instance().start();
    // Runs for privileged users only; it reads the role list loaded before.
    AdminIssuesBadgeService::instance().start();
}

void AuthService::stopSessionServices()
{
    SessionCheckService::instance().stop();
    NotificationsInboxService::instance().stop();
    AdminIssuesBadgeService::instance().stop();
}

// The flag is a stored preference, not the session itself: a failed write is logged and the
// signed-in state in memory stays as it is.
QCoro::Task<void> AuthService::storeSignedIn(bool signedIn)
{
    try {
        co_await LocalStorage::setLoggedInUser(signedIn);
    } catch (const std::exception &e) {
        qCInfo(lcAuthService) << "signed-in flag not stored:" << e.what();
    }
}

QCoro::Task<void> AuthService::forgetSignedIn()
{
    try {
        co_await LocalStorage::removeLoggedInUser();
    } catch (const std::exception &e) {
        qCInfo(lcAuthService) << "signed-in flag not removed:" << e.what();
    }
}

QCoro::Task<void> AuthService::bootstrap()
{
    // Raised before the restore so that a session refused during it takes the quiet path in
    // runSessionExpired, with no dialog and no navigation.
    _bootstrapInProgress = true;
    bool signedIn = false;
    try {
        signedIn = co_await restoreSession();
    } catch (const std::exception &e) {
        qCInfo(lcAuthService) << "no session restored:" << e.what();
        signedIn = false;
    } catch (...) {
        qCInfo(lcAuthService) << "no session restored";
        signedIn = false;
    }
    _bootstrapInProgress = false;
    // isSignedIn() may already be true from the stored preference, so a restore that finds no
    // session has to clear the state actively.
    if (!signedIn) {
        stopSessionServices();
        clearSession();
    }
    co_await storeSignedIn(signedIn);
}

QCoro::Task<bool> AuthService::restoreSession()
{
    ensureRegistry();
    if (!_registry.authUseCases)
        co_return false;
    const std::shared_ptr<AuthUseCases> useCases = _registry.authUseCases();
    // The sign-in repository keeps a pair the service could not be asked
    // about (no network) and drops one the service rejected; both give none.
    const std::optional<AuthSession> session = co_await useCases->bootstrap();
    if (!session)
        co_return false;

    const User user = session->user;
    // Has to precede getAclInfo, which returns an empty list at once while _signedIn is false.
    applyUser(user);
    co_await getAclInfo();
    co_await refreshCurrentUserAvatar(_avatarId, _avatarId.has_value());
    startSessionServices();
    co_return true;
}

QCoro::Task<QList<AclRole>> AuthService::getAclInfo()
{
    if (!_signedIn)
        co_return QList<AclRole>{};
    QList<AclRole> roles;
    try {
        ensureRegistry();
        if (!_registry.infoUseCases)
            throw std::runtime_error("no role information service");
        const std::shared_ptr<InfoUseCases> info = _registry.infoUseCases();
        roles = co_await info->getAclInfo();
    } catch (const std::exception &e) {
        qCInfo(lcAuthService) << "role list not loaded:" << e.what();
        roles.clear();
    }
    // Reached after success and failure alike: a failed load puts an empty list in place of the
    // one held, so roles of an earlier load do not linger.
    SystemInfoService::instance().setAclList(roles);
    // The captions only name the bits: a captions file that fails its
    // checks is reported and the role list the service gave stays, so
    // access checks never depend on a file beside the program.
    try {
        co_await AclPermissionLocalizer::ensureLoaded();
    } catch (const std::exception &e) {
        qCWarning(lcAuthService) << "role captions not loaded:" << e.what();
    }
    co_return roles;
}

QCoro::Task<void> AuthService::refreshCurrentUserAvatar(std::optional<QString> avatarId, bool hasAvatar)
{
    // Read before the first wait. Read after the download, it would match whichever sign-in holds
    // by then, and the bytes could land on the next user.
    const quint64 signIn = _sessionGeneration;
    if (!hasAvatar) {
        _avatarBytes.reset();
        bumpUserInfo();
        co_return;
    }
    QByteArray bytes;
    try {
        ensureRegistry();
        if (!_registry.userUseCases)
            throw std::runtime_error("no account service");
        const std::shared_ptr<UserUseCases> users = _registry.userUseCases();
        // A caller that knows there is an avatar but not its id passes nullopt and gets the id
        // held for the current user.
        const std::optional<QString> id = avatarId ? avatarId : _avatarId;
        bytes = co_await users->downloadAvatar(id);
    } catch (const std::exception &e) {
        qCInfo(lcAuthService) << "avatar not loaded:" << e.what();
        bytes.clear();
    }
    // A failed download arrives here as empty bytes, which clears the held avatar instead of
    // keeping an older picture.
    if (!updateCurrentUserAvatarBytes(signIn, bytes))
        qCInfo(lcAuthService) << "an avatar of a sign-in that has ended is dropped";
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
    // Tested before the list, so an empty list gives true only for a signed-in user.
    if (!_signedIn)
        return false;
    return bits.isEmpty() || _acl.hasAny(bits);
}

// The first caller runs the flow and its silent value decides; callers that arrive meanwhile wait
// for the same result, and their own silent value has no effect.
QCoro::Task<void> AuthService::handleSessionExpired(bool silent)
{
    if (_expiryInFlight) {
        // A copy is awaited because the running flow resets _expiryInFlight before it finishes the
        // promise, which would destroy the future held in the member while this caller still
        // waits.
        const QFuture<void> shared = *_expiryInFlight;
        co_await shared;
        co_return;
    }

    QPromise<void> promise;
    // Set before the first wait, so a second report that comes in while the flow is suspended
    // finds the marker and joins.
    _expiryInFlight = promise.future();
    promise.start();
    // The marker goes on every way out: a flow that failed must not leave
    // later expiries waiting on it. Those already waiting get its failure.
    std::exception_ptr failure;
    try {
        co_await runSessionExpired(silent);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before finish() wakes the waiting callers: one that reports another expiry on waking
    // starts a new flow instead of joining a completed one.
    _expiryInFlight.reset();
    if (failure)
        promise.setException(failure);
    promise.finish();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> AuthService::runSessionExpired(bool silent)
{
    // The user's own sign-out may run into an expired session on its way
    // out; that is no news to the user and the sign-out's caller navigates.
    // A saved session refused while it is restored at start-up simply
    // leaves the user signed out.
    const bool ownLogout = _logoutInProgress || _bootstrapInProgress;
    qCInfo(lcAuthService) << "session expired; silent:" << (silent || ownLogout);

    // Goes out while the user's fields are still filled, so listeners can read whose session is
    // ending.
    Q_EMIT sessionEnding();
    stopSessionServices();
    // A dialog of the session left open over the sign-in page would act for
    // a user who is gone. The user's own sign-out leaves its caller's
    // windows to the caller.
    if (!ownLogout && _closeSessionWindows)
        _closeSessionWindows();
    clearSession();
    co_await forgetSignedIn();

    const bool onLogin = currentRoute() == RouteNames::login;
    // silent suppresses only the dialog. With silent true, no sign-out or restore running and
    // another page in front, the user is still taken to the sign-in page below.
    if (!silent && !ownLogout && !onLogin && _showExpiredDialog) {
        try {
            co_await _showExpiredDialog();
        } catch (const std::exception &e) {
            qCWarning(lcAuthService) << "session-expired dialog failed:" << e.what();
        } catch (...) {
            qCWarning(lcAuthService) << "session-expired dialog failed";
        }
    }
    // The route is read again rather than taken from onLogin, since it may have changed while the
    // dialog was open.
    if (!ownLogout && _navigate && currentRoute() != RouteNames::login)
        _navigate(RouteNames::login);
}

QCoro::Task<void> AuthService::logout()
{
    // Raised before the first wait: an expired token met by the calls below then ends the session
    // without a dialog or navigation.
    _logoutInProgress = true;
    // The session ends for the flows still running from here on: the calls
    // below still carry its tokens, and theirs must not follow.
    nextSessionGeneration();
    // The device is unregistered while the session's token still holds;
    // its failure is silent and does not hold the sign-out back.
    co_await PushRegistrationService::instance().clearSession();
    if (_endSession) {
        try {
            co_await _endSession();
        } catch (const std::exception &e) {
            qCWarning(lcAuthService) << "sign-out on the service failed:" << e.what();
            // Kept in the support log; the local sign-out goes on.
            NetworkDebugLogStore::instance().logError(QString::fromUtf8(e.what()), QStringLiteral("LOGOUT_FALLBACK"),
                                                      QStringLiteral("/auth/logout"), QStringLiteral("AUTH"));
        } catch (...) {
            qCWarning(lcAuthService) << "sign-out on the service failed";
            NetworkDebugLogStore::instance().logError(QStringLiteral("unknown failure"), QStringLiteral("LOGOUT_FALLBACK"),
                                                      QStringLiteral("/auth/logout"), QStringLiteral("AUTH"));
        }
    }
    // An expiry started by the sign-out call finishes before the state goes.
    if (_expiryInFlight) {
        // Waits on a copy, as handleSessionExpired does, because the flow clears the member before
        // it completes.
        const QFuture<void> shared = *_expiryInFlight;
        co_await shared;
    }
    // Runs also after an expiry that has already done the same steps, so sessionEnding can reach
    // listeners twice in one sign-out. The generation moves again in clearSession: from 4 it goes
    // to 5 at the start and to 6 here, or to 7 with an expiry between.
    Q_EMIT sessionEnding();
    stopSessionServices();
    clearSession();
    co_await forgetSignedIn();
    _logoutInProgress = false;
}

QString AuthService::currentRoute()
{
    NavigationService *nav = NavigationService::instance();
    if (nav == nullptr)
        return {};
    // The login route may carry a query ("/auth/login?email=").
    const QString route = nav->currentRoute();
    // Keeps the part before the first "?", so a login route with a query compares equal to
    // RouteNames::login; a route without one comes back whole.
    return route.section(QLatin1Char('?'), 0, 0);
}

// Shared tail of both sign-ins, with the same order as restoreSession: user, roles, avatar,
// pollers. The flag is written last, so it is stored only once these steps are through.
QCoro::Task<void> AuthService::applySession(User user)
{
    applyUser(user);
    co_await getAclInfo();
    co_await refreshCurrentUserAvatar(_avatarId, _avatarId.has_value());
    startSessionServices();
    co_await storeSignedIn(true);
}

// Rethrows to pick the handler by the exception's real type. The pointer must hold an exception,
// which both sign-ins ensure by passing on what they caught.
std::optional<int> AuthService::applicationCode(std::exception_ptr failure) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.code;
    } catch (const GrpcCallError &e) {
        // Without a converter a raw gRPC failure has no code, and failureMessages falls through to
        // the general message.
        if (_registry.convertGrpcError)
            return _registry.convertGrpcError(e).code;
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

AuthService::FieldErrors AuthService::failureMessages(std::exception_ptr failure, bool verification,
                                                      const QString &email) const
{
    const std::optional<int> code = applicationCode(failure);
    // An absent code compares unequal to every number. With 21005 and verification true the form
    // gets the two markers and no message; with verification false the same code ends as a message
    // under "email".
    if (verification && code == 21005)
        return {{verificationRequiredKey, QStringLiteral("1")}, {verificationEmailKey, email}};
    const QString message =
        AppMessageResolver::instance().resolveError(failure, ERR_KEY("auth.login.failed")).text;
    // These two codes put the same text under both fields; other failures show it under "email"
    // alone.
    if (code == 20001 || code == 20007)
        return {{QStringLiteral("email"), message}, {QStringLiteral("password"), message}};
    return {{QStringLiteral("email"), message}};
}

QCoro::Task<std::optional<AuthService::FieldErrors>> AuthService::loginUser(QMap<QString, QString> formData)
{
    // Only the address is normalized; the password goes on exactly as typed. The normalized form
    // is also what the verification marker carries back.
    const QString email = MyStringUtils::normalizeEmail(formData.value(QStringLiteral("email")));
    const QString password = formData.value(QStringLiteral("password"));
    if (email.isEmpty() || password.isEmpty()) {
        co_return FieldErrors{{QStringLiteral("email"), Translator::translate(TR_KEY("enter_email"))},
                              {QStringLiteral("password"), Translator::translate(TR_KEY("enter_password"))}};
    }
    std::exception_ptr failure;
    try {
        ensureRegistry();
        if (!_registry.authUseCases)
            throw std::runtime_error("no sign-in service");
        const std::shared_ptr<AuthUseCases> useCases = _registry.authUseCases();
        const AuthSession session = co_await useCases->login(email, password);
        // Stays inside the try so that a failure while the session is applied also comes back as
        // form messages instead of escaping the coroutine.
        co_await applySession(session.user);
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failureMessages(failure, true, email);
}

QCoro::Task<std::optional<AuthService::FieldErrors>> AuthService::loginWithTokens(QString accessToken,
                                                                                  QString refreshToken)
{
    std::exception_ptr failure;
    try {
        ensureRegistry();
        if (!_registry.authUseCases)
            throw std::runtime_error("no sign-in service");
        const std::shared_ptr<AuthUseCases> useCases = _registry.authUseCases();
        const AuthSession session = co_await useCases->loginWithTokens(accessToken, refreshToken);
        co_await applySession(session.user);
        co_return std::nullopt;
    } catch (...) {
        failure = std::current_exception();
    }
    // No address is known for a token pair, so the markers are switched off and the email stays
    // empty.
    co_return failureMessages(failure, false, QString());
}

#include "moc_auth_service.cpp"
