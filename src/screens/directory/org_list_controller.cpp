/*
 * Keeps the rows, paging, selection and busy marks of the org list and sends its changes through
 * OrgsUseCases. Coroutines that touch members after a wait check a QPointer first, because the
 * controller may be destroyed meanwhile. List replies are stored only while the list generation
 * they were asked under is current. A change either patches the loaded rows and sets rowsChanged,
 * or sets reloadRequested when the new values are known only to the service. Calls for bank
 * accounts and branches pass straight through, and their exceptions reach the caller.
 */
#include "screens/directory/org_list_controller.h"

#include "app/service_locator.h"
#include "core/errors/app_error_codes.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"

#include <QPointer>

namespace {

// The suffix is added after translation, so a count such as " (3)" needs no key of its own; the
// bare key travels along with the text.
void showInfo(const QString& key, const QString& suffix = {})
{
    AppTooltipNotifier::instance().showResolved(
        ResolvedAppMessage{AppMessageStatus::info, LocalizationExtension::key(key) + suffix, key});
}

void showErrorKey(const QString& key)
{
    AppTooltipNotifier::instance().showErrorText(LocalizationExtension::key(key));
}

// Must be called from inside a catch block: elsewhere std::current_exception() is null and there
// is nothing to describe.
void showFailure(const QString& fallbackKey)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), fallbackKey);
}

// An empty search box means no filter, which the use cases take as nullopt.
std::optional<QString> searchArg(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

OrgListController::OrgListController(std::shared_ptr<OrgsUseCases> useCases, QObject* parent)
    : MyController(parent)
    , _orgsUseCases(std::move(useCases))
{
}

OrgListController::~OrgListController() = default;

void OrgListController::onInit()
{
    if (!_orgsUseCases) {
        _orgsUseCases = getIt().getShared<OrgsUseCases>();
    }
    MyController::onInit();
}

// Can be called before onInit(): the use cases are then taken from the registry here.
OrgsUseCases& OrgListController::useCases()
{
    if (!_orgsUseCases) {
        _orgsUseCases = getIt().getShared<OrgsUseCases>();
    }
    return *_orgsUseCases;
}

// Returns a copy, so the result stays valid when a reload replaces the rows.
std::optional<Org> OrgListController::findOrg(const QString& inn) const
{
    for (const Org& o : orgs) {
        if (o.inn == inn) {
            return o;
        }
    }
    return std::nullopt;
}

void OrgListController::updateTable()
{
    update({tableId, dialogsId});
}

void OrgListController::updateTableAndToolbar()
{
    update({tableId, toolbarId, dialogsId});
}

// endOrgBusy() must get exactly the same string, or the mark stays; callers therefore keep the INN
// in a local before they wait.
void OrgListController::beginOrgBusy(const QString& id)
{
    busyInns.insert(id);
    updateTableAndToolbar();
}

void OrgListController::endOrgBusy(const QString& id)
{
    busyInns.remove(id);
    updateTableAndToolbar();
}

void OrgListController::setOrgSelected(const QString& inn, bool selected)
{
    if (selected) {
        // The list holds each INN once and in the order of selection; a batch call sends it in
        // that order.
        if (!selectedInns.contains(inn)) {
            selectedInns.append(inn);
        }
    } else {
        selectedInns.removeAll(inn);
        // With one row deselected the selection no longer covers everything.
        allSelected = false;
    }
    updateTableAndToolbar();
}

void OrgListController::deselectAllFiltered()
{
    selectedInns.clear();
    allSelected = false;
    updateTableAndToolbar();
}

// Differs from deselectAllFiltered() in that an empty selection causes no view update.
void OrgListController::clearSelection()
{
    if (selectedInns.isEmpty() && !allSelected) {
        return;
    }
    selectedInns.clear();
    allSelected = false;
    updateTableAndToolbar();
}

void OrgListController::resetRows()
{
    page = 0;
    total = 0;
    totalPages = 0;
    orgs.clear();
    // A new generation makes replies to earlier requests out of date, so they cannot fill the rows
    // just cleared.
    startListGeneration();
}

// The selected INNs survive a new search, so rows from several searches can be collected; only the
// all-selected flag is dropped.
void OrgListController::resetSearchState(const QString& text)
{
    search = text;
    resetRows();
    allSelected = false;
}

QCoro::Task<void> OrgListController::loadOrgs()
{
    QPointer<OrgListController> self(this);
    isLoading = true;
    resetRows();
    // Read after resetRows(), which starts the generation this request belongs to; read earlier,
    // its own reply would count as outdated.
    const quint64 generation = listGeneration();
    updateTable();
    try {
        const PaginatedOrgs reply = co_await useCases().listOrgs(1, searchArg(search));
        if (!self) {
            co_return;
        }
        // An outdated reply is dropped without an error, since a newer request fills the rows.
        if (isCurrentListGeneration(generation)) {
            page = reply.page;
            total = int(reply.total);
            totalPages = reply.totalPages;
            orgs = reply.items;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.orgs_list.failed"));
    }
    isLoading = false;
    rowsChanged = true;
    updateTableAndToolbar();
}

QCoro::Task<ListPage<Org>> OrgListController::fetchPageForScroll(bool reset)
{
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    QPointer<OrgListController> self(this);
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    // The page the request builds on. With page 2 loaded, page 3 is asked for; if page has become
    // 3 by the time the reply comes, another request has added those rows and this reply is
    // dropped.
    const int previous = reset ? 0 : page;
    // Not caught here: the awaiting caller gets the failure, and the rows and paging have not been
    // touched yet.
    const PaginatedOrgs reply = co_await useCases().listOrgs(previous + 1, searchArg(search));
    if (!self) {
        co_return ListPage<Org>{};
    }
    if (!isCurrentListGeneration(generation) || (!reset && page != previous)) {
        // A newer search, refresh or page changed the rows meanwhile.
        co_return ListPage<Org>{{}, !hasMorePages()};
    }
    page = reply.page;
    total = int(reply.total);
    totalPages = reply.totalPages;
    // A first page replaces the rows, a later one is appended.
    if (previous == 0) {
        orgs = reply.items;
    } else {
        orgs += reply.items;
    }
    update({toolbarId});
    // True ends the scrolling: page 3 of 3, or an empty result with totalPages 0.
    co_return ListPage<Org>{reply.items, page >= totalPages};
}

void OrgListController::selectAllFiltered()
{
    // QCoro tasks start at once, so the work goes on after the returned task is dropped; the task
    // handles its own errors because nobody awaits it.
    selectAllFilteredTask();
}

QCoro::Task<void> OrgListController::selectAllFilteredTask()
{
    // Only one collection runs at a time; a second call returns without effect.
    if (isSelectingAll) {
        co_return;
    }
    QPointer<OrgListController> self(this);
    isSelectingAll = true;
    updateTableAndToolbar();
    // A copy, so that every page is asked with the same text even if the search changes during the
    // waits.
    const QString query = search;
    try {
        QStringList inns;
        if (query.isEmpty()) {
            inns = co_await useCases().listINNs();
        } else {
            // Under a search only what the search finds is selected: every
            // page of the search, not the whole directory.
            int p = 1;
            int pages = 1;
            do {
                const PaginatedOrgs reply = co_await useCases().listOrgs(p, query);
                if (!self) {
                    co_return;
                }
                for (const Org& o : reply.items) {
                    inns << o.inn;
                }
                pages = reply.totalPages;
                ++p;
            } while (p <= pages);
        }
        if (!self) {
            co_return;
        }
        for (const QString& inn : std::as_const(inns)) {
            // The found INNs are added to the present selection, and those already in it keep
            // their place.
            if (!selectedInns.contains(inn)) {
                selectedInns.append(inn);
            }
        }
        // The flag stands for the whole directory, so a selection made under a search does not set
        // it.
        allSelected = query.isEmpty();
    } catch (...) {
        if (!self) {
            co_return;
        }
        // When the INNs cannot be fetched, the loaded rows are selected instead and allSelected
        // stays as it was.
        for (const Org& o : std::as_const(orgs)) {
            if (!selectedInns.contains(o.inn)) {
                selectedInns.append(o.inn);
            }
        }
        showFailure(ERR_KEY("root.orgs_list.failed"));
    }
    isSelectingAll = false;
    rowsChanged = true; // rows of the table take their checks from the selection
    updateTableAndToolbar();
}

QCoro::Task<bool> OrgListController::createOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    if (inn.isEmpty()) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    QPointer<OrgListController> self(this);
    // The new org has no row to mark, so a fixed id shows that a create is running.
    beginOrgBusy(createBusyId);
    bool ok = false;
    try {
        // Only the INN is sent; the other fields of the given org are not used.
        co_await useCases().fetchCreate(inn);
        if (self) {
            // The call leaves no row to insert, so the list has to be loaded again to show the new
            // org.
            reloadRequested = true;
            showInfo(TR_KEY("admin_org_created"));
            ok = true;
        }
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.create_org.failed"));
        }
    }
    if (self) {
        endOrgBusy(createBusyId);
    }
    co_return ok;
}

QCoro::Task<bool> OrgListController::updateOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    const QString ogrn = org.ogrn.trimmed();
    const QString fullName = org.fullName.trimmed();
    if (inn.isEmpty() || ogrn.isEmpty() || fullName.isEmpty()) {
        showErrorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    QPointer<OrgListController> self(this);
    // The INN as the row holds it, before trimming or editing. It finds the row below and pairs
    // the busy calls, which the trimmed value might not do.
    const QString key = org.inn;
    beginOrgBusy(key);
    bool ok = false;
    try {
        Org::Changes changes;
        changes.fullName = fullName;
        changes.inn = inn;
        changes.ogrn = ogrn;
        const Org saved = org.copyWith(changes);
        co_await useCases().updateOrg(saved);
        if (self) {
            // The row is replaced in place, so the list keeps its order and scroll position needs
            // no new request.
            for (Org& row : orgs) {
                if (row.inn == key) {
                    row = saved;
                }
            }
            rowsChanged = true;
            showInfo(TR_KEY("admin_org_updated"));
            ok = true;
        }
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.update_org.failed"));
        }
    }
    if (self) {
        endOrgBusy(key);
    }
    co_return ok;
}

QCoro::Task<bool> OrgListController::deleteOrg(Org org)
{
    QPointer<OrgListController> self(this);
    const QString inn = org.inn;
    beginOrgBusy(inn);
    bool ok = false;
    try {
        co_await useCases().deleteOrg(inn);
        if (self) {
            // The row is removed locally instead of reloading, so the pages already scrolled in
            // stay loaded.
            orgs.removeIf([&](const Org& o) { return o.inn == inn; });
            // A reload may have set the total to 0 during the wait; the limit keeps it from
            // becoming -1.
            total = std::max(0, total - 1);
            selectedInns.removeAll(inn); // a deleted row leaves the selection
            rowsChanged = true;
            showInfo(TR_KEY("admin_org_deleted"));
            ok = true;
        }
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.delete_org.failed"));
        }
    }
    if (self) {
        endOrgBusy(inn);
    }
    co_return ok;
}

QCoro::Task<void> OrgListController::deleteSelectedOrgs()
{
    // Copied before the wait, because the selection can change while the service works and the
    // busy marks must be removed for the same INNs.
    const QStringList ids = selectedInns;
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<OrgListController> self(this);
    for (const QString& id : ids) {
        // Marked directly, with one view update afterwards instead of one for each INN.
        busyInns.insert(id);
    }
    updateTableAndToolbar();
    try {
        const DeleteOrgBatchResult result = co_await useCases().deleteOrgBatch(ids);
        if (!self) {
            co_return;
        }
        // Only the INNs that were sent leave the selection; rows selected during the wait stay
        // selected.
        for (const QString& id : ids) {
            selectedInns.removeAll(id);
        }
        allSelected = false;
        // What the service did, not what was asked.
        if (!result.errors.isEmpty()) {
            // With 2 deleted and one error, the text is the translated message followed by " (2)"
            // and the error on its own line.
            AppTooltipNotifier::instance().showErrorText(
                LocalizationExtension::key(TR_KEY("admin_org_deleted")) + QStringLiteral(" (") +
                QString::number(result.deleted) + QStringLiteral(")\n") + result.errors.join(QLatin1Char('\n')));
        } else {
            showInfo(TR_KEY("admin_org_deleted"), QStringLiteral(" (%1)").arg(result.deleted));
        }
        // Cleared before the reload, so the rows it brings are not shown as busy.
        for (const QString& id : ids) {
            busyInns.remove(id);
        }
        co_await loadOrgs();
        if (!self) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.delete_org.failed"));
    }
    // Needed for the failure path, where the marks are still set; after a success this repeats the
    // removal without effect.
    for (const QString& id : ids) {
        busyInns.remove(id);
    }
    updateTableAndToolbar();
}

QCoro::Task<bool> OrgListController::refreshOrg(Org org)
{
    QPointer<OrgListController> self(this);
    const QString inn = org.inn;
    beginOrgBusy(inn);
    bool ok = false;
    try {
        co_await useCases().fetchUpdate(inn);
        if (self) {
            // The service has renewed its own data, and the new values reach the rows only through
            // another load.
            reloadRequested = true;
            showInfo(TR_KEY("admin_org_updated"));
            ok = true;
        }
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.update_org.failed"));
        }
    }
    if (self) {
        endOrgBusy(inn);
    }
    co_return ok;
}

QCoro::Task<void> OrgListController::refreshSelectedOrgs()
{
    // A snapshot: both tries below and the removal of the busy marks must work on the same INNs.
    const QStringList ids = selectedInns;
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<OrgListController> self(this);
    for (const QString& id : ids) {
        busyInns.insert(id);
    }
    updateTableAndToolbar();
    try {
        FetchUpdateBatchResult result = co_await useCases().fetchUpdateBatch(ids);
        if (!self) {
            co_return;
        }
        // True for an empty list as well, which is why the caller checks for errors first.
        const auto allAuth = [](const QStringList& errors) {
            for (const QString& e : errors) {
                if (!AppErrorCodes::looksLikeRefreshableAuthText(e)) {
                    return false;
                }
            }
            return true;
        };
        // Tries once more only if nothing was updated and all errors are about authorisation. Two
        // such errors with updated 0 lead to a list load and a second call; with updated 1 the
        // first result stands. The second result replaces the first and is not retried.
        if (!result.errors.isEmpty() && result.updated == 0 && allAuth(result.errors)) {
            co_await loadOrgs();
            if (!self) {
                co_return;
            }
            result = co_await useCases().fetchUpdateBatch(ids);
            if (!self) {
                co_return;
            }
        }
        selectedInns.clear();
        allSelected = false;
        if (!result.errors.isEmpty()) {
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        } else {
            showInfo(TR_KEY("admin_org_updated"), QStringLiteral(" (%1)").arg(result.updated));
        }
        reloadRequested = true;
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.update_org.failed"));
    }
    for (const QString& id : ids) {
        busyInns.remove(id);
    }
    updateTableAndToolbar();
}

// Has the service renew the org and then reads it back, so the order of the two calls matters. The
// result goes to the caller only and the rows are not touched; nullopt means a blank INN, a
// failure, or a controller destroyed during the first wait.
QCoro::Task<std::optional<Org>> OrgListController::fetchOrgData(QString inn)
{
    inn = inn.trimmed();
    if (inn.isEmpty()) {
        co_return std::nullopt;
    }
    QPointer<OrgListController> self(this);
    try {
        co_await useCases().fetchUpdate(inn);
        // Checked between the calls, because useCases() reads a member of the controller.
        if (!self) {
            co_return std::nullopt;
        }
        Org org = co_await useCases().getOrg(inn);
        co_return org;
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
    }
    co_return std::nullopt;
}

// Looks up orgs with the status ACTIVE. An empty list can mean a blank query, no match or a
// failure; the failure is also shown to the user.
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
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
    }
    co_return QList<Org>{};
}

// For each list nullopt means keep the present value, while an empty list removes all entries.
// Only loaded rows change and the service is not called; rowsChanged is set but the views are not
// updated here, which changeContact() does through endOrgBusy().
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
    const Org patched = row->copyWith(changes);
    for (Org& o : orgs) {
        if (o.inn == inn) {
            o = patched;
        }
    }
    rowsChanged = true;
}

// Common path of the six email and phone changes: the service is called first, and the loaded row
// is patched only after it succeeded. A create ignores oldValue, a delete ignores newValue.
QCoro::Task<bool> OrgListController::changeContact(ContactKind kind, ContactChange change, QString inn,
                                                   QString oldValue, QString newValue)
{
    QPointer<OrgListController> self(this);
    beginOrgBusy(inn);
    bool ok = false;
    try {
        OrgsUseCases& uc = useCases();
        if (kind == ContactKind::email) {
            if (change == ContactChange::create) {
                // The argument order differs between these calls: createEmail() and deleteEmail()
                // take the INN last, the others take it first. All are strings, so the compiler
                // does not notice a swap.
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
        if (self) {
            // Read after the wait, so the change is applied to the contacts the row holds now and
            // not to an older copy.
            const std::optional<Org> row = findOrg(inn);
            QStringList list;
            if (row) {
                list = (kind == ContactKind::email ? row->emails : row->phones).value_or(QStringList{});
            }
            if (change == ContactChange::create) {
                list.append(newValue);
            } else if (change == ContactChange::update) {
                // Replaces the value at its place: a, b with b changed to c gives a, c. If the old
                // value is not in the row, the list stays as it is.
                const qsizetype i = list.indexOf(oldValue);
                if (i >= 0) {
                    list[i] = newValue;
                }
            } else {
                // Removes one entry only, so a duplicate of the value stays in the row.
                list.removeOne(oldValue);
            }
            if (kind == ContactKind::email) {
                // The other kind is passed as nullopt, so changing an email leaves the phones
                // alone.
                patchOrgContacts(inn, list, std::nullopt);
            } else {
                patchOrgContacts(inn, std::nullopt, list);
            }
            // Reports what the service did; it is true even if the org is not among the loaded
            // rows.
            ok = true;
        }
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.update_org.failed"));
        }
    }
    if (self) {
        endOrgBusy(inn);
    }
    co_return ok;
}

// Reads from the service, not from the loaded row, and sets no busy mark; a failure goes to the
// caller.
QCoro::Task<QStringList> OrgListController::getEmails(QString inn)
{
    co_return co_await useCases().getEmails(inn);
}

QCoro::Task<bool> OrgListController::createEmail(QString inn, QString email)
{
    // There is no old value for a new contact, so that argument is empty.
    co_return co_await changeContact(ContactKind::email, ContactChange::create, inn, QString(), email);
}

QCoro::Task<bool> OrgListController::updateEmail(QString inn, QString oldEmail, QString newEmail)
{
    co_return co_await changeContact(ContactKind::email, ContactChange::update, inn, oldEmail, newEmail);
}

QCoro::Task<bool> OrgListController::deleteEmail(QString inn, QString email)
{
    // The address to delete travels as the old value, which is the one changeContact() passes on
    // for a removal.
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

QCoro::Task<PaginatedBankAccounts> OrgListController::listBankAccounts(QString inn, int page, int limit,
                                                                       std::optional<QString> search)
{
    // The use case takes limit before page, the reverse of this method. Both are int, so a swap
    // would compile.
    co_return co_await useCases().listBankAccounts(inn, limit, page, search);
}

QCoro::Task<QString> OrgListController::createBankAccount(QString inn, OrgBankAccount account)
{
    // The use case takes the account first and the INN second. The string it returns is handed on
    // unchanged, and the org rows are not touched.
    co_return co_await useCases().createBankAccount(account, inn);
}

QCoro::Task<QString> OrgListController::updateBankAccount(QString inn, OrgBankAccount account)
{
    co_return co_await useCases().updateBankAccount(account, inn);
}

QCoro::Task<QString> OrgListController::deleteBankAccount(QString inn, QString settlementAccount)
{
    co_return co_await useCases().deleteBankAccount(inn, settlementAccount);
}

QCoro::Task<PaginatedBranches> OrgListController::listBranches(QString inn, int page, int limit,
                                                               std::optional<QString> search)
{
    // Here too limit comes before page in the call, unlike in this method's own parameters.
    co_return co_await useCases().listBranches(inn, limit, page, search);
}

QCoro::Task<QString> OrgListController::createBranch(QString inn, OrgBranch branch)
{
    co_return co_await useCases().createBranch(branch, inn);
}

QCoro::Task<QString> OrgListController::updateBranch(QString inn, OrgBranch branch)
{
    co_return co_await useCases().updateBranch(branch, inn);
}

QCoro::Task<QString> OrgListController::deleteBranch(QString inn, QString kpp)
{
    // A branch is addressed by the INN of its org together with its KPP, so both are needed.
    co_return co_await useCases().deleteBranch(inn, kpp);
}
