#include "screens/catalogue/product_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/errors/call_scope_ended_exception.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/utils/without_result.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_org_to_org.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/catalogue/product_csv.h"
#include "screens/catalogue/product_write_queue.h"
#include "screens/shared/directory/manufacturer_contacts.h"

#include <QDateTime>
#include <QPointer>

namespace {

const QString kTable = QStringLiteral("product_list_table");
const QString kToolbar = QStringLiteral("product_list_toolbar");
const QString kDialogs = QStringLiteral("product_list_dialogs");

std::optional<QString> searchOrNone(const QString& search)
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

PaginatedUnits emptyUnitPage() { return PaginatedUnits{{}, 1, 20, 0, 0}; }

// The use cases given (a test's own), else the registered ones, kept from
// the first use on.
template <typename T>
T& productListService(std::shared_ptr<T>& slot)
{
    if (!slot) {
        slot = getIt().getShared<T>();
    }
    return *slot;
}

} // namespace

ProductListController::ProductListController(ProductListServices services, QObject* parent)
    : MyController(parent)
    , ListState(this, {kTable, kToolbar, kDialogs}, kPageSize, [](const Product& p) { return p.id; })
    , _services(std::move(services))
{
    setWorkspaceList();
    setPageFetch([this](int page, int limit, QString search) { return fetchProducts(page, limit, std::move(search), true); },
                 ERR_KEY("root.products_list.failed"));
    // Select-all reads ids only: no manufacturer of its pages is looked up.
    setSearchIdsFetch(
        [this](int page, int limit, QString search) { return fetchProducts(page, limit, std::move(search), false); });
    setSelectAllThroughService([this] { return productsApi().listProductIDs(); }, kSelectAllPageSize,
                               ERR_KEY("root.products_list.failed"));
    setRights(ListRights::writeWhen([this] { return mayWrite(); }, TR_KEY("ws_product_no_rights")));
    connect(&ProductWriteQueue::instance(), &ProductWriteQueue::stored, this, [this](const ProductsUseCases* products) {
        if (products == _services.products.get()) {
            requestReload();
            refreshTable();
        }
    });
}

void ProductListController::onInit()
{
    productsApi();
    orgsApi();
    wsOrgsApi();
    unitsApi();
    wsUnitsApi();
    MyController::onInit();
}

ProductsUseCases& ProductListController::productsApi()
{
    return productListService(_services.products);
}

OrgsUseCases& ProductListController::orgsApi()
{
    return productListService(_services.orgs);
}

std::shared_ptr<OrgsUseCases> ProductListController::orgsUseCases()
{
    orgsApi();
    return _services.orgs;
}

ManufacturerContacts* ProductListController::manufacturerContacts()
{
    if (!_contacts) {
        _contacts = new ManufacturerContacts(orgsUseCases(), [this] { return mayWrite(); }, this);
    }
    return _contacts;
}

WsOrgsUseCases& ProductListController::wsOrgsApi()
{
    return productListService(_services.wsOrgs);
}

UnitsUseCases& ProductListController::unitsApi()
{
    return productListService(_services.units);
}

WsUnitsUseCases& ProductListController::wsUnitsApi()
{
    return productListService(_services.wsUnits);
}

bool ProductListController::mayWrite() const
{
    if (_services.mayWrite) {
        return _services.mayWrite();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

QCoro::Task<QList<Product>> ProductListController::enrichWithManufacturers(QList<Product> page)
{
    QPointer<ProductListController> self(this);
    auto lacksShortName = [](const Org& o) { return !o.shortName || o.shortName->isEmpty(); };
    QStringList missing;
    for (const Product& p : page) {
        if (!p.manufacturer || p.manufacturer->inn.isEmpty() || !lacksShortName(*p.manufacturer)) {
            continue;
        }
        const QString& inn = p.manufacturer->inn;
        if (!_manufacturerCache.contains(inn) && !missing.contains(inn)) {
            missing << inn;
        }
    }
    for (const QString& inn : missing) {
        try {
            Org org = co_await orgsApi().getOrg(inn);
            if (!self) {
                co_return page;
            }
            _manufacturerCache.insert(inn, org);
            continue;
        } catch (...) {
        }
        if (!self) {
            co_return page;
        }
        try {
            const WsOrg ws = co_await wsOrgsApi().getWsOrg(inn);
            if (!self) {
                co_return page;
            }
            _manufacturerCache.insert(inn, WsOrgToOrg::toOrg(ws));
        } catch (...) {
            // Left out: the next page that names it tries again.
        }
        if (!self) {
            co_return page;
        }
    }
    for (Product& p : page) {
        if (p.manufacturer && !p.manufacturer->inn.isEmpty() && lacksShortName(*p.manufacturer)) {
            const auto it = _manufacturerCache.constFind(p.manufacturer->inn);
            if (it != _manufacturerCache.constEnd()) {
                p = p.copyWith({.manufacturer = *it});
            }
        }
    }
    co_return page;
}

QCoro::Task<ListFetch<Product>> ProductListController::fetchProducts(int page, int limit, QString search,
                                                                    bool enrich)
{
    QPointer<ProductListController> self(this);
    auto call = productsApi().listProducts(limit, page, searchOrNone(search));
    const PaginatedProducts reply = co_await std::move(call);
    ListFetch<Product> fetched = listFetchOf(reply);
    if (enrich && self) {
        auto enriching = enrichWithManufacturers(reply.items);
        fetched.items = co_await std::move(enriching);
    }
    co_return fetched;
}

QCoro::Task<PaginatedProducts> ProductListController::listProductsForPicker(int limit, int page,
                                                                           std::optional<QString> search)
{
    co_return co_await productsApi().listProducts(limit, page, std::move(search), true);
}

QCoro::Task<QList<Product>> ProductListController::getProductBatch(QStringList ids)
{
    co_return co_await productsApi().getProductBatch(std::move(ids));
}

QCoro::Task<bool> ProductListController::createProduct(QString name, QString fullName, QString model,
                                                       QString article, QString description,
                                                       std::optional<Org> manufacturer, UnitData unitData)
{
    if (name.trimmed().isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_product_name_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::create)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    // The save goes on when its form is closed or its page left; its calls
    // stay in the workspace and the session it was asked in, and what it
    // says reaches its user within them (binding.messages()).
    const FlowBinding binding = FlowBinding::current();
    productsApi();
    const bool withManufacturer = manufacturer && !manufacturer->inn.isEmpty();
    if (withManufacturer) {
        orgsApi();
        wsOrgsApi();
    }
    const std::shared_ptr<ProductsUseCases> products = _services.products;
    const std::shared_ptr<OrgsUseCases> orgs = _services.orgs;
    const std::shared_ptr<WsOrgsUseCases> wsOrgs = _services.wsOrgs;
    beginProductBusy(kNewMark);
    // Creates and imports run one at a time, in the order they were asked for.
    const ProductWriteQueue::Turn turn = co_await ProductWriteQueue::instance().acquire();
    bool ok = false;
    try {
        // Once the binding has ended it stays ended: each step is skipped,
        // and the product is not created.
        std::optional<QString> inn;
        if (withManufacturer) {
            inn = manufacturer->inn;
            if (manufacturer->source && *manufacturer->source != QLatin1String("db") && binding.holds()) {
                // Found in the outside registry: enter it into the directory first.
                co_await orgs->createOrg(*manufacturer);
            }
            if (binding.holds()) {
                try {
                    co_await wsOrgs->copyGlobalOrg(*inn);
                } catch (...) {
                    // The workspace copy is a convenience; the product does not need it.
                }
            }
        }
        if (!binding.holds()) {
            binding.reportStop(TR_KEY("admin_product_create_left_workspace"),
                               TR_KEY("admin_product_create_session_ended"));
        } else {
            co_await products->createProduct(article.trimmed(), description.trimmed(), fullName.trimmed(), inn,
                                             model.trimmed(), name.trimmed(), std::move(unitData));
            ok = true;
            const AppMessageScopeGuard within(binding.messages());
            CatalogueMessages::info(TR_KEY("admin_product_created"));
        }
    } catch (...) {
        const AppMessageScopeGuard within(binding.messages());
        showFailure(ERR_KEY("root.create_product.failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        requestReload();
    }
    endProductBusy(kNewMark);
    co_return ok;
}

QCoro::Task<bool> ProductListController::updateProduct(QString id, QString name, QString fullName, QString model,
                                                       QString article, QString description)
{
    std::function<QCoro::Task<void>()> write = [this, id, name, fullName, model, article, description] {
        return withoutResult(productsApi().updateProduct(article, description, fullName, id, model, name));
    };
    co_return co_await writeProduct(id, std::move(write), ERR_KEY("root.update_product.failed"));
}

QCoro::Task<bool> ProductListController::updateProductUnits(QString id, UnitData unitData)
{
    std::function<QCoro::Task<void>()> write = [this, id, unitData] {
        return withoutResult(productsApi().updateProductUnits(id, unitData));
    };
    co_return co_await writeProduct(id, std::move(write), ERR_KEY("root.update_product_units.failed"));
}

QCoro::Task<bool> ProductListController::writeProduct(QString id, std::function<QCoro::Task<void>()> write,
                                                      QString failedKey)
{
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    // Its failure is said to its user whatever becomes of the page.
    const AppMessageScope said = SessionScope::workspaceMessages();
    beginProductBusy(id);
    bool ok = false;
    try {
        co_await write();
        ok = true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), failedKey);
    }
    if (self) {
        if (ok) {
            requestReload();
        }
        endProductBusy(id);
    }
    co_return ok;
}

QCoro::Task<bool> ProductListController::setActive(Product product, bool active)
{
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    // Its outcome is said to its user whatever becomes of the page.
    const AppMessageScope said = SessionScope::workspaceMessages();
    const QString id = product.id;
    beginProductBusy(id);
    bool ok = false;
    try {
        if (active) {
            co_await productsApi().activateProduct(id);
        } else {
            co_await productsApi().deactivateProduct(id);
        }
        ok = true;
        const AppMessageScopeGuard within(said);
        CatalogueMessages::info(active ? TR_KEY("admin_product_activated") : TR_KEY("admin_product_deactivated"));
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(active ? ERR_KEY("root.activate_product.failed") : ERR_KEY("root.deactivate_product.failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        changeRow(id, [active](const Product& p) {
            return p.copyWith({.isActive = active, .updatedAt = QDateTime::currentDateTime()});
        });
    }
    endProductBusy(id);
    co_return ok;
}

QCoro::Task<bool> ProductListController::activateProduct(Product product)
{
    co_return co_await setActive(std::move(product), true);
}

QCoro::Task<bool> ProductListController::deactivateProduct(Product product)
{
    co_return co_await setActive(std::move(product), false);
}

QCoro::Task<bool> ProductListController::deleteProduct(Product product)
{
    if (!rights().check(ListRights::Action::remove)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    // Its outcome is said to its user whatever becomes of the page.
    const AppMessageScope said = SessionScope::workspaceMessages();
    const QString id = product.id;
    beginProductBusy(id);
    bool ok = false;
    try {
        co_await productsApi().deleteProduct(id);
        ok = true;
        const AppMessageScopeGuard within(said);
        CatalogueMessages::info(TR_KEY("admin_product_deleted"));
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.delete_product.failed"));
    }
    if (!self) {
        co_return ok;
    }
    if (ok) {
        removeRow(id); // also from the selection
    }
    endProductBusy(id);
    co_return ok;
}

// The batch takes the selected products the search shows (bulkIds), as the
// toolbar counts them: not one the search hides.
QCoro::Task<void> ProductListController::runSelectedBulk(Bulk kind)
{
    if (bulkCount() == 0 || !rights().check(ListRights::Action::bulk)) {
        co_return;
    }
    const QString doneKey = kind == Bulk::activate     ? TR_KEY("admin_product_activated")
                            : kind == Bulk::deactivate ? TR_KEY("admin_product_deactivated")
                                                       : TR_KEY("admin_product_deleted");
    const QString failedKey = kind == Bulk::activate     ? ERR_KEY("root.activate_product.failed")
                              : kind == Bulk::deactivate ? ERR_KEY("root.deactivate_product.failed")
                                                         : ERR_KEY("root.delete_product.failed");
    // What the service did, not what was asked.
    auto run = runBulk([this, kind](QStringList ids) { return bulkCall(kind, std::move(ids)); },
                         [doneKey](const ListBulkResult& result) {
                             CatalogueMessages::info(doneKey, result.count);
                             CatalogueMessages::rowErrors(result.errors);
                         },
                         failedKey, reloadAfterBulk());
    co_await std::move(run);
}

QCoro::Task<ListBulkResult> ProductListController::bulkCall(Bulk kind, QStringList ids)
{
    switch (kind) {
    case Bulk::activate: {
        auto call = productsApi().activateProductBatch(std::move(ids));
        const auto r = co_await std::move(call);
        co_return ListBulkResult{r.activated, r.errors};
    }
    case Bulk::deactivate: {
        auto call = productsApi().deactivateProductBatch(std::move(ids));
        const auto r = co_await std::move(call);
        co_return ListBulkResult{r.deactivated, r.errors};
    }
    case Bulk::remove:
        break;
    }
    auto call = productsApi().deleteProductBatch(ids);
    const auto r = co_await std::move(call);
    co_return listDeleteResult(r.deleted, r.errors, ids);
}

QCoro::Task<void> ProductListController::activateSelectedProducts() { co_await runSelectedBulk(Bulk::activate); }
QCoro::Task<void> ProductListController::deactivateSelectedProducts() { co_await runSelectedBulk(Bulk::deactivate); }
QCoro::Task<void> ProductListController::deleteSelectedProducts() { co_await runSelectedBulk(Bulk::remove); }

QCoro::Task<bool> ProductListController::importProductsFromFile(QByteArray bytes, int headerLine)
{
    if (!rights().check(ListRights::Action::create)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    productsApi();
    std::shared_ptr<ProductsUseCases> products = _services.products;
    beginProductBusy(kNewMark);
    // What it stored reloads the list (ProductWriteQueue::stored).
    const Upload done = co_await upload(std::move(products), std::move(bytes), headerLine, FlowBinding::current());
    if (!self) {
        co_return done.complete;
    }
    endProductBusy(kNewMark);
    co_return done.complete;
}

QCoro::Task<ProductListController::Upload> ProductListController::upload(std::shared_ptr<ProductsUseCases> products,
                                                                         QByteArray bytes, int headerLine,
                                                                         FlowBinding binding)
{
    // Creates and imports run one at a time, in the order they were asked for.
    const ProductWriteQueue::Turn turn = co_await ProductWriteQueue::instance().acquire();
    Upload done;
    int created = 0;
    QStringList errors;
    QList<ProductCsv::UploadChunk> chunks;
    qsizetype answered = 0;
    try {
        chunks = ProductCsv::splitForUpload(bytes);
        bool stopped = false;
        for (const ProductCsv::UploadChunk& chunk : std::as_const(chunks)) {
            // The repository sends with the workspace pair held when the
            // chunk leaves: past the workspace or the session the import
            // started in, that would be another's.
            if (!binding.holds()) {
                stopped = true;
                break;
            }
            CreateProductCSVResult r;
            try {
                r = co_await products->createProductCSV(chunk.bytes);
            } catch (const CallScopeEndedException&) {
                // Refused once the workspace or the session had ended, and
                // not sent again: nothing of it is stored.
                stopped = true;
                break;
            }
            ++answered;
            created += r.created;
            errors += r.errors;
        }
        if (stopped) {
            const int fromLine = headerLine + chunks[answered].firstLine - 1;
            CatalogueMessages::importStopped(binding, created, fromLine, errors);
        } else {
            // What the service took, and the rows it refused.
            const AppMessageScopeGuard within(binding.messages());
            CatalogueMessages::imported(created, errors);
            done.complete = true;
        }
    } catch (...) {
        const AppMessageScopeGuard within(binding.messages());
        if (chunks.size() > 1 && answered < chunks.size()) {
            // Whatever stopped it (a refusal, a lost connection), the chunks
            // answered before stay imported: say how far the file got.
            const int fromLine = headerLine + chunks[answered].firstLine - 1;
            CatalogueMessages::importCutOff(std::current_exception(), created, fromLine, errors);
        } else {
            showFailure(ERR_KEY("root.import_products.failed"));
        }
    }
    done.anyStored = answered > 0;
    if (done.anyStored) {
        Q_EMIT ProductWriteQueue::instance().stored(products.get());
    }
    co_return done;
}

QCoro::Task<PaginatedUnits> ProductListController::listUnitsForPicker(int limit, int page,
                                                                     std::optional<QString> search)
{
    QPointer<ProductListController> self(this);
    try {
        co_return co_await unitsApi().listUnits(limit, page, std::move(search));
    } catch (...) {
        // Said here; the unit picker says that its list could not be loaded.
        if (self) {
            showFailure(ERR_KEY("root.units_list.failed"));
        }
        throw;
    }
}

QCoro::Task<PaginatedUnits> ProductListController::listWsUnitsForPicker(int limit, int page,
                                                                       std::optional<QString> search)
{
    QPointer<ProductListController> self(this);
    // A picker's page: said nothing of once the workspace was left.
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    try {
        const PaginatedWsUnits reply = co_await wsUnitsApi().listWsUnits(limit, page, std::move(search));
        PaginatedUnits out{{}, reply.page, reply.limit, reply.total, reply.totalPages};
        for (const WsUnit& w : reply.items) {
            out.items.append(Unit{w.id, w.name, w.units, w.createdAt, w.updatedAt});
        }
        co_return out;
    } catch (...) {
        if (self) {
            const AppMessageScopeGuard within(seen);
            showFailure(ERR_KEY("root.units_list.failed"));
        }
    }
    co_return emptyUnitPage();
}

QCoro::Task<std::optional<Org>> ProductListController::fetchOrgData(QString inn)
{
    const QString trimmed = inn.trimmed();
    // The registry's data overwrites the directory's entry: an edit.
    if (trimmed.isEmpty() || !rights().check(ListRights::Action::edit)) {
        co_return std::nullopt;
    }
    QPointer<ProductListController> self(this);
    // A change of the directory's entry: its failure is said to its user
    // whatever becomes of the page.
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await orgsApi().fetchUpdate(trimmed);
        if (!self) {
            co_return std::nullopt;
        }
        Org org = co_await orgsApi().getOrg(trimmed);
        co_return org;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.fetch_org.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ProductListController::updateOrg(Org org)
{
    const QString inn = org.inn.trimmed();
    const QString ogrn = org.ogrn.trimmed();
    const QString fullName = org.fullName.trimmed();
    if (inn.isEmpty() || ogrn.isEmpty() || fullName.isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_org_inn_required"));
        co_return false;
    }
    if (!rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    // The directory's entry, not the workspace's: what the save says
    // concerns the sign-in alone, and reaches its user whatever becomes of
    // the page.
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        // Named first: GCC 12 destroys a braced temporary written inside a
        // co_await expression twice.
        const Org trimmed = org.copyWith({.fullName = fullName, .inn = inn, .ogrn = ogrn});
        QCoro::Task<QString> update = orgsApi().updateOrg(trimmed);
        co_await std::move(update);
        {
            const AppMessageScopeGuard within(said);
            CatalogueMessages::info(TR_KEY("admin_org_updated"));
        }
        if (self) {
            _manufacturerCache.remove(inn);
        }
        co_return true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.update_org.failed"));
    }
    co_return false;
}

QCoro::Task<QList<Org>> ProductListController::searchOrgsForManufacturer(QString query)
{
    const QString q = query.trimmed();
    if (q.isEmpty()) {
        co_return QList<Org>{};
    }
    QPointer<ProductListController> self(this);
    try {
        QStringList status;
        status << QStringLiteral("ACTIVE");
        const SearchOrgsResult r = co_await orgsApi().searchOrgs(q, status);
        co_return r.orgs;
    } catch (...) {
        // Said here; the search dialog says that the search failed.
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
        throw;
    }
}

QCoro::Task<PaginatedBankAccounts> ProductListController::listBankAccounts(QString inn, std::optional<int> limit,
                                                                          std::optional<int> page,
                                                                          std::optional<QString> search)
{
    co_return co_await orgsApi().listBankAccounts(std::move(inn), limit, page, std::move(search));
}

QCoro::Task<PaginatedBranches> ProductListController::listBranches(QString inn, std::optional<int> limit,
                                                                  std::optional<int> page,
                                                                  std::optional<QString> search)
{
    co_return co_await orgsApi().listBranches(std::move(inn), limit, page, std::move(search));
}

QCoro::Task<QStringList> ProductListController::getEmails(QString inn)
{
    co_return co_await orgsApi().getEmails(std::move(inn));
}

QCoro::Task<QStringList> ProductListController::getPhones(QString inn)
{
    co_return co_await orgsApi().getPhones(std::move(inn));
}

#include "moc_product_list_controller.cpp"
