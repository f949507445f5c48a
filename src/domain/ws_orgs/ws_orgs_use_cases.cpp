/*
 * Passes organisation requests to the repository and hands its tasks back untouched. The methods
 * are ordinary functions, not coroutines: they return the repository's task without awaiting it,
 * so their own parameters are gone once they return. That works because the repository takes its
 * arguments by value. The same INN, KPP or account number that a caller gives is what reaches the
 * repository, with no checking or trimming on the way.
 */
#include "domain/ws_orgs/ws_orgs_use_cases.h"

// Plain forwards, except the fixed page size of the list and the edit,
// which sends back the alias, mark and notes the organisation holds.

WsOrgsUseCases::WsOrgsUseCases(std::shared_ptr<WsOrgsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedWsOrgs> WsOrgsUseCases::listWsOrgs(int page, std::optional<QString> search)
{
    // The sort arguments are left to the interface's defaults, so this list is requested without a
    // sort choice.
    return _repository->listWsOrgs(20, page, search);
}

// No co_await is needed, as the task itself is returned; code that must run after the answer would
// require turning the method into a coroutine.
QCoro::Task<WsOrg> WsOrgsUseCases::getWsOrg(QString inn) { return _repository->getWsOrg(inn); }
QCoro::Task<WsOrg> WsOrgsUseCases::copyGlobalOrg(QString inn) { return _repository->copyGlobalOrg(inn); }

// Takes the whole held organisation so that the caller cannot forget the values that are not being
// edited. For example, with held.notes set to "call first" and a new fullName, the repository gets
// both the new name and "call first".
QCoro::Task<QString> WsOrgsUseCases::updateWsOrg(WsOrg held, std::optional<QString> actualAddress,
                                                 std::optional<QString> addressFull, QString fullName,
                                                 std::optional<QString> managementFullName,
                                                 std::optional<QString> managementPost,
                                                 std::optional<QString> managementShortName,
                                                 std::optional<QString> shortName)
{
    // The arguments follow the repository's order, in which optional strings stand side by side
    // and a swap would compile. held.isOwn is a plain bool, so it arrives as a present value,
    // false included, and never as absent. The alias, mark and notes are those of the copy passed
    // in, so an outdated copy sends outdated values.
    return _repository->updateWsOrg(actualAddress, addressFull, held.alias, fullName, held.inn, held.isOwn,
                                    managementFullName, managementPost, managementShortName, held.notes, shortName);
}

QCoro::Task<QString> WsOrgsUseCases::deleteWsOrg(QString inn) { return _repository->deleteWsOrg(inn); }

QCoro::Task<DeleteWsOrgBatchResult> WsOrgsUseCases::deleteWsOrgBatch(QStringList inns)
{
    // Partial failures come back inside the result, as its error texts; nothing here turns them
    // into an exception.
    return _repository->deleteWsOrgBatch(inns);
}

QCoro::Task<PaginatedWsBranches> WsOrgsUseCases::listWsBranches(QString inn, std::optional<int> limit,
                                                                std::optional<int> page, std::optional<QString> search)
{
    // Absent limit and page are forwarded as absent; the fixed size of 20 applies to organisations
    // only.
    return _repository->listWsBranches(inn, limit, page, search);
}

QCoro::Task<QString> WsOrgsUseCases::createWsBranch(QString addressFull, QString inn, QString kpp)
{
    return _repository->createWsBranch(addressFull, inn, kpp);
}

QCoro::Task<QString> WsOrgsUseCases::updateWsBranch(QString addressFull, QString inn, QString kpp)
{
    // Forwards the same three values as createWsBranch, so only the repository method called tells
    // a change from a creation.
    return _repository->updateWsBranch(addressFull, inn, kpp);
}

QCoro::Task<QString> WsOrgsUseCases::deleteWsBranch(QString inn, QString kpp)
{
    return _repository->deleteWsBranch(inn, kpp);
}

QCoro::Task<PaginatedWsBankAccounts> WsOrgsUseCases::listWsBankAccounts(QString inn, std::optional<int> limit,
                                                                        std::optional<int> page,
                                                                        std::optional<QString> search)
{
    return _repository->listWsBankAccounts(inn, limit, page, search);
}

QCoro::Task<QString> WsOrgsUseCases::createWsBankAccount(QString bankName, QString bik, QString correspondentAccount,
                                                         QString inn, QString kpp, QString settlementAccount)
{
    // Six strings in a row: keep this order identical to the interface, since the compiler cannot
    // tell a bank code from a KPP.
    return _repository->createWsBankAccount(bankName, bik, correspondentAccount, inn, kpp, settlementAccount);
}

QCoro::Task<QString> WsOrgsUseCases::updateWsBankAccount(QString bankName, QString bik, QString correspondentAccount,
                                                         QString inn, QString kpp, QString settlementAccount)
{
    return _repository->updateWsBankAccount(bankName, bik, correspondentAccount, inn, kpp, settlementAccount);
}

QCoro::Task<QString> WsOrgsUseCases::deleteWsBankAccount(QString inn, QString settlementAccount)
{
    return _repository->deleteWsBankAccount(inn, settlementAccount);
}

QCoro::Task<QStringList> WsOrgsUseCases::getWsPhones(QString inn) { return _repository->getWsPhones(inn); }

QCoro::Task<QString> WsOrgsUseCases::createWsPhone(QString inn, QString phone)
{
    return _repository->createWsPhone(inn, phone);
}

QCoro::Task<QString> WsOrgsUseCases::updateWsPhone(QString inn, QString newPhone, QString oldPhone)
{
    // The new value goes before the old one, as in updateWsEmail.
    return _repository->updateWsPhone(inn, newPhone, oldPhone);
}

QCoro::Task<QString> WsOrgsUseCases::deleteWsPhone(QString inn, QString phone)
{
    return _repository->deleteWsPhone(inn, phone);
}

QCoro::Task<QStringList> WsOrgsUseCases::getWsEmails(QString inn) { return _repository->getWsEmails(inn); }

QCoro::Task<QString> WsOrgsUseCases::createWsEmail(QString email, QString inn)
{
    return _repository->createWsEmail(email, inn);
}

QCoro::Task<QString> WsOrgsUseCases::updateWsEmail(QString inn, QString newEmail, QString oldEmail)
{
    return _repository->updateWsEmail(inn, newEmail, oldEmail);
}

QCoro::Task<QString> WsOrgsUseCases::deleteWsEmail(QString email, QString inn)
{
    // The e-mail comes first and the INN second, the reverse of deleteWsPhone.
    return _repository->deleteWsEmail(email, inn);
}
