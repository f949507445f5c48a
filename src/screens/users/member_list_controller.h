#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/account/acl_role.h"
#include "domain/account/user.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class RootUseCases;
class UserUseCases;

// The state of the user administration screen and every operation on the
// service's accounts: paging with a search, selection (rows or everything
// the search matches), create, edit, block and unblock, delete, set a
// password, avatars, and the same in bulk. Results and failures are shown
// through AppTooltipNotifier; the screen, the table box and the dialogs
// watch the view ids below.
//
// The signed-in account is protected from its own administrator: blocking
// or deleting it, or taking away its last privileged role bit, is refused
// with a message, and bulk block and delete leave it out.
class MemberListController : public MyController, public ListState<User, QString> {
    Q_OBJECT

public:
    static inline const QString tableViewId = QStringLiteral("member_list_table");
    static inline const QString toolbarViewId = QStringLiteral("member_list_toolbar");
    static inline const QString dialogsViewId = QStringLiteral("member_list_dialogs");
    static inline const QString createBusyKey = QStringLiteral("__create_user__");
    static constexpr int pageSize = 20;
    static constexpr qint64 maxAvatarBytes = 5 * 1024 * 1024;

    using ScrollPage = ListPage<User>;

    // The role list of the session; by default the session service's.
    using RoleSource = std::function<QCoro::Task<QList<AclRole>>()>;

    // Without use cases the controller takes them from the service registry
    // when it is initialised.
    explicit MemberListController(std::shared_ptr<RootUseCases> root = {}, std::shared_ptr<UserUseCases> user = {},
                                  QObject* parent = nullptr);
    ~MemberListController() override;

    void onInit() override;

    // State.
    const QList<User>& users() const { return rows(); }
    const QStringList& selectedUserIds() const { return selectedIds(); }

    // Queries.
    bool isUserBusy(const QString& id) const { return isBusy(id); }
    bool isCreateUserSubmitting() const { return isBusy(createBusyKey); }
    bool hasSelectedUsers() const { return hasSelection(); }
    int selectedUsersCount() const { return selectedCount(); }
    bool hasBusyUsers() const { return hasBusyRows(); }
    QList<AclRole> aclRoles() const { return _roles; }
    // The service's names of the roles whose bits the user holds, in the
    // role list's order, joined by ", "; empty with no such role.
    QString roleLabel(const User& user);
    int roleLabelCacheSize() const { return static_cast<int>(_roleLabelCache.size()); }
    static qint64 aclFromBits(const QSet<int>& bits);
    // The mask to save from an edit: the bits ticked among the listed roles,
    // and every bit of the former mask that no listed role carries.
    qint64 editedMask(const QSet<int>& checkedBits, qint64 formerMask) const;
    // The bits of the listed roles that the mask holds.
    QSet<int> listedBitsOf(qint64 mask) const;
    // Whether the id is the signed-in account.
    static bool isSelf(const QString& userId);

    // Commands.
    // Loads the first page again; the selection is cleared.
    QCoro::Task<void> loadUsers();
    // Throws the service's failure.
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset) { return fetchPage(reset); }
    void setUserSelected(bool selected, const QString& id) { setSelected(id, selected); }
    // Completes when the service's ids are in the selection.
    QCoro::Task<void> selectAllFilteredAsync() { return selectAll(); }
    void beginUserBusy(const QString& id) { beginBusy(id); }
    void endUserBusy(const QString& id) { endBusy(id); }
    QCoro::Task<void> refreshAclRolesFromServer();

    QCoro::Task<bool> createUser(qint64 acl, QString email, QString name);
    QCoro::Task<bool> updateUserData(qint64 acl, QString email, QString name, User user);
    QCoro::Task<bool> deleteUser(User user);
    QCoro::Task<void> toggleUserBlocked(User user);
    // The password is a secret: it goes to the service and nowhere else.
    QCoro::Task<bool> changePasswordAdmin(QString newPassword, QString userId);
    QCoro::Task<void> deleteSelectedUsers();
    QCoro::Task<void> blockSelectedUsers();
    QCoro::Task<void> unblockSelectedUsers();

    QCoro::Task<std::optional<QByteArray>> loadUserAvatarBytes(QString userId, QString avatarId);
    QCoro::Task<bool> uploadUserAvatar(QByteArray bytes, QString fileName, QString userId);
    QCoro::Task<bool> deleteUserAvatar(QString userId);

    // For tests and the screen: where the role list comes from.
    void setRoleSource(RoleSource source) { _roleSource = std::move(source); }
    // Where avatar bytes come from for the table: the user use cases.
    std::shared_ptr<UserUseCases> userUseCases() const { return _userUseCases; }

private:
    enum class Bulk { Delete, Block, Unblock };

    // One page; the first also reads the role list again.
    QCoro::Task<ListFetch<User>> fetchUsersPage(int page, QString search);
    QCoro::Task<QStringList> selectAllIds();
    QCoro::Task<void> _loadAclRoles();
    QCoro::Task<void> runUserBulk(Bulk kind);
    QCoro::Task<ListBulkResult> sendUserBulk(Bulk kind, QStringList ids);
    void _patchUserAvatarId(const QString& userId, const std::optional<QString>& avatarId);
    void _updateTable();
    void _updateTableAndToolbar();
    static void showInfo(const QString& key, const QString& suffix = {});
    static void showCheck(const QString& key);

    std::shared_ptr<RootUseCases> _rootUseCases;
    std::shared_ptr<UserUseCases> _userUseCases;
    RoleSource _roleSource;

    QList<AclRole> _roles;
    QHash<quint64, QString> _roleLabelCache;
};
