#include "screens/ws_directory/ws_org_list_controller.h"

#include "app/service_locator.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_org_to_org.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/ws_directory/ws_write_rights.h"

#include <QPointer>

namespace {

void showInfo(const QString& key, const QString& suffix = {})
{
    AppTooltipNotifier::instance().showResolved(
        ResolvedAppMessage{AppMessageStatus::info, LocalizationExtension::key(key) + suffix, key});
}

void showErrorKey(const QString& key)
{
    AppTooltipNotifier::instance().showErrorText(LocalizationExtension::key(key));
}

void showFailure(const QString& fallbackKey)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), fallbackKey);
}

std::optional<QString> searchArg(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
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
    // Select-all takes only what is loaded, which is what the search shows.
    setSelectAllSource(nullptr, QString());
    setRights(WsWriteRights::rights());
}

void WsOrgListController::onInit()
{
    if (!_wsOrgsUseCases) {
        _wsOrgsUseCases = getIt().getShared<WsOrgsUseCases>();
    }
    OrgListController::onInit();
}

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
    if (self) {
        for (const WsOrg& w : reply.items) {
            _held.insert(w.inn, w);
        }
    }
    co_return ListFetch<Org>{toOrgs(reply.items), reply.page, reply.total, reply.totalPages};
}

QCoro::Task<bool> WsOrgListController::createOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    if (inn.isEmpty()) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::create)) {
        co_return false;
    }
    QPointer<WsOrgListController> self(this);
    beginOrgBusy(createBusyId);
    bool ok = false;
    try {
        auto call = ws().copyGlobalOrg(inn);
        co_await std::move(call);
        if (!self) {
            co_return true;
        }
        reloadRequested = true;
        showInfo(TR_KEY("admin_org_created"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.create_org.failed"));
    }
    endOrgBusy(createBusyId);
    co_return ok;
}

QCoro::Task<bool> WsOrgListController::updateOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    const QString fullName = org.fullName.trimmed();
    if (inn.isEmpty() || fullName.isEmpty()) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<WsOrgListController> self(this);
    const QString busyId = org.inn;
    beginOrgBusy(busyId);
    bool ok = false;
    try {
        // The service takes the held copy back with the card's requisites.
        WsOrg held = _held.value(inn);
        held.inn = inn;
        auto text = [](const std::optional<QString>& v) { return std::optional<QString>(v.value_or(QString())); };
        auto call = ws().updateWsOrg(held, text(org.actualAddress), text(org.addressFull), fullName,
                                     text(org.managementFullName), text(org.managementPost),
                                     text(org.managementShortName), text(org.shortName));
        co_await std::move(call);
        if (!self) {
            co_return true;
        }
        auto reread = fetchOrgByInn(inn);
        co_await std::move(reread);
        if (!self) {
            co_return true;
        }
        showInfo(TR_KEY("admin_org_updated"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.update_org.failed"));
    }
    endOrgBusy(busyId);
    co_return ok;
}

QCoro::Task<std::optional<Org>> WsOrgListController::fetchOrgByInn(QString inn)
{
    QPointer<WsOrgListController> self(this);
    try {
        auto call = ws().getWsOrg(inn);
        const WsOrg fresh = co_await std::move(call);
        if (!self) {
            co_return std::nullopt;
        }
        const Org row = WsOrgToOrg::toOrg(fresh);
        _held.insert(inn, fresh);
        replaceRow(inn, row);
        co_return row;
    } catch (...) {
    }
    if (!self) {
        co_return std::nullopt;
    }
    co_return findOrg(inn);
}

QCoro::Task<std::optional<Org>> WsOrgListController::fetchOrgData(QString inn)
{
    co_return co_await fetchOrgByInn(inn.trimmed());
}

QCoro::Task<bool> WsOrgListController::deleteOrg(Org org)
{
    if (!rights().check(ListRights::Action::remove)) {
        co_return false;
    }
    QPointer<WsOrgListController> self(this);
    const QString inn = org.inn;
    beginOrgBusy(inn);
    bool ok = false;
    try {
        auto call = ws().deleteWsOrg(inn);
        co_await std::move(call);
        if (!self) {
            co_return true;
        }
        _held.remove(inn);
        removeRow(inn);
        showInfo(TR_KEY("admin_org_deleted"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.delete_org.failed"));
    }
    endOrgBusy(inn);
    co_return ok;
}

QCoro::Task<ListBulkResult> WsOrgListController::deleteOrgsBatch(QStringList inns)
{
    if (inns.size() == 1) {
        auto call = ws().deleteWsOrg(inns.first());
        co_await std::move(call);
        co_return ListBulkResult{1, {}};
    }
    auto call = ws().deleteWsOrgBatch(inns);
    const DeleteWsOrgBatchResult result = co_await std::move(call);
    co_return ListBulkResult{result.deleted, result.errors};
}

void WsOrgListController::reportDeleted(const ListBulkResult& result)
{
    if (!result.errors.isEmpty()) {
        AppTooltipNotifier::instance().showErrorText(result.errors.join(QStringLiteral(", ")));
    }
    // The service's count, not the number sent.
    showInfo(TR_KEY("admin_org_deleted"), QStringLiteral(" (") + QString::number(result.count) + QLatin1Char(')'));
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

QCoro::Task<bool> WsOrgListController::createEmail(QString inn, QString email)
{
    co_return co_await changeContact(Contact::email, Change::create, inn, QString(), email);
}

QCoro::Task<bool> WsOrgListController::updateEmail(QString inn, QString oldEmail, QString newEmail)
{
    co_return co_await changeContact(Contact::email, Change::update, inn, oldEmail, newEmail);
}

QCoro::Task<bool> WsOrgListController::deleteEmail(QString inn, QString email)
{
    co_return co_await changeContact(Contact::email, Change::remove, inn, email, QString());
}

QCoro::Task<bool> WsOrgListController::createPhone(QString inn, QString phone)
{
    co_return co_await changeContact(Contact::phone, Change::create, inn, QString(), phone);
}

QCoro::Task<bool> WsOrgListController::updatePhone(QString inn, QString oldPhone, QString newPhone)
{
    co_return co_await changeContact(Contact::phone, Change::update, inn, oldPhone, newPhone);
}

QCoro::Task<bool> WsOrgListController::deletePhone(QString inn, QString phone)
{
    co_return co_await changeContact(Contact::phone, Change::remove, inn, phone, QString());
}

QCoro::Task<bool> WsOrgListController::changeContact(Contact kind, Change change, QString inn, QString oldValue,
                                                     QString newValue)
{
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<WsOrgListController> self(this);
    beginOrgBusy(inn);
    bool ok = false;
    try {
        const bool email = kind == Contact::email;
        QCoro::Task<QString> call = [&]() -> QCoro::Task<QString> {
            switch (change) {
            case Change::create:
                return email ? ws().createWsEmail(newValue, inn) : ws().createWsPhone(inn, newValue);
            case Change::update:
                return email ? ws().updateWsEmail(inn, newValue, oldValue) : ws().updateWsPhone(inn, newValue, oldValue);
            case Change::remove:
                break;
            }
            return email ? ws().deleteWsEmail(oldValue, inn) : ws().deleteWsPhone(inn, oldValue);
        }();
        co_await std::move(call);
        if (!self) {
            co_return true;
        }
        auto reread = fetchOrgByInn(inn);
        co_await std::move(reread);
        if (!self) {
            co_return true;
        }
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.update_org.failed"));
    }
    endOrgBusy(inn);
    co_return ok;
}

QCoro::Task<PaginatedBankAccounts> WsOrgListController::listBankAccounts(QString inn, int page, int limit,
                                                                         std::optional<QString> search)
{
    auto call = ws().listWsBankAccounts(inn, limit, page, search);
    const PaginatedWsBankAccounts reply = co_await std::move(call);
    PaginatedBankAccounts out;
    out.page = reply.page;
    out.total = reply.total;
    out.totalPages = reply.totalPages;
    for (const WsOrgBankAccount& a : reply.items) {
        out.items << WsOrgToOrg::toOrgBankAccount(a);
    }
    co_return out;
}

QCoro::Task<QString> WsOrgListController::createBankAccount(QString inn, OrgBankAccount a)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().createWsBankAccount(a.bankName.value_or(QString()), a.bik.value_or(QString()),
                                         a.correspondentAccount.value_or(QString()), inn, a.kpp.value_or(QString()),
                                         a.settlementAccount.value_or(QString()));
    co_return co_await std::move(call);
}

QCoro::Task<QString> WsOrgListController::updateBankAccount(QString inn, OrgBankAccount a)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().updateWsBankAccount(a.bankName.value_or(QString()), a.bik.value_or(QString()),
                                         a.correspondentAccount.value_or(QString()), inn, a.kpp.value_or(QString()),
                                         a.settlementAccount.value_or(QString()));
    co_return co_await std::move(call);
}

QCoro::Task<QString> WsOrgListController::deleteBankAccount(QString inn, QString settlementAccount)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().deleteWsBankAccount(inn, settlementAccount);
    co_return co_await std::move(call);
}

QCoro::Task<PaginatedBranches> WsOrgListController::listBranches(QString inn, int page, int limit,
                                                                 std::optional<QString> search)
{
    auto call = ws().listWsBranches(inn, limit, page, search);
    const PaginatedWsBranches reply = co_await std::move(call);
    PaginatedBranches out;
    out.page = reply.page;
    out.total = reply.total;
    out.totalPages = reply.totalPages;
    for (const WsOrgBranch& b : reply.items) {
        out.items << WsOrgToOrg::toOrgBranch(b);
    }
    co_return out;
}

QCoro::Task<QString> WsOrgListController::createBranch(QString inn, OrgBranch b)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().createWsBranch(b.addressFull.value_or(QString()), inn, b.kpp.value_or(QString()));
    co_return co_await std::move(call);
}

QCoro::Task<QString> WsOrgListController::updateBranch(QString inn, OrgBranch b)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().updateWsBranch(b.addressFull.value_or(QString()), inn, b.kpp.value_or(QString()));
    co_return co_await std::move(call);
}

QCoro::Task<QString> WsOrgListController::deleteBranch(QString inn, QString kpp)
{
    // The records dialogs show the refusal as the call's failure.
    rights().require(ListRights::Action::edit);
    auto call = ws().deleteWsBranch(inn, kpp);
    co_return co_await std::move(call);
}
