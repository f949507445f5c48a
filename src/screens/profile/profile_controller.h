#pragma once

#include "app/my_controller.h"
#include "core/messages/app_message_scope.h"
#include "domain/account/acl_role.h"
#include "screens/profile/profile_acl_item.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AuthUseCases;
class FormTextController;
class UserUseCases;
struct User;

// State of the signed-in user's profile dialog and every change the user
// makes to the own account. Views register without an id (the form, the
// code dialog and the password dialog all rebuild on each change).
//
// Every operation completes with whether the dialog that started it may
// close. Passwords go to the service exactly as typed and are never kept,
// logged or shown.
class ProfileController : public MyController {
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("profile_controller");
    static constexpr qint64 maxAvatarBytes = 5'242'880;
    static constexpr int aclRolesTimeoutMs = 8000;

    // Starts `fire` after `ms` unless `context` is gone first. The default
    // is a single-shot timer; tests hand in a clock of their own.
    using Timer = std::function<void(int ms, QObject *context, std::function<void()> fire)>;
    // Reads the service's role list (the session service by default).
    using AclFetch = std::function<QCoro::Task<QList<AclRole>>()>;

    // Without use cases the controller takes them from the service registry
    // when it starts.
    explicit ProfileController(std::shared_ptr<AuthUseCases> auth = {}, std::shared_ptr<UserUseCases> user = {},
                               QObject *parent = nullptr);
    ~ProfileController() override;

    void setTimer(Timer timer) { _timer = std::move(timer); }
    void setAclFetch(AclFetch fetch) { _aclFetch = std::move(fetch); }
    // Whether `onInit` starts loading the profile (on by default).
    void setLoadOnInit(bool load) { _loadOnInit = load; }

    void onInit() override;

    QCoro::Task<void> loadProfile();
    bool hasAvatar() const;

    QCoro::Task<bool> requestEmailVerificationCode();
    QCoro::Task<bool> confirmEmailCode(QString code);
    QCoro::Task<bool> uploadAvatar(QByteArray bytes, QString fileName);
    QCoro::Task<bool> deleteAvatar();
    QCoro::Task<bool> saveProfileAndCloseDialogOnResult();
    QCoro::Task<bool> changePassword(QString oldPassword, QString newPassword, QString repeatPassword);
    QCoro::Task<bool> blockCurrentUserAndLogout();

    // True when the failure ended the session (the sign-out flow was
    // started, so no message of the operation is shown).
    static QCoro::Task<bool> _handleAuthFailure(std::exception_ptr failure);
    static bool isSessionFailure(std::exception_ptr failure);
    static QList<ProfileAclItem> _buildAclItems(const QList<AclRole> &roles, const User &user);
    QCoro::Task<QList<AclRole>> _loadAclRoles();

    FormTextController *nameController = nullptr;
    QString userId;
    QString email;
    bool emailVerified = false;
    std::optional<QString> avatarId;
    QList<ProfileAclItem> aclItems;
    bool isLoading = true;
    bool isSaving = false;
    bool isBlocking = false;
    bool isSendingCode = false;
    bool isVerifyingCode = false;
    bool isChangingPassword = false;
    bool isAvatarBusy = false;
    bool hasPassword = true;

private:
    // Sends a call (`send` starts it); a failure is said within `said`,
    // `failedKey` when it has no text of its own. True when it went through.
    static QCoro::Task<bool> sendSayingFailure(std::function<QCoro::Task<void>()> send, AppMessageScope said,
                                               QString failedKey);
    // The end of an avatar change by `self`: a failure is said within
    // `said` unless it ended the session, and the avatar is no longer busy.
    // True when nothing failed.
    static QCoro::Task<bool> endAvatarChange(QPointer<ProfileController> self, std::exception_ptr failure,
                                             AppMessageScope said, QString failedKey);

    AuthUseCases &authUseCases();
    UserUseCases &userUseCases();

    std::shared_ptr<AuthUseCases> _authUseCases;
    std::shared_ptr<UserUseCases> _userUseCases;
    Timer _timer;
    AclFetch _aclFetch;
    bool _loadOnInit = true;
};
