#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/orgs/org.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OrgsUseCases;

// The controller of the organisation directory's list: the loaded rows,
// paging, search, selection and busy ids, and every operation of the list
// and of its dialogs. A workspace's own organisation list derives from it
// and replaces the data operations (all virtual).
class OrgListController : public MyController, public ListTableController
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

    QList<Org> orgs;
    // The rows the table shows: always the loaded rows.
    const QList<Org>& filteredOrgs() const { return orgs; }
    bool isLoading = false;
    QSet<QString> busyInns;
    // Selected INNs in the order they were selected.
    QStringList selectedInns;
    QString search;
    bool isSelectingAll = false;
    bool allSelected = false;

    bool isCreateOrgSubmitting() const { return busyInns.contains(createBusyId); }
    bool isBusy(const QString& inn) const { return busyInns.contains(inn); }
    bool isSelected(const QString& inn) const { return selectedInns.contains(inn); }
    std::optional<Org> findOrg(const QString& inn) const;

    void beginOrgBusy(const QString& id);
    void endOrgBusy(const QString& id);
    void setOrgSelected(const QString& inn, bool selected);
    void clearSelection();

    // ListTableController
    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& text) override;
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    void setRowSelected(const QString& id, bool selected) override { setOrgSelected(id, selected); }
    bool isRowSelected(const QString& id) const override { return isSelected(id); }
    bool isListBusy() const override { return !busyInns.isEmpty(); }

    // Data operations; a bool tells whether the caller's dialog may close.
    virtual QCoro::Task<void> loadOrgs();
    // One page for the table; failures reach the caller. The answer of a
    // page whose paging was reset meanwhile is dropped (no rows).
    virtual QCoro::Task<ListPage<Org>> fetchPageForScroll(bool reset);
    virtual QCoro::Task<void> selectAllFilteredTask();
    virtual QCoro::Task<bool> createOrg(Org org);
    virtual QCoro::Task<bool> updateOrg(Org org);
    virtual QCoro::Task<bool> deleteOrg(Org org);
    virtual QCoro::Task<void> deleteSelectedOrgs();
    virtual QCoro::Task<bool> refreshOrg(Org org);
    QCoro::Task<void> refreshSelectedOrgs();
    virtual QCoro::Task<std::optional<Org>> fetchOrgData(QString inn);
    virtual QCoro::Task<QList<Org>> searchOrgsForAdd(QString query);

    // Contacts: true when the service took the change (failures shown here).
    virtual QCoro::Task<QStringList> getEmails(QString inn);
    virtual QCoro::Task<bool> createEmail(QString inn, QString email);
    virtual QCoro::Task<bool> updateEmail(QString inn, QString oldEmail, QString newEmail);
    virtual QCoro::Task<bool> deleteEmail(QString inn, QString email);
    virtual QCoro::Task<QStringList> getPhones(QString inn);
    virtual QCoro::Task<bool> createPhone(QString inn, QString phone);
    virtual QCoro::Task<bool> updatePhone(QString inn, QString oldPhone, QString newPhone);
    virtual QCoro::Task<bool> deletePhone(QString inn, QString phone);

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

protected:
    void updateTable();
    void updateTableAndToolbar();
    void patchOrgContacts(const QString& inn, std::optional<QStringList> emails, std::optional<QStringList> phones);
    OrgsUseCases& useCases();
    void resetRows();

private:
    enum class ContactKind { email, phone };
    enum class ContactChange { create, update, remove };
    QCoro::Task<bool> changeContact(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                    QString newValue);

    std::shared_ptr<OrgsUseCases> _orgsUseCases;
};
