/*
 * Passes each directory request to the shared repository and hands back the task that call
 * returns. Nothing is awaited here, so these are ordinary functions rather than coroutines, and a
 * result or failure reaches the caller through the repository's own task. The forwards do not put
 * the shared pointer into that task, so an implementation that still needs its repository object
 * while suspended depends on someone else keeping it alive.
 */
#include "domain/orgs/orgs_use_cases.h"

// Plain forwards, except the fixed page size of the organisation list and
// the search that passes only the query and the status list.

OrgsUseCases::OrgsUseCases(std::shared_ptr<OrgsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedOrgs> OrgsUseCases::listOrgs(int page, std::optional<QString> search)
{
    // Page 3 becomes listOrgs(20, 3, search), with both sort fields taking their nullopt defaults
    // from OrgsRepository. The page number is neither checked nor shifted.
    return _repository->listOrgs(20, page, search);
}

QCoro::Task<QStringList> OrgsUseCases::listINNs() { return _repository->listINNs(); }

QCoro::Task<SearchOrgsResult> OrgsUseCases::searchOrgs(QString query, QStringList status)
{
    // Limit, page, both sort fields and type fall back to nullopt, so callers of this class cannot
    // page or order a search.
    return _repository->searchOrgs(query, status);
}

QCoro::Task<Org> OrgsUseCases::getOrg(QString inn) { return _repository->getOrg(inn); }
QCoro::Task<QString> OrgsUseCases::createOrg(Org org) { return _repository->createOrg(org); }
QCoro::Task<QString> OrgsUseCases::updateOrg(Org org) { return _repository->updateOrg(org); }
QCoro::Task<QString> OrgsUseCases::deleteOrg(QString inn) { return _repository->deleteOrg(inn); }

QCoro::Task<DeleteOrgBatchResult> OrgsUseCases::deleteOrgBatch(QStringList inns)
{
    return _repository->deleteOrgBatch(inns);
}

QCoro::Task<QString> OrgsUseCases::fetchCreate(QString inn) { return _repository->fetchCreate(inn); }
QCoro::Task<QString> OrgsUseCases::fetchUpdate(QString inn) { return _repository->fetchUpdate(inn); }

QCoro::Task<FetchUpdateBatchResult> OrgsUseCases::fetchUpdateBatch(QStringList inns)
{
    return _repository->fetchUpdateBatch(inns);
}

QCoro::Task<PaginatedBranches> OrgsUseCases::listBranches(QString inn, std::optional<int> limit,
                                                          std::optional<int> page, std::optional<QString> search)
{
    // An absent limit or page stays nullopt, which the repository can tell apart from zero. The
    // sort fields take their defaults.
    return _repository->listBranches(inn, limit, page, search);
}

QCoro::Task<QString> OrgsUseCases::createBranch(OrgBranch branch, QString inn)
{
    return _repository->createBranch(branch, inn);
}

QCoro::Task<QString> OrgsUseCases::updateBranch(OrgBranch branch, QString inn)
{
    return _repository->updateBranch(branch, inn);
}

QCoro::Task<QString> OrgsUseCases::deleteBranch(QString inn, QString kpp) { return _repository->deleteBranch(inn, kpp); }

QCoro::Task<PaginatedBankAccounts> OrgsUseCases::listBankAccounts(QString inn, std::optional<int> limit,
                                                                  std::optional<int> page,
                                                                  std::optional<QString> search)
{
    // As with branches, no page size is filled in when limit is absent, unlike the fixed 20 of the
    // organisation list.
    return _repository->listBankAccounts(inn, limit, page, search);
}

QCoro::Task<QString> OrgsUseCases::createBankAccount(OrgBankAccount bankAccount, QString inn)
{
    return _repository->createBankAccount(bankAccount, inn);
}

QCoro::Task<QString> OrgsUseCases::updateBankAccount(OrgBankAccount bankAccount, QString inn)
{
    return _repository->updateBankAccount(bankAccount, inn);
}

QCoro::Task<QString> OrgsUseCases::deleteBankAccount(QString inn, QString settlementAccount)
{
    return _repository->deleteBankAccount(inn, settlementAccount);
}

QCoro::Task<QStringList> OrgsUseCases::getPhones(QString inn) { return _repository->getPhones(inn); }
QCoro::Task<QString> OrgsUseCases::createPhone(QString inn, QString phone) { return _repository->createPhone(inn, phone); }

QCoro::Task<QString> OrgsUseCases::updatePhone(QString inn, QString newPhone, QString oldPhone)
{
    // New before old must be kept: reversing the two would compile and ask for the opposite
    // change.
    return _repository->updatePhone(inn, newPhone, oldPhone);
}

QCoro::Task<QString> OrgsUseCases::deletePhone(QString inn, QString phone) { return _repository->deletePhone(inn, phone); }
QCoro::Task<QStringList> OrgsUseCases::getEmails(QString inn) { return _repository->getEmails(inn); }
// The argument order has to match the repository's by hand, since the compiler cannot tell an
// address from an INN when both are QString.
QCoro::Task<QString> OrgsUseCases::createEmail(QString email, QString inn) { return _repository->createEmail(email, inn); }

QCoro::Task<QString> OrgsUseCases::updateEmail(QString inn, QString newEmail, QString oldEmail)
{
    // The INN leads again here, unlike in the create and delete calls for addresses.
    return _repository->updateEmail(inn, newEmail, oldEmail);
}

QCoro::Task<QString> OrgsUseCases::deleteEmail(QString email, QString inn) { return _repository->deleteEmail(email, inn); }
