/*
 * Runs the organisation list over the workspace's own records by overriding the calls of the
 * general organisation list. The service speaks in WsOrg and the list in Org, so replies are
 * converted on the way in, while the WsOrg originals are kept in _held by INN. A save needs such
 * an original: saveCall() sends it back with the edited requisites and then rereads the record.
 * Reads of one record go through readAgain(), which renews _held and turns a failure into an empty
 * result; bank accounts and branches are passed straight to the service after a rights check on
 * changes.
 */
#include "screens/ws_directory/ws_org_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/errors/api_exception.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_org_to_org.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/ws_directory/ws_write_rights.h"

#include <QPointer>

namespace {

// The gRPC status of a record the service does not have.
constexpr int kNotFound = 5;

// A page of the workspace's records in the directory's form.
template <typename Page, typename Reply, typename Convert>
Page directoryPage(const Reply& reply, Convert convert)
{
    Page out;
    out.page = reply.page;
    out.total = reply.total;
    out.totalPages = reply.totalPages;
    for (const auto& item : reply.items) {
        out.items << convert(item);
    }
    return out;
}

QList<Org> toOrgs(const QList<WsOrg>& items)
{
    QList<Org> out;
    out.reserve(items.size());
    for (const WsOrg& w : items) {
        out << WsOrgToOrg::toOrg(w);
    }
    return out;
}

} // namespace

WsOrgListController::WsOrgListController(std::shared_ptr<WsOrgsUseCases> wsUseCases,
                                         std::shared_ptr<OrgsUseCases> globalUseCases, QObject* parent)
    : OrgListController(std::move(globalUseCases), parent), _wsOrgsUseCases(std::move(wsUseCases))
{
    setWorkspaceList();
    // Select-all takes only what is loaded, which is what the search shows.
    setSelectAllSource(nullptr, QString());
    setRights(WsWriteRights::rights());
    setOgrnRequired(false);
}

void WsOrgListController::onInit()
{
    if (!_wsOrgsUseCases) {
        _wsOrgsUseCases = getIt().getShared<WsOrgsUseCases>();
    }
    OrgListController::onInit();
}

// Finds the service on first use, so a call made before onInit() works too.
WsOrgsUseCases& WsOrgListController::ws()
{
    if (!_wsOrgsUseCases) {
        _wsOrgsUseCases = getIt().getShared<WsOrgsUseCases>();
    }
    return *_wsOrgsUseCases;
}

QList<WsOrg> WsOrgListController::wsOrgs() const
{
    QList<WsOrg> out;
    // Goes by the rows, as _held may also contain records from earlier pages or searches. A row
    // without a held record is left out, so three rows with two held give two results, and
    // positions need not match those in orgs().
    for (const Org& o : orgs()) {
        if (const auto it = _held.find(o.inn); it != _held.end()) {
            out << it.value();
        }
    }
    return out;
}

QCoro::Task<ListFetch<Org>> WsOrgListController::fetchOrgsPage(int page, QString search)
{
    QPointer<WsOrgListController> self(this);
    auto call = ws().listWsOrgs(page, searchArg(search));
    const PaginatedWsOrgs reply = co_await std::move(call);
    // The originals are stored before the rows are returned, so wsOrgs() and saveCall() can find
    // them once the list shows the page. If the controller is gone, the reply is still converted,
    // which needs no member.
    if (self) {
        for (const WsOrg& w : reply.items) {
            _held.insert(w.inn, w);
        }
    }
    co_return ListFetch<Org>{toOrgs(reply.items), reply.page, reply.total, reply.totalPages};
}

QCoro::Task<void> WsOrgListController::createCall(QString inn)
{
    co_await ws().copyGlobalOrg(std::move(inn));
}

QCoro::Task<std::optional<Org>> WsOrgListController::saveCall(Org org)
{
    QPointer<WsOrgListController> self(this);
    // The service takes the held copy back with the card's requisites.
    WsOrg held = _held.value(org.inn);
    held.inn = org.inn;
    // Turns a missing value into an empty string, so these fields are passed as present: an
    // organisation without a short name sends "" and not an absent value.
    auto text = [](const std::optional<QString>& v) { return std::optional<QString>(v.value_or(QString())); };
    auto call = ws().updateWsOrg(held, text(org.actualAddress), text(org.addressFull), org.fullName,
                                 text(org.managementFullName), text(org.managementPost), text(org.managementShortName),
                                 text(org.shortName));
    co_await std::move(call);
    if (!self) {
        co_return std::nullopt;
    }
    // A failed update throws before this point. A failed reread does not: the result is then empty
    // although the save went through.
    auto reread = readAgain(org.inn);
    co_return co_await std::move(reread);
}

QCoro::Task<std::optional<Org>> WsOrgListController::readAgain(QString inn)
{
    QPointer<WsOrgListController> self(this);
    // An empty result means that the read failed or the controller is gone; callers cannot tell
    // which, and the held record stays as it was.
    try {
        auto call = ws().getWsOrg(inn);
        const WsOrg fresh = co_await std::move(call);
        if (self) {
            _held.insert(inn, fresh);
            co_return WsOrgToOrg::toOrg(fresh);
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Org>> WsOrgListController::readOrg(QString inn)
{
    auto reread = readAgain(std::move(inn));
    co_return co_await std::move(reread);
}

// Unlike readOrg(), this also puts the fresh record into the list. If the read fails, the row
// already in the list is returned instead, so a caller gets nothing only when there is no such row
// or the controller is gone.
QCoro::Task<std::optional<Org>> WsOrgListController::fetchOrgByInn(QString inn)
{
    QPointer<WsOrgListController> self(this);
    auto reread = readAgain(inn);
    const std::optional<Org> row = co_await std::move(reread);
    if (!self) {
        co_return std::nullopt;
    }
    if (!row) {
        co_return findOrg(inn);
    }
    replaceRow(inn, *row);
    co_return row;
}

QCoro::Task<std::optional<Org>> WsOrgListController::fetchOrgData(QString inn)
{
    co_return co_await fetchOrgByInn(inn.trimmed());
}

AppMessageScope WsOrgListController::outcomeScope() const
{
    return SessionScope::workspaceMessages();
}

QCoro::Task<void> WsOrgListController::deleteCall(QString inn)
{
    co_await ws().deleteWsOrg(std::move(inn));
}

QCoro::Task<ListBulkResult> WsOrgListController::deleteOrgsBatch(QStringList inns)
{
    // A single record has its own call, whose error is thrown to the caller. In a batch, errors
    // come back inside the result; an empty list takes the batch path too.
    if (inns.size() == 1) {
        try {
            auto call = ws().deleteWsOrg(inns.first());
            co_await std::move(call);
        } catch (const ApiException& e) {
            // An organisation the service no longer has was deleted already.
            if (e.grpcCode != kNotFound && e.httpStatus != 404) {
                throw;
            }
        }
        co_return ListBulkResult{1, {}};
    }
    auto call = ws().deleteWsOrgBatch(inns);
    const DeleteWsOrgBatchResult result = co_await std::move(call);
    co_return listDeleteResult(result.deleted, result.errors, inns);
}

WsOrgListController::BulkReport WsOrgListController::deletedReport() const
{
    // Captures nothing, so the report can run after the controller is gone. In a partial success
    // both messages appear: with three sent, two deleted and one refused, the error text comes
    // first and then the count "(2)".
    return [](const ListBulkResult& result) {
        if (!result.errors.isEmpty()) {
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QStringLiteral(", ")));
        }
        // The service's count, not the number sent.
        showInfo(TR_KEY("admin_org_deleted"), QStringLiteral(" (") + QString::number(result.count) + QLatin1Char(')'));
    };
}

QCoro::Task<bool> WsOrgListController::refreshOrg(Org org)
{
    Q_UNUSED(org)
    co_return false;
}

QCoro::Task<QStringList> WsOrgListController::getEmails(QString inn)
{
    auto call = ws().getWsEmails(inn);
    co_return co_await std::move(call);
}

QCoro::Task<QStringList> WsOrgListController::getPhones(QString inn)
{
    auto call = ws().getWsPhones(inn);
    co_return co_await std::move(call);
}

QCoro::Task<void> WsOrgListController::contactCall(ContactKind kind, ContactChange change, QString inn,
                                                   QString oldValue, QString newValue)
{
    const bool email = kind == ContactKind::email;
    // The argument order differs between the calls: creating and deleting an e-mail take the
    // address first, the phone calls take the INN first, and both updates take the new value
    // before the old one. All are strings, so the compiler would not notice a swap.
    QCoro::Task<QString> call = change == ContactChange::create
                                    ? (email ? ws().createWsEmail(newValue, inn) : ws().createWsPhone(inn, newValue))
                                : change == ContactChange::update
                                    ? (email ? ws().updateWsEmail(inn, newValue, oldValue)
                                             : ws().updateWsPhone(inn, newValue, oldValue))
                                    : (email ? ws().deleteWsEmail(oldValue, inn) : ws().deleteWsPhone(inn, oldValue));
    co_await std::move(call);
}

QCoro::Task<void> WsOrgListController::contactChanged(ContactKind, ContactChange, QString inn, QString, QString)
{
    // Rereads the whole record, so the row in the list and the held copy both pick up the changed
    // contact.
    co_await fetchOrgByInn(std::move(inn));
}

QCoro::Task<PaginatedBankAccounts> WsOrgListController::listBankAccounts(QString inn, int page, int limit,
                                                                         std::optional<QString> search)
{
    // The service takes the limit before the page, the reverse of this method: page 2 with limit
    // 20 is passed as 20, 2. Both are ints, so a swap would compile.
    auto call = ws().listWsBankAccounts(inn, limit, page, search);
    const PaginatedWsBankAccounts reply = co_await std::move(call);
    co_return directoryPage<PaginatedBankAccounts>(reply, &WsOrgToOrg::toOrgBankAccount);
}

QCoro::Task<QString> WsOrgListController::createBankAccount(QString inn, OrgBankAccount account)
{
    // Creating and updating differ only in the service method, passed as a member pointer, so both
    // methods must keep the same signature.
    return saveBankAccount(&WsOrgsUseCases::createWsBankAccount, std::move(inn), std::move(account));
}

QCoro::Task<QString> WsOrgListController::updateBankAccount(QString inn, OrgBankAccount account)
{
    return saveBankAccount(&WsOrgsUseCases::updateWsBankAccount, std::move(inn), std::move(account));
}

QCoro::Task<QString> WsOrgListController::saveBankAccount(AccountCall call, QString inn, OrgBankAccount a)
{
    // Checked before the request is created: if this throws, nothing is sent, and the exception
    // reaches whoever awaits the task.
    rights().require(ListRights::Action::edit);
    // Six strings in the service's order, with the INN fourth, between the correspondent account
    // and the KPP. Fields that are not set go as empty strings.
    auto saving = (ws().*call)(a.bankName.value_or(QString()), a.bik.value_or(QString()),
                               a.correspondentAccount.value_or(QString()), inn, a.kpp.value_or(QString()),
                               a.settlementAccount.value_or(QString()));
    co_return co_await std::move(saving);
}

QCoro::Task<QString> WsOrgListController::deleteBankAccount(QString inn, QString settlementAccount)
{
    // Deleting an account asks for the same edit right as saving one, not for a right to delete
    // organisations.
    rights().require(ListRights::Action::edit);
    auto call = ws().deleteWsBankAccount(inn, settlementAccount);
    co_return co_await std::move(call);
}

QCoro::Task<PaginatedBranches> WsOrgListController::listBranches(QString inn, int page, int limit,
                                                                 std::optional<QString> search)
{
    // Limit before page here too, as for the bank accounts.
    auto call = ws().listWsBranches(inn, limit, page, search);
    const PaginatedWsBranches reply = co_await std::move(call);
    co_return directoryPage<PaginatedBranches>(reply, &WsOrgToOrg::toOrgBranch);
}

QCoro::Task<QString> WsOrgListController::createBranch(QString inn, OrgBranch branch)
{
    return saveBranch(&WsOrgsUseCases::createWsBranch, std::move(inn), std::move(branch));
}

QCoro::Task<QString> WsOrgListController::updateBranch(QString inn, OrgBranch branch)
{
    return saveBranch(&WsOrgsUseCases::updateWsBranch, std::move(inn), std::move(branch));
}

// Serves both creating and updating, like saveBankAccount(). The service gets only the address,
// the INN and the KPP; other fields of the branch are not sent.
QCoro::Task<QString> WsOrgListController::saveBranch(BranchCall call, QString inn, OrgBranch b)
{
    rights().require(ListRights::Action::edit);
    auto saving = (ws().*call)(b.addressFull.value_or(QString()), inn, b.kpp.value_or(QString()));
    co_return co_await std::move(saving);
}

QCoro::Task<QString> WsOrgListController::deleteBranch(QString inn, QString kpp)
{
    rights().require(ListRights::Action::edit);
    // The branch is named by its organisation's INN together with its own KPP.
    auto call = ws().deleteWsBranch(inn, kpp);
    co_return co_await std::move(call);
}

#include "moc_ws_org_list_controller.cpp"
