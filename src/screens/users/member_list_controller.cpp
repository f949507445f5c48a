/*
 * Keeps the administrator's list of accounts and runs the operations on it against the use cases,
 * with paging, selection and busy marks left to the list state it builds on. A single-account
 * operation checks its input, marks the account busy, awaits the service, reports the outcome, and
 * then patches the loaded row instead of loading the list again. The controller can be destroyed
 * during any of these awaits, so a guarded pointer is tested before members are used again, while
 * the outcome is reported either way. Role definitions are loaded along with the first page and
 * feed both the role labels and the permission masks.
 */
#include "screens/users/member_list_controller.h"

#include "app/acl_role_bits.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "app/system_info_service.h"
#include "core/acl/acl.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/user_use_cases.h"
#include "domain/admin/root_use_cases.h"

#include <QDateTime>
#include <QPointer>

namespace {

// The default role source, which asks the session's service. It is kept as a replaceable function
// in _roleSource.
QCoro::Task<QList<AclRole>> sessionRoles()
{
    co_return co_await AuthService::instance().getAclInfo();
}

bool holdsPrivilegedBit(qint64 mask)
{
    return Acl::fromInt64(mask).hasAny(AclRoleBits::privileged());
}

} // namespace

// Either use case may be null here; onInit fills in what is missing. Rows are identified by the
// user id, which the selection, busy marks and row changes all work with.
MemberListController::MemberListController(std::shared_ptr<RootUseCases> root, std::shared_ptr<UserUseCases> user,
                                           QObject* parent)
    : MyController(parent)
    , ListState(this, {tableViewId, toolbarViewId, dialogsViewId}, pageSize, [](const User& u) { return u.id; })
    , _rootUseCases(std::move(root))
    , _userUseCases(std::move(user))
    , _roleSource(sessionRoles)
{
    // The page size argument is ignored because fetchUsersPage asks with the same pageSize
    // constant that was given to the list state.
    setPageFetch([this](int page, int, QString search) { return fetchUsersPage(page, std::move(search)); },
                 ERR_KEY("root.users_list.failed"));
    // The service's id list takes the search.
    setSelectAllSource([this] { return selectAllIds(); }, ERR_KEY("root.users_list.failed"));
}

MemberListController::~MemberListController() = default;

void MemberListController::onInit()
{
    if (!_rootUseCases || !_userUseCases) {
        // The registry has to be built before anything is taken from the locator. Use cases handed
        // to the constructor are kept, and if both were given the locator is not touched at all.
        AuthService::instance().ensureRegistryBuilt();
        if (!_rootUseCases)
            _rootUseCases = getIt().getShared<RootUseCases>();
        if (!_userUseCases)
            _userUseCases = getIt().getShared<UserUseCases>();
    }
    // Runs last, so whatever the base starts finds both use cases in place.
    MyController::onInit();
}

// --- queries ---------------------------------------------------------------

QString MemberListController::roleLabel(const User& user)
{
    // Labels are cached by the whole mask, so users with equal rights share one entry. With roles
    // "Admin" at bit 0 and "Editor" at bit 3, mask 9 gives "Admin, Editor", in the order of
    // _roles. The cache holds good only for the present _roles and must be cleared wherever they
    // are replaced. A mask without a named role caches an empty label.
    const quint64 mask = static_cast<quint64>(user.acl);
    const auto cached = _roleLabelCache.constFind(mask);
    if (cached != _roleLabelCache.constEnd())
        return *cached;
    QStringList names;
    const Acl acl(mask);
    for (const AclRole& role : _roles) {
        if (!acl.has(role.bit))
            continue;
        const QString name = role.name.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    const QString label = names.join(QStringLiteral(", "));
    _roleLabelCache.insert(mask, label);
    return label;
}

qint64 MemberListController::aclFromBits(const QSet<int>& bits)
{
    Acl acl = Acl::empty();
    for (int bit : bits)
        acl.grant(bit);
    return acl.toInt64();
}

// Builds the mask to save from the ticked roles without losing bits the role list does not know.
// With roles at bits 0, 1 and 2, a former mask of 19 (16+2+1) and only bit 2 ticked, listed is 7,
// kept is 16 and the result is 20. With no roles loaded the former mask comes back unchanged.
qint64 MemberListController::editedMask(const QSet<int>& checkedBits, qint64 formerMask) const
{
    quint64 listed = 0;
    QSet<int> ticked;
    for (const AclRole& role : _roles) {
        // Shifting a 64-bit value by a negative amount or by more than 63 is undefined, so such a
        // role is left out.
        if (role.bit < 0 || role.bit > 63)
            continue;
        listed |= quint64(1) << role.bit;
        // Only bits that belong to a listed role are taken over; a ticked bit without a role has
        // no effect.
        if (checkedBits.contains(role.bit))
            ticked.insert(role.bit);
    }
    const quint64 kept = static_cast<quint64>(formerMask) & ~listed;
    return static_cast<qint64>(static_cast<quint64>(aclFromBits(ticked)) | kept);
}

// The ticks to start an edit with. Bits without a listed role are left out here and put back by
// editedMask: with roles at bits 0 to 2, mask 19 gives {0, 1}, and passing that back with 19
// yields 19 again.
QSet<int> MemberListController::listedBitsOf(qint64 mask) const
{
    QSet<int> bits;
    const Acl acl = Acl::fromInt64(mask);
    for (const AclRole& role : _roles) {
        if (acl.has(role.bit))
            bits.insert(role.bit);
    }
    return bits;
}

bool MemberListController::isSelf(const QString& userId)
{
    const std::optional<QString> self = AuthService::instance().userId();
    // A missing or empty signed-in id matches nobody, so an empty userId does not count as one's
    // own account either.
    return self.has_value() && !self->isEmpty() && *self == userId;
}

// --- helpers ---------------------------------------------------------------

void MemberListController::showInfo(const QString& key, const QString& suffix)
{
    // The suffix, such as a count, is no part of any key, so the text is translated here and shown
    // as already resolved. No member is touched, which lets the operations call this after the
    // controller is gone.
    AppTooltipNotifier::instance().showResolved(
        ResolvedAppMessage{AppMessageStatus::info, Translator::translate(key) + suffix, std::nullopt});
}

void MemberListController::showCheck(const QString& key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

QCoro::Task<void> MemberListController::_loadAclRoles()
{
    QPointer<MemberListController> self(this);
    // The list already held by the system info service is preferred, and the role source is asked
    // only when that list is empty.
    QList<AclRole> roles = SystemInfoService::instance().aclList();
    // Copied into the coroutine, so the function object outlives the await even if the controller
    // does not.
    const auto roleSource = _roleSource;
    if (roles.isEmpty() && roleSource)
        roles = co_await roleSource();
    if (!self)
        co_return;
    _roles = roles;
    // The cached labels were made from the former roles.
    _roleLabelCache.clear();
}

// The search as the service takes it is always named before a co_await: a
// conditional expression inside a co_await expression has both of its
// operands destroyed by GCC 12, the one never made included.
QCoro::Task<ListFetch<User>> MemberListController::fetchUsersPage(int page, QString search)
{
    QPointer<MemberListController> self(this);
    // Roles are loaded before the first page, so its rows are labelled with the roles of the same
    // load; later pages reuse them.
    if (page == 1) {
        co_await _loadAclRoles();
        if (!self) {
            co_return ListFetch<User>{};
        }
    }
    // An empty search is sent as no filter rather than as an empty text.
    std::optional<QString> filter;
    if (!search.isEmpty()) {
        filter = search;
    }
    auto call = _rootUseCases->listUsers(pageSize, page, filter);
    const PaginatedUsers reply = co_await std::move(call);
    co_return listFetchOf(reply);
}

QCoro::Task<QStringList> MemberListController::selectAllIds()
{
    // Uses the search in force at the moment of the call, so selecting all covers the accounts
    // matching it, loaded or not.
    std::optional<QString> filter;
    if (!search().isEmpty()) {
        filter = search();
    }
    auto call = _rootUseCases->listUserIds(filter);
    co_return co_await std::move(call);
}

// --- paging and selection --------------------------------------------------

QCoro::Task<void> MemberListController::loadUsers()
{
    // Cleared before the load, so no selected id is left over from the former list.
    clearSelection();
    auto load = reload();
    co_await std::move(load);
}

// Unlike _loadAclRoles, this skips the list held by the system info service and goes straight to
// the role source. Without a source the roles become empty; if the source throws, the old roles
// stay and the exception reaches the caller.
QCoro::Task<void> MemberListController::refreshAclRolesFromServer()
{
    QPointer<MemberListController> self(this);
    QList<AclRole> roles;
    const auto roleSource = _roleSource;
    if (roleSource)
        roles = co_await roleSource();
    if (!self)
        co_return;
    _roles = roles;
    _roleLabelCache.clear();
    // Role labels appear in any row, so all views are redrawn.
    refreshAll();
}

// --- single-user operations ------------------------------------------------

QCoro::Task<bool> MemberListController::createUser(qint64 acl, QString email, QString name)
{
    // Both values are normalised before they are checked, so a name made of spaces counts as
    // empty, and what was checked is exactly what is sent.
    name = name.trimmed();
    email = MyStringUtils::normalizeEmail(email);
    if (name.isEmpty() || email.isEmpty()) {
        showCheck(TR_KEY("admin_name_email_required"));
        co_return false;
    }
    if (!MyStringUtils::isEmail(email)) {
        showCheck(TR_KEY("invalid_email"));
        co_return false;
    }
    QPointer<MemberListController> self(this);
    // Said to its user whatever became of the list; the account is created
    // with the use cases it was asked of.
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    const std::shared_ptr<RootUseCases> root = _rootUseCases;
    // The new account has no id yet, so a fixed key stands in for it in the busy marks.
    beginUserBusy(createBusyKey);
    const QString language = ThemeCustomizer::instance().language.code().toLower();
    QString createdId;
    try {
        createdId = co_await root->createUser(acl, email, language, name);
    } catch (...) {
        showFailure(said, ERR_KEY("root.create_user.failed"));
        if (self)
            endUserBusy(createBusyKey);
        co_return false;
    }
    // The row is read back for a list that is still there.
    std::optional<User> created;
    if (self) {
        try {
            created = co_await root->getUser(createdId);
        } catch (...) {
            // The account exists; only reading it back failed. Telling the
            // user that creation failed would invite a duplicate: it is
            // said to be created and the list is loaded again instead.
        }
    }
    {
        // The inner block ends the guard right after the message, before the await further down.
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("admin_user_created"));
    }
    // The answer is true even though the list is gone, because the account was created.
    if (!self)
        co_return true;
    if (created)
        prependRow(*created);
    endUserBusy(createBusyKey);
    // The busy mark is already off here, so the fallback load does not hold up the form. It also
    // clears the selection.
    if (!created)
        co_await loadUsers();
    co_return true;
}

QCoro::Task<bool> MemberListController::updateUserData(qint64 acl, QString email, QString name, User user)
{
    name = name.trimmed();
    email = MyStringUtils::normalizeEmail(email);
    if (name.isEmpty() || email.isEmpty()) {
        showCheck(TR_KEY("admin_name_email_required"));
        co_return false;
    }
    if (!MyStringUtils::isEmail(email)) {
        showCheck(TR_KEY("invalid_email"));
        co_return false;
    }
    // Stops administrators from taking away their own last privileged bit. Other changes to one's
    // own roles pass as long as one privileged bit remains, and an account that had none before
    // has nothing to lose here.
    if (isSelf(user.id) && holdsPrivilegedBit(user.acl) && !holdsPrivilegedBit(acl)) {
        showCheck(TR_KEY("admin_self_lockout"));
        co_return false;
    }
    QPointer<MemberListController> self(this);
    // Said to its user whatever became of the list.
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    const QString id = user.id;
    beginUserBusy(id);
    bool ok = false;
    try {
        co_await _rootUseCases->updateUser(acl, email, id, name);
        // Set directly after the await, so it tells whether the service accepted the change. A
        // failure leaves the row as it was.
        ok = true;
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("admin_user_updated"));
    } catch (...) {
        showFailure(said, ERR_KEY("root.update_user.failed"));
    }
    if (!self)
        co_return ok;
    if (ok) {
        // The row takes the values that were sent, without reading the account back. The mask is
        // stored as given, so bits outside the listed roles must already be in it; editedMask
        // produces such a mask.
        changeRow(id, [&](const User& row) {
            User::Changes c;
            c.acl = acl;
            c.email = email;
            c.name = name;
            return row.copyWith(c);
        });
        _roleLabelCache.clear();
        rowsChanged = true;
    }
    endUserBusy(id);
    co_return ok;
}

QCoro::Task<bool> MemberListController::deleteUser(User user)
{
    // One's own account is refused before anything is marked busy or sent.
    if (isSelf(user.id)) {
        showCheck(TR_KEY("admin_self_lockout"));
        co_return false;
    }
    QPointer<MemberListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    const QString id = user.id;
    beginUserBusy(id);
    bool ok = false;
    try {
        co_await _rootUseCases->deleteUser(id);
        ok = true;
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("admin_user_deleted"));
    } catch (...) {
        showFailure(said, ERR_KEY("root.delete_user.failed"));
    }
    if (!self)
        co_return ok;
    if (ok)
        removeRow(id); // also from the selection
    endUserBusy(id);
    co_return ok;
}

QCoro::Task<void> MemberListController::toggleUserBlocked(User user)
{
    // The direction comes from the copy passed in, not from the loaded row: a user shown as active
    // gets blocked even if the row has changed since. Blocking oneself is refused, unblocking is
    // not.
    const bool block = !user.blocked;
    if (block && isSelf(user.id)) {
        showCheck(TR_KEY("admin_self_lockout"));
        co_return;
    }
    QPointer<MemberListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    const QString id = user.id;
    beginUserBusy(id);
    bool ok = false;
    try {
        co_await _rootUseCases->toggleBlock(block, id);
        ok = true;
        const AppMessageScopeGuard within(said);
        showInfo(block ? TR_KEY("admin_user_blocked") : TR_KEY("admin_user_unblocked"));
    } catch (...) {
        showFailure(said, block ? ERR_KEY("root.block_user.failed") : ERR_KEY("root.unblock_user.failed"));
    }
    if (!self)
        co_return;
    if (ok) {
        // The service returns no time here, so the row shows this machine's clock until the
        // account is next fetched.
        const QDateTime now = QDateTime::currentDateTime();
        changeRow(id, [&](const User& row) {
            User::Changes c;
            c.blocked = block;
            if (block)
                c.blockedAt = now;
            else
                c.clearBlockedAt = true;
            return row.copyWith(c);
        });
        rowsChanged = true;
    }
    endUserBusy(id);
}

QCoro::Task<bool> MemberListController::changePasswordAdmin(QString newPassword, QString userId)
{
    // Spaces at both ends are cut before the check and the call: two spaces count as empty, and "
    // abc " is sent as "abc".
    const QString password = newPassword.trimmed();
    newPassword.clear();
    if (password.isEmpty()) {
        showCheck(TR_KEY("admin_new_password_required"));
        co_return false;
    }
    QPointer<MemberListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    beginUserBusy(userId);
    bool ok = false;
    try {
        co_await _rootUseCases->changePasswordAdmin(userId, password);
        ok = true;
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("admin_password_changed"));
    } catch (...) {
        showFailure(said, ERR_KEY("root.change_password.failed"));
    }
    if (!self)
        co_return ok;
    // A password is no part of a row, so nothing is patched and only the busy mark ends.
    endUserBusy(userId);
    co_return ok;
}

// --- bulk operations -------------------------------------------------------

QCoro::Task<void> MemberListController::deleteSelectedUsers()
{
    // Not a coroutine itself: it passes on the task of runUserBulk, which the caller awaits.
    return runUserBulk(Bulk::Delete);
}

QCoro::Task<void> MemberListController::blockSelectedUsers()
{
    return runUserBulk(Bulk::Block);
}

QCoro::Task<void> MemberListController::unblockSelectedUsers()
{
    return runUserBulk(Bulk::Unblock);
}

QCoro::Task<void> MemberListController::runUserBulk(Bulk kind)
{
    QStringList ids = bulkIds();
    if (ids.isEmpty())
        co_return;
    // One's own id is dropped from a delete or a block, with a notice. Out of {a, me, b} the ids a
    // and b are sent; if only {me} was selected, the notice appears and nothing is sent.
    // Unblocking oneself does no harm, so that list stays whole.
    if (kind != Bulk::Unblock) {
        const std::optional<QString> me = AuthService::instance().userId();
        if (me && ids.removeAll(*me) > 0)
            showCheck(TR_KEY("admin_self_skipped"));
        if (ids.isEmpty())
            co_return;
    }
    const QString successKey = kind == Bulk::Delete  ? TR_KEY("admin_user_deleted")
                               : kind == Bulk::Block ? TR_KEY("admin_user_blocked")
                                                     : TR_KEY("admin_user_unblocked");
    const QString fallbackKey = kind == Bulk::Delete  ? ERR_KEY("root.delete_array.failed")
                                : kind == Bulk::Block ? ERR_KEY("root.block_array.failed")
                                                      : ERR_KEY("root.unblock_array.failed");
    // The ids stay busy while the first page reloads.
    auto run = runBulkOn(
        ids, [this, kind](QStringList sent) { return sendUserBulk(kind, std::move(sent)); },
        [successKey](const ListBulkResult& result) {
            // Reads "<message> (2)" when two ids were sent, so one's own skipped id is not
            // counted.
            showInfo(successKey, QStringLiteral(" (") + QString::number(result.count) + QStringLiteral(")"));
        },
        fallbackKey, [this] {
            // The selection goes before the reload, since deleted accounts may be among the
            // selected ids.
            clearSelection();
            return reload();
        });
    co_await std::move(run);
}

// The service answers no count: the count is the number of ids sent.
QCoro::Task<ListBulkResult> MemberListController::sendUserBulk(Bulk kind, QStringList ids)
{
    if (kind == Bulk::Delete) {
        auto call = _rootUseCases->deleteUsersArray(ids);
        co_await std::move(call);
    } else if (kind == Bulk::Block) {
        auto call = _rootUseCases->blockUsersArray(ids);
        co_await std::move(call);
    } else {
        auto call = _rootUseCases->unblockUsersArray(ids);
        co_await std::move(call);
    }
    co_return ListBulkResult{ids.size(), {}};
}

// --- avatars ---------------------------------------------------------------

QCoro::Task<std::optional<QByteArray>> MemberListController::loadUserAvatarBytes(QString userId, QString avatarId)
{
    // Missing use cases, an empty reply and a failed download all give nullopt, without any
    // message to the user.
    if (!_userUseCases)
        co_return std::nullopt;
    try {
        const QByteArray bytes = co_await _userUseCases->downloadAvatar(avatarId, userId);
        if (bytes.isEmpty())
            co_return std::nullopt;
        co_return bytes;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> MemberListController::uploadUserAvatar(QByteArray bytes, QString fileName, QString userId)
{
    static const QStringList allowed{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("gif"), QStringLiteral("webp")};
    // The type is judged by the name alone, from the last dot on and in any case: "me.final.JPG"
    // gives "jpg" and passes, while a name without a dot gives an empty extension and is refused.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? fileName.mid(dot + 1).toLower() : QString();
    if (!allowed.contains(extension)) {
        showCheck(TR_KEY("profile_avatar_invalid_type"));
        co_return false;
    }
    // A file of exactly maxAvatarBytes still passes.
    if (bytes.size() > maxAvatarBytes) {
        showCheck(TR_KEY("profile_avatar_too_large"));
        co_return false;
    }
    QPointer<MemberListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    beginUserBusy(userId);
    update({dialogsViewId});
    bool ok = false;
    // The signed-in user's own picture changes only while that sign-in
    // holds, whatever became of the list.
    const quint64 signIn = AuthService::instance().sessionGeneration();
    // Decided before the await, together with signIn, so both describe the sign-in that started
    // the upload.
    const bool own = isSelf(userId);
    std::optional<QString> uploadedId;
    try {
        const UserAvatar avatar = co_await _rootUseCases->uploadUserAvatar(bytes, fileName, userId);
        uploadedId = avatar.id;
        // The bytes are handed over only if the new id was accepted for that sign-in, so they do
        // not end up with another session.
        if (own && AuthService::instance().updateCurrentUserAvatarId(signIn, avatar.id)) {
            AuthService::instance().updateCurrentUserAvatarBytes(signIn, bytes);
        }
        ok = true;
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.avatar.uploaded"));
    } catch (...) {
        showFailure(said, ERR_KEY("user.upload_avatar.failed"));
    }
    if (!self)
        co_return ok;
    // Tied to the id and not to ok: once the service has returned an id, the row gets it even if a
    // later step in the try block threw.
    if (uploadedId)
        _patchUserAvatarId(userId, *uploadedId);
    endUserBusy(userId);
    // Drawn after the busy mark ends, so the dialogs and the table show the new picture and the
    // idle state together.
    update({dialogsViewId, tableViewId});
    co_return ok;
}

QCoro::Task<bool> MemberListController::deleteUserAvatar(QString userId)
{
    QPointer<MemberListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    beginUserBusy(userId);
    update({dialogsViewId});
    bool ok = false;
    // As for an upload: the own picture goes only while the sign-in holds.
    const quint64 signIn = AuthService::instance().sessionGeneration();
    const bool own = isSelf(userId);
    try {
        co_await _rootUseCases->deleteUserAvatar(userId);
        // Reached only when the service call did not throw, so a failed removal leaves one's own
        // picture in place.
        if (own)
            AuthService::instance().clearCurrentUserAvatar(signIn);
        ok = true;
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("profile.avatar.deleted"));
    } catch (...) {
        showFailure(said, ERR_KEY("user.delete_avatar.failed"));
    }
    if (!self)
        co_return ok;
    if (ok)
        _patchUserAvatarId(userId, std::nullopt);
    endUserBusy(userId);
    update({dialogsViewId, tableViewId});
    co_return ok;
}

void MemberListController::_patchUserAvatarId(const QString& userId, const std::optional<QString>& avatarId)
{
    // No id and an empty id both mean that the picture is removed, which goes through its own flag
    // in the changes rather than through the id field.
    const bool clear = !avatarId || avatarId->isEmpty();
    changeRow(userId, [&](const User& row) {
        User::Changes c;
        if (clear)
            c.clearAvatarId = true;
        else
            c.avatarId = avatarId;
        return row.copyWith(c);
    });
    rowsChanged = true;
}

#include "moc_member_list_controller.cpp"
