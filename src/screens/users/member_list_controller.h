#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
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
class MemberListController : public MyController, public ListTableController {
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
    const QList<User>& users() const { return _users; }
    bool isLoading() const { return _isLoading; }
    const QString& search() const { return _search; }
    bool isSelectingAll() const { return _isSelectingAll; }
    const QStringList& selectedUserIds() const { return _selectedUserIds; }
    QStringList busyUserIds() const { return _busy.keys(); }

    // Queries.
    bool isSelected(const QString& id) const { return _selectedUserIds.contains(id); }
    bool isUserBusy(const QString& id) const { return _busy.contains(id); }
    bool isCreateUserSubmitting() const { return _busy.contains(createBusyKey); }
    bool hasSelectedUsers() const { return !_selectedUserIds.isEmpty(); }
    int selectedUsersCount() const { return static_cast<int>(_selectedUserIds.size()); }
    bool hasBusyUsers() const { return !_busy.isEmpty(); }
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
    QCoro::Task<void> loadUsers();
    // Throws the service's failure.
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset);
    void resetSearchState(const QString& text) override;
    void setUserSelected(bool selected, const QString& id);
    // Completes when the service's ids are in the selection.
    QCoro::Task<void> selectAllFilteredAsync();
    void deselectAllFiltered() override;

    // The table frame's view of the controller.
    MyController* listViewController() override { return this; }
    void selectAllFiltered() override { selectAllFilteredAsync(); }
    void setRowSelected(const QString& id, bool selected) override { setUserSelected(selected, id); }
    bool isRowSelected(const QString& id) const override { return isSelected(id); }
    bool isListBusy() const override { return hasBusyUsers(); }
    void beginUserBusy(const QString& id);
    void endUserBusy(const QString& id);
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

    std::optional<QString> searchFilter() const;
    QCoro::Task<void> _fetchPage();
    QCoro::Task<void> _loadAclRoles();
    QCoro::Task<void> runBulk(Bulk kind);
    void _patchUserAvatarId(const QString& userId, const std::optional<QString>& avatarId);
    void _updateTable();
    void _updateTableAndToolbar();
    void replaceRows(const QString& id, const std::function<User(const User&)>& change);
    void clearPaging();
    static void showInfo(const QString& key, const QString& suffix = {});
    static void showCheck(const QString& key);

    std::shared_ptr<RootUseCases> _rootUseCases;
    std::shared_ptr<UserUseCases> _userUseCases;
    RoleSource _roleSource;

    QList<User> _users;
    bool _isLoading = false;
    QHash<QString, int> _busy; // id -> operations running on it
    QStringList _selectedUserIds;
    QList<AclRole> _roles;
    QHash<quint64, QString> _roleLabelCache;
    QString _search;
    bool _isSelectingAll = false;
};
