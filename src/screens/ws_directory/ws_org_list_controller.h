#pragma once

#include "domain/ws_orgs/ws_org.h"
#include "screens/shared/directory/org_list_controller.h"

#include <QHash>

#include <memory>

class OrgsUseCases;
class WsOrgsUseCases;

// The connected workspace's own organisations, as the directory's list
// controller over the workspace's calls: rows are copies of directory
// organisations (added by tax number), edited locally with their bank
// accounts, branches, phones and e-mail addresses; a save or a contact
// change reads the organisation again. The directory's table and dialogs
// work on it unchanged. Changes need the member's manager rights (a save
// does not need the OGRN); the search for an organisation to add is the
// directory's; select-all takes the loaded rows.
class WsOrgListController : public OrgListController
{
    Q_OBJECT

public:
    explicit WsOrgListController(std::shared_ptr<WsOrgsUseCases> wsUseCases = nullptr,
                                 std::shared_ptr<OrgsUseCases> globalUseCases = nullptr, QObject* parent = nullptr);

    void onInit() override;

    // The workspace's records of the loaded rows, in the rows' order.
    QList<WsOrg> wsOrgs() const;

    // The workspace copy has nothing to refresh from: no request, false.
    QCoro::Task<bool> refreshOrg(Org org) override;
    QCoro::Task<std::optional<Org>> fetchOrgData(QString inn) override;
    AppMessageScope outcomeScope() const override;
    // Reads one organisation again and puts it in place of its row; on a
    // failure, the loaded row (or none), silently.
    QCoro::Task<std::optional<Org>> fetchOrgByInn(QString inn);

    QCoro::Task<QStringList> getEmails(QString inn) override;
    QCoro::Task<QStringList> getPhones(QString inn) override;

    // Bank accounts and branches; a change the member may not make is
    // refused as the call's failure, which the records dialogs show.
    QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, int page, int limit,
                                                        std::optional<QString> search) override;
    QCoro::Task<QString> createBankAccount(QString inn, OrgBankAccount account) override;
    QCoro::Task<QString> updateBankAccount(QString inn, OrgBankAccount account) override;
    QCoro::Task<QString> deleteBankAccount(QString inn, QString settlementAccount) override;
    QCoro::Task<PaginatedBranches> listBranches(QString inn, int page, int limit,
                                                std::optional<QString> search) override;
    QCoro::Task<QString> createBranch(QString inn, OrgBranch branch) override;
    QCoro::Task<QString> updateBranch(QString inn, OrgBranch branch) override;
    QCoro::Task<QString> deleteBranch(QString inn, QString kpp) override;

protected:
    QCoro::Task<ListFetch<Org>> fetchOrgsPage(int page, QString search) override;
    QCoro::Task<void> createCall(QString inn) override;
    QCoro::Task<std::optional<Org>> saveCall(Org org) override;
    QCoro::Task<void> deleteCall(QString inn) override;
    QCoro::Task<std::optional<Org>> readOrg(QString inn) override;
    // One organisation: the single delete; more: one batch.
    QCoro::Task<ListBulkResult> deleteOrgsBatch(QStringList inns) override;
    BulkReport deletedReport() const override;
    QCoro::Task<void> contactCall(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                  QString newValue) override;
    QCoro::Task<void> contactChanged(ContactKind kind, ContactChange change, QString inn, QString oldValue,
                                     QString newValue) override;

private:
    using AccountCall = QCoro::Task<QString> (WsOrgsUseCases::*)(QString, QString, QString, QString, QString, QString);
    using BranchCall = QCoro::Task<QString> (WsOrgsUseCases::*)(QString, QString, QString);
    QCoro::Task<QString> saveBankAccount(AccountCall call, QString inn, OrgBankAccount account);
    QCoro::Task<QString> saveBranch(BranchCall call, QString inn, OrgBranch branch);
    // The organisation as the workspace holds it now (its record kept);
    // none on a failure.
    QCoro::Task<std::optional<Org>> readAgain(QString inn);
    WsOrgsUseCases& ws();

    std::shared_ptr<WsOrgsUseCases> _wsOrgsUseCases;
    // The workspace's record of each row read, by INN.
    QHash<QString, WsOrg> _held;
};
