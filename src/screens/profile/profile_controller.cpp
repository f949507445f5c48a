/*
 * Loads the signed-in user's account and granted roles into public fields, and carries out the
 * e-mail, avatar, name, password and blocking requests through the use cases. An operation checks
 * its input, raises a busy flag, calls update() so the views redraw, awaits the service and lowers
 * the flag again. The controller can be destroyed during an await, so a QPointer taken beforehand
 * is checked before members are touched. Name and avatar changes reach the session together with
 * the sign-in generation read before the request, so a late answer does not land on the next user.
 */
#include "screens/profile/profile_controller.h"

#include "app/forms/form_text_controller.h"
#include "app/frame_scheduler.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "app/session/permissions/acl_permission_localizer.h"
#include "app/session/session_scope.h"
#include "app/system_info_service.h"
#include "core/errors/api_exception.h"
#include "core/errors/session_expired_exception.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_use_cases.h"
#include "domain/account/user.h"
#include "domain/account/user_use_cases.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QTimer>

namespace {

void showError(const QString &key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

void showFailure(std::exception_ptr failure, const QString &fallbackKey)
{
    AppTooltipNotifier::instance().showErrorFromException(failure, fallbackKey);
}

// The role list, or none when it failed.
QCoro::Task<std::optional<QList<AclRole>>> guardedFetch(ProfileController::AclFetch fetch)
{
    // Failure becomes nullopt so that the caller's callback still runs: _loadAclRoles() turns it
    // into an empty list and ends its wait at once instead of sitting out the timeout. The
    // callable is taken by value, which keeps it alive in the coroutine frame.
    try {
        co_return co_await fetch();
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

ProfileController::ProfileController(std::shared_ptr<AuthUseCases> auth, std::shared_ptr<UserUseCases> user,
                                     QObject *parent)
    : MyController(parent)
    , nameController(new FormTextController(QString(), this))
    , _authUseCases(std::move(auth))
    , _userUseCases(std::move(user))
{
    // QTimer::singleShot with a context object drops the call when that object is destroyed first,
    // which is the promise a replacement timer has to keep.
    _timer = [](int ms, QObject *context, std::function<void()> fire) {
        QTimer::singleShot(ms, context, std::move(fire));
    };
    _aclFetch = [] { return AuthService::instance().getAclInfo(); };
}

ProfileController::~ProfileController() = default;

// Use cases given to the constructor are used as they are; otherwise the first call looks them up
// and keeps the shared pointer for later calls. The registry has to be built before the lookup,
// hence the order. userUseCases() works the same way.
AuthUseCases &ProfileController::authUseCases()
{
    if (!_authUseCases) {
        AuthService::instance().ensureRegistryBuilt();
        _authUseCases = getIt().getShared<AuthUseCases>();
    }
    return *_authUseCases;
}

UserUseCases &ProfileController::userUseCases()
{
    if (!_userUseCases) {
        AuthService::instance().ensureRegistryBuilt();
        _userUseCases = getIt().getShared<UserUseCases>();
    }
    return *_userUseCases;
}

void ProfileController::onInit()
{
    MyController::onInit();
    if (_loadOnInit) {
        detachTask(loadProfile());
    }
}

// Either source is enough: the session may hold a picture before the profile has loaded, and the
// loaded id counts unless it is empty. deleteAvatar() therefore has to clear both.
bool ProfileController::hasAvatar() const
{
    return AuthService::instance().hasCurrentUserAvatar() || (avatarId && !avatarId->isEmpty());
}

// Rethrows to learn the type behind the pointer, so the failure must not be null;
// _handleAuthFailure() checks that first. An ApiException counts only with one of the listed
// codes: 20002 gives true, 20001 gives false.
bool ProfileController::isSessionFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SessionExpiredException &) {
        return true;
    } catch (const ApiException &e) {
        return e.code == 20000 || e.code == 20002 || e.code == 20003 || e.code == 20004;
    } catch (...) {
        return false;
    }
}

QCoro::Task<bool> ProfileController::_handleAuthFailure(std::exception_ptr failure)
{
    if (!failure || !isSessionFailure(failure)) {
        co_return false;
    }
    co_await AuthService::instance().handleSessionExpired();
    co_return true;
}

// Keeps the order of the roles and drops those whose bit the user lacks. Name and description are
// resolved in separate try blocks, so one failure costs neither the other text nor the item: the
// name falls back to the service's own, the description to an empty string.
QList<ProfileAclItem> ProfileController::_buildAclItems(const QList<AclRole> &roles, const User &user)
{
    QList<ProfileAclItem> items;
    for (const AclRole &role : roles) {
        if (!user.hasPermission(role.bit)) {
            continue;
        }
        ProfileAclItem item;
        try {
            item.name = AclPermissionLocalizer::resolveRoleName(role);
        } catch (...) {
            item.name = role.name;
        }
        try {
            item.description = AclPermissionLocalizer::resolveRoleDescription(role);
        } catch (...) {
            item.description.clear();
        }
        items.append(item);
    }
    return items;
}

QCoro::Task<QList<AclRole>> ProfileController::_loadAclRoles()
{
    const QList<AclRole> held = SystemInfoService::instance().aclList();
    if (!held.isEmpty()) {
        co_return held;
    }
    // Whichever comes first: the list, the end of the wait or the end of the
    // profile (an empty list).
    auto promise = std::make_shared<QPromise<QList<AclRole>>>();
    promise->start();
    // The callbacks below hold copies of "settle", so they share the promise and this flag. The
    // first one to run delivers the result: if the list arrives after 3 seconds, the timer firing
    // at 8 finds the flag set and does nothing.
    auto settled = std::make_shared<bool>(false);
    auto settle = [promise, settled](const QList<AclRole> &roles) {
        if (*settled) {
            return;
        }
        *settled = true;
        promise->addResult(roles);
        promise->finish();
    };
    const QFuture<QList<AclRole>> future = promise->future();
    QPointer<ProfileController> self(this);
    // Neither the timer nor the list reaches a profile that has closed: its
    // end settles the wait, so the load ends too.
    const QMetaObject::Connection onGone = connect(this, &QObject::destroyed, [settle] { settle({}); });
    _timer(aclRolesTimeoutMs, this, [settle] { settle({}); });
    detachTask(guardedFetch(_aclFetch), this,
               [settle](const std::optional<QList<AclRole>> &roles) { settle(roles.value_or(QList<AclRole>{})); });
    const QList<AclRole> roles = co_await future;
    // The connection to "destroyed" has served its purpose once the wait is over; without this,
    // each load would leave one more behind on a living controller.
    if (self) {
        disconnect(onGone);
    }
    co_return roles;
}

// Fills the public fields from the service, then works out which roles the user holds. The dialog
// may close during any of the awaits, so "self" is checked after them. Failures of the load are
// caught here, and callers can await it without a try block.
QCoro::Task<void> ProfileController::loadProfile()
{
    QPointer<ProfileController> self(this);
    isLoading = true;
    update();
    std::exception_ptr failure;
    // Read before the request: it marks which sign-in the answer belongs to, even if another user
    // signs in while it is under way.
    const quint64 signIn = AuthService::instance().sessionGeneration();
    try {
        const User user = co_await userUseCases().getCurrentUser();
        if (!self) {
            co_return;
        }
        userId = user.id;
        email = MyStringUtils::normalizeEmail(user.email);
        emailVerified = user.vemail;
        nameController->setText(user.name);
        avatarId = user.avatarId;
        hasPassword = user.hasPassword;
        if (AuthService::instance().updateCurrentUserName(signIn, user.name)) {
            AuthService::instance().updateCurrentUserAvatarId(signIn, user.avatarId.value_or(QString()));
            co_await AuthService::instance().refreshCurrentUserAvatar(user.avatarId, user.hasAvatar());
        }
        if (!self) {
            co_return;
        }
        const QList<AclRole> roles = co_await _loadAclRoles();
        if (!self) {
            co_return;
        }
        try {
            co_await AclPermissionLocalizer::ensureLoaded();
        } catch (...) {
            // The service's role names stand in for missing captions.
        }
        if (!self) {
            co_return;
        }
        aclItems = _buildAclItems(roles, user);
    } catch (...) {
        // Stored for later, because C++ does not allow co_await inside a catch handler and
        // _handleAuthFailure() has to be awaited.
        failure = std::current_exception();
    }
    // The dialog closed meanwhile: nothing of its load is shown any more.
    if (!self) {
        co_return;
    }
    if (failure) {
        const bool handled = co_await _handleAuthFailure(failure);
        if (!handled) {
            showFailure(failure, ERR_KEY("user.get.not_found"));
        }
        if (!self) {
            co_return;
        }
    }
    isLoading = false;
    update();
}

// The callable is a by-value parameter, so its captures live in this coroutine's frame until the
// call has finished. QCoro tasks start running at once, which means it is invoked before the
// caller can suspend, while the "this" it captured is still alive.
QCoro::Task<bool> ProfileController::sendSayingFailure(std::function<QCoro::Task<void>()> send, AppMessageScope said,
                                                       QString failedKey)
{
    try {
        auto call = send();
        co_await std::move(call);
        co_return true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(std::current_exception(), failedKey);
    }
    co_return false;
}

QCoro::Task<bool> ProfileController::requestEmailVerificationCode()
{
    if (emailVerified) {
        co_return true;
    }
    const QString address = MyStringUtils::normalizeEmail(email);
    if (address.isEmpty()) {
        showError(TR_KEY("profile_email_not_found"));
        co_return false;
    }
    QPointer<ProfileController> self(this);
    // Taken before the await, so that a failure arriving later is said in the scope of the sign-in
    // that asked.
    const AppMessageScope said = SessionScope::signInMessages();
    isSendingCode = true;
    update();
    const auto send = [this, address] {
        const QString language = ThemeCustomizer::instance().language.code().toLower();
        return authUseCases().resendVerificationEmail(address, language);
    };
    auto sent = sendSayingFailure(send, said, ERR_KEY("auth.verify.failed"));
    const bool ok = co_await std::move(sent);
    if (self) {
        isSendingCode = false;
        update();
    }
    co_return ok;
}

QCoro::Task<bool> ProfileController::confirmEmailCode(QString code)
{
    code = code.trimmed();
    const QString address = MyStringUtils::normalizeEmail(email);
    if (address.isEmpty()) {
        showError(TR_KEY("profile_email_not_found"));
        co_return false;
    }
    if (code.isEmpty()) {
        showError(TR_KEY("profile_verification_code_required"));
        co_return false;
    }
    QPointer<ProfileController> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    isVerifyingCode = true;
    update();
    const auto send = [this, code, address] { return authUseCases().verifyEmail(code, address); };
    auto sent = sendSayingFailure(send, said, ERR_KEY("auth.verify.failed"));
    const bool ok = co_await std::move(sent);
    // The reload brings in the verified state from the service. isVerifyingCode stays set
    // meanwhile, so the dialog's buttons remain locked, and a failed reload does not change the
    // result: the code was accepted.
    if (ok && self) {
        co_await loadProfile();
    }
    if (self) {
        isVerifyingCode = false;
        update();
    }
    co_return ok;
}

QCoro::Task<bool> ProfileController::uploadAvatar(QByteArray bytes, QString fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The text after the last dot, in lower case: "Photo.JPEG" gives "jpeg" and passes,
    // "scan.tar.png" gives "png", and "photo" without a dot gives an empty string, which is
    // refused.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    static const QStringList allowed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("gif"), QStringLiteral("webp")};
    if (!allowed.contains(extension)) {
        showError(TR_KEY("profile_avatar_invalid_type"));
        co_return false;
    }
    // The limit is inclusive: 5,242,880 bytes pass and one more is refused.
    if (bytes.size() > maxAvatarBytes) {
        showError(TR_KEY("profile_avatar_too_large"));
        co_return false;
    }
    QPointer<ProfileController> self(this);
    isAvatarBusy = true;
    update();
    std::exception_ptr failure;
    // The picture is the signed-in user's only while that sign-in holds.
    const quint64 signIn = AuthService::instance().sessionGeneration();
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        const UserAvatar avatar = co_await userUseCases().uploadAvatar(bytes, fileName);
        if (self) {
            avatarId = avatar.id;
        }
        // The controller's own field was set above if it still exists. The session copy and the
        // notice depend on the sign-in instead, so they also happen after the dialog has closed.
        if (AuthService::instance().updateCurrentUserAvatarId(signIn, avatar.id)) {
            AuthService::instance().updateCurrentUserAvatarBytes(signIn, bytes);
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.avatar.uploaded"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto end = endAvatarChange(self, failure, said, ERR_KEY("user.upload_avatar.failed"));
    co_return co_await std::move(end);
}

// Static and handed a QPointer, so it can finish when the controller is gone. A failure that ended
// the session shows no message here but still gives false.
QCoro::Task<bool> ProfileController::endAvatarChange(QPointer<ProfileController> self, std::exception_ptr failure,
                                                     AppMessageScope said, QString failedKey)
{
    if (failure && !co_await _handleAuthFailure(failure)) {
        const AppMessageScopeGuard within(said);
        showFailure(failure, failedKey);
    }
    if (self) {
        self->isAvatarBusy = false;
        self->update();
    }
    co_return !failure;
}

QCoro::Task<bool> ProfileController::deleteAvatar()
{
    if (!hasAvatar()) {
        co_return true;
    }
    QPointer<ProfileController> self(this);
    isAvatarBusy = true;
    update();
    std::exception_ptr failure;
    const quint64 signIn = AuthService::instance().sessionGeneration();
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await userUseCases().deleteAvatar();
        if (self) {
            avatarId.reset();
        }
        if (AuthService::instance().clearCurrentUserAvatar(signIn)) {
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.avatar.deleted"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto end = endAvatarChange(self, failure, said, ERR_KEY("user.delete_avatar.failed"));
    co_return co_await std::move(end);
}

QCoro::Task<bool> ProfileController::saveProfileAndCloseDialogOnResult()
{
    const QString name = nameController->text().trimmed();
    if (name.isEmpty()) {
        showError(TR_KEY("profile_name_required"));
        co_return false;
    }
    QPointer<ProfileController> self(this);
    isSaving = true;
    update();
    const quint64 signIn = AuthService::instance().sessionGeneration();
    const AppMessageScope said = SessionScope::signInMessages();
    // withoutResult() turns the task of updateName() into the Task<void> that sendSayingFailure()
    // takes.
    const auto send = [this, name] { return withoutResult(userUseCases().updateName(name)); };
    auto sent = sendSayingFailure(send, said, ERR_KEY("user.update_name.failed"));
    const bool ok = co_await std::move(sent);
    // Saved for a sign-in that has ended: nothing of it is the next user's.
    if (ok && AuthService::instance().updateCurrentUserName(signIn, name)) {
        {
            // The inner block ends the guard before loadProfile() is awaited, so it is not held
            // across the suspension.
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.settings.saved"));
        }
        if (self) {
            co_await loadProfile();
        }
    }
    if (self) {
        isSaving = false;
        update();
    }
    // A failed save keeps the dialog open with its message.
    co_return ok;
}

QCoro::Task<bool> ProfileController::changePassword(QString oldPassword, QString newPassword, QString repeatPassword)
{
    // Passwords are taken exactly as typed: outer blanks belong to them.
    const bool missing = hasPassword ? (oldPassword.isEmpty() || newPassword.isEmpty() || repeatPassword.isEmpty())
                                     : (newPassword.isEmpty() || repeatPassword.isEmpty());
    // With a password in place all three fields are needed; without one the old field does not
    // count. A single blank is text and passes, and "abc" against "abc " is a mismatch.
    if (missing) {
        showError(TR_KEY("profile_password_fields_required"));
        co_return false;
    }
    if (newPassword != repeatPassword) {
        showError(TR_KEY("profile_password_mismatch"));
        co_return false;
    }
    if (!hasPassword) {
        oldPassword.clear();
    }
    QPointer<ProfileController> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    isChangingPassword = true;
    update();
    const auto send = [this, repeatPassword, newPassword, oldPassword] {
        // The use case takes repeat, new, old, the reverse of this method's own order. All three
        // are strings, so the compiler does not notice a swap.
        return userUseCases().changePassword(repeatPassword, newPassword, oldPassword);
    };
    auto sent = sendSayingFailure(send, said, ERR_KEY("user.change_password.failed"));
    const bool ok = co_await std::move(sent);
    if (ok) {
        if (self) {
            hasPassword = true;
        }
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.password.changed"));
    }
    if (self) {
        isChangingPassword = false;
        update();
    }
    co_return ok;
}

QCoro::Task<bool> ProfileController::blockCurrentUserAndLogout()
{
    if (userId.isEmpty()) {
        showError(TR_KEY("profile_user_not_found"));
        co_return false;
    }
    QPointer<ProfileController> self(this);
    isBlocking = true;
    update();
    bool ok = false;
    try {
        // Blocking comes first, because logging out ends the session the request is made in.
        co_await userUseCases().blockSelf();
        co_await AuthService::instance().logout();
        ok = true;
    } catch (...) {
        showFailure(std::current_exception(), ERR_KEY("user.block_self.failed"));
    }
    if (ok) {
        if (NavigationService *nav = NavigationService::instance()) {
            nav->replaceAllNamed(RouteNames::login);
        }
        // Posted for a later frame and against the application object, since the controller and
        // its dialog may be gone once the login route has replaced the others.
        FrameScheduler::postFrame(QCoreApplication::instance(), [] {
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.user.blocked"));
        });
    }
    if (self) {
        isBlocking = false;
        update();
    }
    co_return ok;
}

#include "moc_profile_controller.cpp"
