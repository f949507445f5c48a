#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "core/messages/app_message_scope.h"
#include "domain/orgs/org.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OrgsUseCases;

// The controller of an organisation list (rows keyed by INN, pages of 20
// with a search, selection and busy marks in its list state) and every
// operation of the list and of its dialogs: the service's directory as it
// stands. A workspace's own organisation list derives from it and gives its
// own calls (the protected hooks, the page fetch included) and the reads
// and record operations of the dialogs; the flows around the calls (input
// checks, rights, busy marks, messages, the rows' update) are the same.
class OrgListController : public MyController, public ListState<Org, QString>
{
    Q_OBJECT

public:
    static inline const QString tableId = QStringLiteral("org_list_table");
    static inline const QString toolbarId = QStringLiteral("org_list_toolbar");
    static inline const QString dialogsId = QStringLiteral("org_list_dialogs");
    static inline const QString createBusyId = QStringLiteral("__create_org__");

    // Without use cases, onInit takes them from the service registry.
    explicit OrgListController(std::shared_ptr<OrgsUseCases> useCases = nullptr, QObject* parent = nullptr);
    ~OrgListController() override;

    void onInit() override;

    static constexpr int kPageSize = 20;

    // The loaded rows, which are the rows the table shows.
    const QList<Org>& orgs() const { return rows(); }
    const QList<Org>& filteredOrgs() const { return rows(); }
    // Selected INNs in the order they were selected.
    const QStringList& selectedInns() const { return selectedIds(); }

    bool isCreateOrgSubmitting() const { return isBusy(createBusyId); }
    std::optional<Org> findOrg(const QString& inn) const { return findRow(inn); }

    void beginOrgBusy(const QString& id) { beginBusy(id); }
    void endOrgBusy(const QString& id) { endBusy(id); }
    void setOrgSelected(const QString& inn, bool selected) { setSelected(inn, selected); }

    // Loads the first page again in place of the rows.
    QCoro::Task<void> loadOrgs() { return reload(); }
    // One page for the table; failures reach the caller. The answer of a
    // page whose paging was reset meanwhile is dropped (no rows).
    QCoro::Task<ListPage<Org>> fetchPageForScroll(bool reset) { return fetchPage(reset); }
    QCoro::Task<void> selectAllFilteredTask() { return selectAll(); }

    // Data operations; a bool tells whether the caller's dialog may close.
    // Each checks its input and the member's rights before the call.
    QCoro::Task<bool> createOrg(Org org);
    QCoro::Task<bool> updateOrg(Org org);
    QCoro::Task<bool> deleteOrg(Org org);
    // One bulk delete of the selected organisations the search shows.
    QCoro::Task<void> deleteSelectedOrgs();
    virtual QCoro::Task<bool> refreshOrg(Org org);
    QCoro::Task<void> refreshSelectedOrgs();
    virtual QCoro::Task<std::optional<Org>> fetchOrgData(QString inn);
    // The directory's search, for every list.
    QCoro::Task<QList<Org>> searchOrgsForAdd(QString query);
    // Whom what an operation on the list's organisations says concerns,
    // taken as it starts: the sign-in (the directory's organisations), and
    // the workspace connected for a workspace's own.
    virtual AppMessageScope outcomeScope() const;

    // Contacts: true when the service took the change (failures shown here).
    virtual QCoro::Task<QStringList> getEmails(QString inn);
    QCoro::Task<bool> createEmail(QString inn, QString email);
    QCoro::Task<bool> updateEmail(QString inn, QString oldEmail, QString newEmail);
    QCoro::Task<bool> deleteEmail(QString inn, QString email);
    virtual QCoro::Task<QStringList> getPhones(QString inn);
    QCoro::Task<bool> createPhone(QString inn, QString phone);
    QCoro::Task<bool> updatePhone(QString inn, QString oldPhone, QString newPhone);
    QCoro::Task<bool> deletePhone(QString inn, QString phone);

    // Bank accounts and branches: failures reach the calling dialog.
    virtual QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, int page, int limit,
                                                                std::optional<QString> search);
    virtual QCoro::Task<QString> createBankAccount(QString inn, OrgBankAccount account);
    virtual QCoro::Task<QString> updateBankAccount(QString inn, OrgBankAccount account);
    virtual QCoro::Task<QString> deleteBankAccount(QString inn, QString settlementAccount);
    virtual QCoro::Task<PaginatedBranches> listBranches(QString inn, int page, int limit,
                                                        std::optional<QString> search);
    virtual QCoro::Task<QString> createBranch(QString inn, OrgBranch branch);
    virtual QCoro::Task<QString> updateBranch(QString inn, OrgBranch branch);
    virtual QCoro::Task<QString> deleteBranch(QString inn, QString kpp);
    // After the branches dialog: the organisation read again, its loaded row
    // replaced by it; answers its branch count (none when it could not be
    // read, the row left as it was).
    QCoro::Task<std::optional<int>> rereadBranchCount(QString inn);

protected:
    enum class ContactKind { email, phone };
    enum class ContactChange { create, update, remove };

    // The list's calls; failures are exceptions.
    // One page of the list for a search (empty: none).
    virtual QCoro::Task<ListFetch<Org>> fetchOrgsPage(int page, QString search);
    // Adds the organisation with this INN.
    virtual QCoro::Task<void> createCall(QString inn);
    // Saves the card (INN, full name and OGRN trimmed); answers the row to
    // show in place of the loaded one, or none to keep the loaded row.
    virtual QCoro::Task<std::optional<Org>> saveCall(Org org);
    virtual QCoro::Task<void> deleteCall(QString inn);
    // The organisation as the service holds it now; none when it cannot be
    // read (no message).
    virtual QCoro::Task<std::optional<Org>> readOrg(QString inn);
    // The call of a bulk delete, and its report: the service's count and
    // its errors (said whatever became of the list, so it is a plain
    // function, not one of the controller).
    virtual QCoro::Task<ListBulkResult> deleteOrgsBatch(QStringList inns);
    virtual BulkReport deletedReport() const;
    virtual QCoro::Task<void> contactCall(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                          QString newValue);
    // After a contact change the service took: the loaded row's list is
    // changed the same way.
    virtual QCoro::Task<void> contactChanged(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                             QString newValue);

    // A save needs the OGRN (by default).
    void setOgrnRequired(bool required) { _ogrnRequired = required; }
    void patchOrgContacts(const QString& inn, std::optional<QStringList> emails, std::optional<QStringList> phones);
    OrgsUseCases& useCases();
    static void showInfo(const QString& key, const QString& suffix = {});
    static void reportOrgsDeleted(const ListBulkResult& result);
    // A search for the service: none when empty.
    static std::optional<QString> searchArg(const QString& text);

private:
    QCoro::Task<bool> changeContact(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                    QString newValue);
    QCoro::Task<ListBulkResult> refreshBatch(QStringList inns);

    std::shared_ptr<OrgsUseCases> _orgsUseCases;
    bool _ogrnRequired = true;
};
