/*
 * Runs the actions of an organisation list against the orgs use cases and keeps the loaded rows in
 * step. A change to one organisation checks its input or rights where needed, then goes through
 * runRowCall with a busy id, the call, a row update, a success message and a fallback error key;
 * bulk actions go through runBulk in the same way. The service calls sit in virtual methods, so a
 * derived list can replace them and keep the flow. Coroutines that touch the controller after a
 * wait hold a QPointer to it, as it may be destroyed meanwhile.
 */
#include "screens/shared/directory/org_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/errors/app_error_codes.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"

#include <QPointer>

namespace {

void showErrorKey(const QString& key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

// Must be called inside a catch block, since std::current_exception() is null outside one.
void showFailure(const QString& fallbackKey)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), fallbackKey);
}

} // namespace

// The text is passed as a function that looks the key up when called, with the suffix, such as "
// (3)", added untranslated. The closure copies both strings, so it doesn't depend on the caller's
// references.
void OrgListController::showInfo(const QString& key, const QString& suffix)
{
    AppTooltipNotifier::instance().showMade(
        AppMessageStatus::info, [key, suffix]() -> QString { return LocalizationExtension::key(key) + suffix; }, key);
}

// The text is not trimmed here, so one made of spaces still goes to the service as a search.
std::optional<QString> OrgListController::searchArg(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

OrgListController::OrgListController(std::shared_ptr<OrgsUseCases> useCases, QObject* parent)
    : MyController(parent)
    , ListState(this, {tableId, toolbarId, dialogsId}, kPageSize, [](const Org& o) { return o.inn; })
    , _orgsUseCases(std::move(useCases))
{
    // fetchOrgsPage is virtual and is called only when a page is wanted, after construction, so a
    // derived class's version is used. The unnamed second argument is not passed on: listOrgs gets
    // only the page and the search.
    setPageFetch([this](int page, int, QString search) { return fetchOrgsPage(page, std::move(search)); },
                 ERR_KEY("root.orgs_list.failed"));
    // The constructor's parameter useCases hides the method of that name, so this-> is needed to
    // reach the method.
    setSelectAllThroughService([this] { return this->useCases().listINNs(); }, kPageSize, ERR_KEY("root.orgs_list.failed"));
}

OrgListController::~OrgListController() = default;

void OrgListController::onInit()
{
    if (!_orgsUseCases) {
        _orgsUseCases = getIt().getShared<OrgsUseCases>();
    }
    MyController::onInit();
}

// Also fetches the use cases itself, so a call made before onInit works too.
OrgsUseCases& OrgListController::useCases()
{
    if (!_orgsUseCases) {
        _orgsUseCases = getIt().getShared<OrgsUseCases>();
    }
    return *_orgsUseCases;
}

QCoro::Task<ListFetch<Org>> OrgListController::fetchOrgsPage(int page, QString search)
{
    auto call = useCases().listOrgs(page, searchArg(search));
    const PaginatedOrgs reply = co_await std::move(call);
    co_return listFetchOf(reply);
}

// Only the INN reaches the service; the other fields of org are not sent. There is no row to mark
// busy yet, so the fixed createBusyId stands in for a row key, and since the call gives back no
// organisation, the list is reloaded instead of a row being added.
QCoro::Task<bool> OrgListController::createOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    if (inn.isEmpty()) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::create)) {
        co_return false;
    }
    auto run = runRowCall(
        createBusyId, [this, inn] { return createCall(inn); }, [this] { requestReload(); },
        [] { showInfo(TR_KEY("admin_org_created")); }, ERR_KEY("root.create_org.failed"));
    co_return co_await std::move(run);
}

QCoro::Task<void> OrgListController::createCall(QString inn)
{
    co_await useCases().fetchCreate(std::move(inn));
}

// Input is checked before rights, and either refusal answers false without calling the service.
// The OGRN may be blank only when setOgrnRequired(false) was called.
QCoro::Task<bool> OrgListController::updateOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    const QString ogrn = org.ogrn.trimmed();
    const QString fullName = org.fullName.trimmed();
    if (inn.isEmpty() || fullName.isEmpty() || (_ogrnRequired && ogrn.isEmpty())) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    // The busy mark and the row lookup use the INN exactly as passed in, because rows are keyed by
    // their stored INN. The trimmed INN goes only into the saved copy.
    const QString key = org.inn;
    Org::Changes changes;
    changes.fullName = fullName;
    changes.inn = inn;
    changes.ogrn = ogrn;
    const Org saved = org.copyWith(changes);
    // The row the save answers, kept past the call for the rows' update.
    auto shown = std::make_shared<std::optional<Org>>();
    auto run = runRowCall(
        key,
        [this, saved, shown] {
            // A captureless lambda coroutine given its data as parameters: parameters are copied
            // or moved into the coroutine's frame, while captures live in the closure and would
            // dangle if that were destroyed before the wait ended.
            return [](QCoro::Task<std::optional<Org>> call,
                      std::shared_ptr<std::optional<Org>> shown) -> QCoro::Task<void> {
                *shown = co_await std::move(call);
            }(saveCall(saved), shown);
        },
        [this, key, shown] {
            if (*shown) {
                replaceRow(key, **shown);
            }
        },
        [] { showInfo(TR_KEY("admin_org_updated")); }, ERR_KEY("root.update_org.failed"));
    co_return co_await std::move(run);
}

// The row to show is the organisation as sent, since nothing is read back from the service.
QCoro::Task<std::optional<Org>> OrgListController::saveCall(Org org)
{
    co_await useCases().updateOrg(org);
    co_return org;
}

QCoro::Task<bool> OrgListController::deleteOrg(Org org)
{
    if (!rights().check(ListRights::Action::remove)) {
        co_return false;
    }
    // One string serves as busy id, service argument and row key, so it stays untrimmed to match
    // the loaded row.
    const QString inn = org.inn;
    auto run = runRowCall(
        inn, [this, inn] { return deleteCall(inn); },
        [this, inn] { removeRow(inn); }, // also from the selection
        [] { showInfo(TR_KEY("admin_org_deleted")); }, ERR_KEY("root.delete_org.failed"));
    co_return co_await std::move(run);
}

QCoro::Task<void> OrgListController::deleteCall(QString inn)
{
    co_await useCases().deleteOrg(std::move(inn));
}

QCoro::Task<void> OrgListController::deleteSelectedOrgs()
{
    // The selection is tested first, so with nothing to delete the rights check isn't run at all.
    if (bulkIds().isEmpty() || !rights().check(ListRights::Action::bulk)) {
        co_return;
    }
    co_await runBulk([this](QStringList inns) { return deleteOrgsBatch(std::move(inns)); },
                     deletedReport(), ERR_KEY("root.delete_org.failed"), reloadAfterBulk());
}

QCoro::Task<ListBulkResult> OrgListController::deleteOrgsBatch(QStringList inns)
{
    // The list is copied into the call, not moved, because listDeleteResult needs the requested
    // INNs afterwards.
    auto call = useCases().deleteOrgBatch(inns);
    const DeleteOrgBatchResult result = co_await std::move(call);
    co_return listDeleteResult(result.deleted, result.errors, inns);
}

OrgListController::BulkReport OrgListController::deletedReport() const
{
    return &reportOrgsDeleted;
}

void OrgListController::reportOrgsDeleted(const ListBulkResult& result)
{
    // What the service did, not what was asked; the service's reasons are
    // shown as given below the count, whose words follow a change of
    // language.
    const qint64 count = result.count;
    const QStringList errors = result.errors;
    // Captures copies, not result, as the text may be built again after this function returns.
    // With a count of 3 and one error, it is the translated words, " (3)", and the error on the
    // next line.
    const auto text = [count, errors]() -> QString {
        QString done = LocalizationExtension::key(TR_KEY("admin_org_deleted")) + QStringLiteral(" (%1)").arg(count);
        if (!errors.isEmpty()) {
            done += QLatin1Char('\n') + errors.join(QLatin1Char('\n'));
        }
        return done;
    };
    // A single error is enough for the error status, even when other organisations were deleted.
    AppTooltipNotifier::instance().showMade(errors.isEmpty() ? AppMessageStatus::info : AppMessageStatus::error, text,
                                            TR_KEY("admin_org_deleted"));
}

// Not a coroutine itself: it hands back the task of runRowCall. The list is reloaded afterwards
// because this path takes no updated organisation from the call.
QCoro::Task<bool> OrgListController::refreshOrg(Org org)
{
    const QString inn = org.inn;
    return runRowCall(
        inn, [this, inn] { return useCases().fetchUpdate(inn); },
        [this] { requestReload(); }, [] { showInfo(TR_KEY("admin_org_updated")); },
        ERR_KEY("root.update_org.failed"));
}

QCoro::Task<void> OrgListController::refreshSelectedOrgs()
{
    // Awaited by name: GCC 12 destroys a braced temporary written inside a
    // co_await expression twice.
    QCoro::Task<bool> refresh = runBulk(
        [this](QStringList inns) { return refreshBatch(std::move(inns)); },
        [](const ListBulkResult& result) {
            // When there are errors, only they are shown; the count of updated organisations
            // appears only when there are none.
            if (!result.errors.isEmpty()) {
                AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
            } else {
                showInfo(TR_KEY("admin_org_updated"), QStringLiteral(" (%1)").arg(result.count));
            }
        },
        ERR_KEY("root.update_org.failed"), afterBulkChanging([this] { requestReload(); }));
    co_await std::move(refresh);
}

QCoro::Task<ListBulkResult> OrgListController::refreshBatch(QStringList inns)
{
    QPointer<OrgListController> self(this);
    auto first = useCases().fetchUpdateBatch(inns);
    FetchUpdateBatchResult result = co_await std::move(first);
    // Answers true for an empty list, which is why the condition below first asks for at least one
    // error.
    const auto allAuth = [](const QStringList& errors) {
        for (const QString& e : errors) {
            if (!AppErrorCodes::looksLikeRefreshableAuthText(e)) {
                return false;
            }
        }
        return true;
    };
    // The retry needs a batch that failed as a whole: 0 updated and every error about sign-in. If
    // 1 of 10 was updated, or one error is of another kind, the first result stands.
    if (self && !result.errors.isEmpty() && result.updated == 0 && allAuth(result.errors)) {
        // The registry's session ran out: the rows are read again (which
        // renews it) and the batch is tried once more.
        auto reloading = reload();
        co_await std::move(reloading);
        // The controller may be gone after the reload; then the first result is returned.
        // Otherwise the second result replaces it, and there is no third attempt.
        if (self) {
            auto again = useCases().fetchUpdateBatch(inns);
            result = co_await std::move(again);
        }
    }
    co_return ListBulkResult{result.updated, result.errors};
}

// First has the service update the organisation, then reads it. None means a blank INN, a failure
// or a controller destroyed in between, and only a failure shows a message.
QCoro::Task<std::optional<Org>> OrgListController::fetchOrgData(QString inn)
{
    inn = inn.trimmed();
    if (inn.isEmpty()) {
        co_return std::nullopt;
    }
    QPointer<OrgListController> self(this);
    // A change of the directory's entry: its failure is said to its user
    // whatever becomes of the list.
    const AppMessageScope said = outcomeScope();
    try {
        co_await useCases().fetchUpdate(inn);
        // useCases() is a member call, so going on without this check would use a destroyed
        // object.
        if (!self) {
            co_return std::nullopt;
        }
        Org org = co_await useCases().getOrg(inn);
        co_return org;
    } catch (...) {
        // Puts the message under the scope taken before the first wait, so a session change during
        // the calls doesn't redirect it. The guard must be in place before showFailure.
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.fetch_org.failed"));
    }
    co_return std::nullopt;
}

AppMessageScope OrgListController::outcomeScope() const
{
    return SessionScope::signInMessages();
}

// A blank query answers an empty list without calling the service. The search asks for
// organisations with the status "ACTIVE".
QCoro::Task<QList<Org>> OrgListController::searchOrgsForAdd(QString query)
{
    query = query.trimmed();
    if (query.isEmpty()) {
        co_return QList<Org>{};
    }
    QPointer<OrgListController> self(this);
    try {
        const QStringList status{QStringLiteral("ACTIVE")};
        auto request = useCases().searchOrgs(query, status);
        const SearchOrgsResult result = co_await std::move(request);
        QList<Org> found = result.orgs;
        co_return found;
    } catch (...) {
        // Said here; the search dialog says that the search failed.
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
        // Rethrown whether or not the controller still exists, so the caller can tell a failed
        // search from one that found nothing.
        throw;
    }
}

// An absent argument means "keep the row's list", while an empty list that is present clears it.
// Callers must keep the two apart. Nothing happens when the INN has no loaded row.
void OrgListController::patchOrgContacts(const QString& inn, std::optional<QStringList> emails,
                                         std::optional<QStringList> phones)
{
    const std::optional<Org> row = findOrg(inn);
    if (!row) {
        return;
    }
    Org::Changes changes;
    changes.emails = emails ? emails : row->emails;
    changes.phones = phones ? phones : row->phones;
    replaceRow(inn, row->copyWith(changes));
}

// Common path of the six contact methods. The INN is the busy id, so the contact's organisation is
// the row marked during the call.
QCoro::Task<bool> OrgListController::changeContact(ContactKind kind, ContactChange change, QString inn,
                                                   QString oldValue, QString newValue)
{
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    auto run = runRowCall(
        inn,
        [this, kind, change, inn, oldValue, newValue] {
            // As in updateOrg, the data goes in as parameters so that it lives in the coroutine's
            // frame.
            return [](QPointer<OrgListController> self, ContactKind kind, ContactChange change, QString inn,
                      QString oldValue, QString newValue) -> QCoro::Task<void> {
                auto call = self->contactCall(kind, change, inn, oldValue, newValue);
                co_await std::move(call);
                // By now the service has taken the change. If the controller is gone, only the
                // update of the loaded row is skipped.
                if (self) {
                    auto changed = self->contactChanged(kind, change, inn, oldValue, newValue);
                    co_await std::move(changed);
                }
            }(this, kind, change, inn, oldValue, newValue);
        },
        {}, {}, ERR_KEY("root.update_org.failed"));
    // The row update and success message were left empty above: contactChanged already updates the
    // row within the call.
    co_return co_await std::move(run);
}

// The use cases don't share one argument order: createEmail and deleteEmail take the value first,
// createPhone and deletePhone the INN first, and both updates take INN, new value, old value. All
// are strings, so the compiler won't catch a swap. Creating ignores oldValue, and removing ignores
// newValue.
QCoro::Task<void> OrgListController::contactCall(ContactKind kind, ContactChange change, QString inn,
                                                 QString oldValue, QString newValue)
{
    OrgsUseCases& uc = useCases();
    if (kind == ContactKind::email) {
        if (change == ContactChange::create) {
            co_await uc.createEmail(newValue, inn);
        } else if (change == ContactChange::update) {
            co_await uc.updateEmail(inn, newValue, oldValue);
        } else {
            co_await uc.deleteEmail(oldValue, inn);
        }
    } else {
        if (change == ContactChange::create) {
            co_await uc.createPhone(inn, newValue);
        } else if (change == ContactChange::update) {
            co_await uc.updatePhone(inn, newValue, oldValue);
        } else {
            co_await uc.deletePhone(inn, oldValue);
        }
    }
}

// Works on a copy of the row's list, treating an absent one as empty, and writes it back through
// patchOrgContacts, which does nothing if the row isn't loaded.
QCoro::Task<void> OrgListController::contactChanged(ContactKind kind, ContactChange change, QString inn,
                                                    QString oldValue, QString newValue)
{
    const std::optional<Org> row = findOrg(inn);
    QStringList list;
    if (row) {
        list = (kind == ContactKind::email ? row->emails : row->phones).value_or(QStringList{});
    }
    if (change == ContactChange::create) {
        list.append(newValue);
    } else if (change == ContactChange::update) {
        // Replaces the first match in place, so the order holds: changing "a" to "c" in "a", "b"
        // gives "c", "b". An old value that isn't in the list changes nothing.
        const qsizetype i = list.indexOf(oldValue);
        if (i >= 0) {
            list[i] = newValue;
        }
    } else {
        // Removes one match only, so a duplicate of the value stays.
        list.removeOne(oldValue);
    }
    // The other kind is passed as absent and so keeps its list. Removing the last contact passes
    // an empty list that is present, which clears the row's list.
    if (kind == ContactKind::email) {
        patchOrgContacts(inn, list, std::nullopt);
    } else {
        patchOrgContacts(inn, std::nullopt, list);
    }
    // Nothing is awaited here; this statement is what makes the body a coroutine, as the Task
    // return type needs.
    co_return;
}

// A plain read outside runRowCall: it sets no busy mark and shows no message, and an exception
// goes to the caller.
QCoro::Task<QStringList> OrgListController::getEmails(QString inn)
{
    co_return co_await useCases().getEmails(inn);
}

// A new contact has no old value, so an empty string fills that place; deleting does the reverse
// and leaves the new value empty.
QCoro::Task<bool> OrgListController::createEmail(QString inn, QString email)
{
    co_return co_await changeContact(ContactKind::email, ContactChange::create, inn, QString(), email);
}

// Takes the old value before the new one, as changeContact does; contactCall turns them round for
// the service.
QCoro::Task<bool> OrgListController::updateEmail(QString inn, QString oldEmail, QString newEmail)
{
    co_return co_await changeContact(ContactKind::email, ContactChange::update, inn, oldEmail, newEmail);
}

QCoro::Task<bool> OrgListController::deleteEmail(QString inn, QString email)
{
    co_return co_await changeContact(ContactKind::email, ContactChange::remove, inn, email, QString());
}

QCoro::Task<QStringList> OrgListController::getPhones(QString inn)
{
    co_return co_await useCases().getPhones(inn);
}

QCoro::Task<bool> OrgListController::createPhone(QString inn, QString phone)
{
    co_return co_await changeContact(ContactKind::phone, ContactChange::create, inn, QString(), phone);
}

QCoro::Task<bool> OrgListController::updatePhone(QString inn, QString oldPhone, QString newPhone)
{
    co_return co_await changeContact(ContactKind::phone, ContactChange::update, inn, oldPhone, newPhone);
}

QCoro::Task<bool> OrgListController::deletePhone(QString inn, QString phone)
{
    co_return co_await changeContact(ContactKind::phone, ContactChange::remove, inn, phone, QString());
}

// The page comes before the limit here, but the use case takes the limit first. Both are plain
// ints, so a swap would compile and ask for the wrong rows.
QCoro::Task<PaginatedBankAccounts> OrgListController::listBankAccounts(QString inn, int page, int limit,
                                                                       std::optional<QString> search)
{
    co_return co_await useCases().listBankAccounts(inn, limit, page, search);
}

// The use case takes the record first and the INN second, the reverse of this method. The string
// it answers is returned as it is.
QCoro::Task<QString> OrgListController::createBankAccount(QString inn, OrgBankAccount account)
{
    co_return co_await useCases().createBankAccount(account, inn);
}

QCoro::Task<QString> OrgListController::updateBankAccount(QString inn, OrgBankAccount account)
{
    co_return co_await useCases().updateBankAccount(account, inn);
}

// The account to delete is named by its settlement account together with the INN. Here the INN
// comes first in the use case too, and both are strings.
QCoro::Task<QString> OrgListController::deleteBankAccount(QString inn, QString settlementAccount)
{
    co_return co_await useCases().deleteBankAccount(inn, settlementAccount);
}

// Limit and page change places here, just as in listBankAccounts.
QCoro::Task<PaginatedBranches> OrgListController::listBranches(QString inn, int page, int limit,
                                                               std::optional<QString> search)
{
    co_return co_await useCases().listBranches(inn, limit, page, search);
}

QCoro::Task<QString> OrgListController::createBranch(QString inn, OrgBranch branch)
{
    co_return co_await useCases().createBranch(branch, inn);
}

// Changes the branch through the service only; the loaded row's branch count is brought up to date
// separately by rereadBranchCount.
QCoro::Task<QString> OrgListController::updateBranch(QString inn, OrgBranch branch)
{
    co_return co_await useCases().updateBranch(branch, inn);
}

// The branch is named by its KPP together with the INN of its organisation.
QCoro::Task<QString> OrgListController::deleteBranch(QString inn, QString kpp)
{
    co_return co_await useCases().deleteBranch(inn, kpp);
}

QCoro::Task<std::optional<Org>> OrgListController::readOrg(QString inn)
{
    try {
        Org org = co_await useCases().getOrg(inn);
        co_return org;
    } catch (...) {
    }
    // Reached only after an exception, which is dropped on purpose so that the caller sees just
    // "none".
    co_return std::nullopt;
}

QCoro::Task<std::optional<int>> OrgListController::rereadBranchCount(QString inn)
{
    QPointer<OrgListController> self(this);
    auto read = readOrg(inn);
    const std::optional<Org> fresh = co_await std::move(read);
    if (!self || !fresh) {
        co_return std::nullopt;
    }
    // The row may have left the list during the read; then nothing is replaced, but the count is
    // still answered.
    if (findOrg(inn)) {
        replaceRow(inn, *fresh);
        refreshAll();
    }
    // An organisation without a branch count answers 0, which differs from none: none means that
    // the read failed or the controller is gone.
    co_return fresh->branchCount.value_or(0);
}

#include "moc_org_list_controller.cpp"
