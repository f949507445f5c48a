#include "screens/catalogue/product_list_controller.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_org_to_org.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/catalogue/catalogue_messages.h"
#include "screens/catalogue/product_csv.h"
#include "screens/directory/manufacturer_contacts.h"

#include <QCoroSignal>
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

void showFailure(const QString& key)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
}

PaginatedUnits emptyUnitPage() { return PaginatedUnits{{}, 1, 20, 0, 0}; }

} // namespace

ProductListController::ProductListController(ProductListServices services, QObject* parent)
    : MyController(parent), _services(std::move(services))
{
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
    if (!_services.products) {
        _services.products = getIt().getShared<ProductsUseCases>();
    }
    return *_services.products;
}

OrgsUseCases& ProductListController::orgsApi()
{
    if (!_services.orgs) {
        _services.orgs = getIt().getShared<OrgsUseCases>();
    }
    return *_services.orgs;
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
    if (!_services.wsOrgs) {
        _services.wsOrgs = getIt().getShared<WsOrgsUseCases>();
    }
    return *_services.wsOrgs;
}

UnitsUseCases& ProductListController::unitsApi()
{
    if (!_services.units) {
        _services.units = getIt().getShared<UnitsUseCases>();
    }
    return *_services.units;
}

WsUnitsUseCases& ProductListController::wsUnitsApi()
{
    if (!_services.wsUnits) {
        _services.wsUnits = getIt().getShared<WsUnitsUseCases>();
    }
    return *_services.wsUnits;
}

void ProductListController::refreshTable() { update({kTable, kDialogs}); }
void ProductListController::refreshAll() { update({kTable, kToolbar, kDialogs}); }

bool ProductListController::mayWrite() const
{
    if (_services.mayWrite) {
        return _services.mayWrite();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

bool ProductListController::checkWriteRights()
{
    if (mayWrite()) {
        return true;
    }
    CatalogueMessages::errorKey(TR_KEY("ws_product_no_rights"));
    return false;
}

bool ProductListController::isCreateProductSubmitting() const
{
    for (const QString& id : _busyIds) {
        if (id.startsWith(kNewMark)) {
            return true;
        }
    }
    return false;
}

QString ProductListController::newMark()
{
    return kNewMark + QLatin1Char('#') + QString::number(++_markCounter);
}

QCoro::Task<void> ProductListController::acquireWriteSlot()
{
    QPointer<ProductListController> self(this);
    while (self && _writeSlotTaken) {
        co_await qCoro(this, &ProductListController::writeSlotReleased);
    }
    if (self) {
        _writeSlotTaken = true;
    }
}

void ProductListController::releaseWriteSlot()
{
    _writeSlotTaken = false;
    Q_EMIT writeSlotReleased();
}

std::optional<Product> ProductListController::findProduct(const QString& id) const
{
    for (const Product& p : _products) {
        if (p.id == id) {
            return p;
        }
    }
    return std::nullopt;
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

QCoro::Task<void> ProductListController::loadProducts()
{
    QPointer<ProductListController> self(this);
    _isLoading = true;
    page = 0;
    _products.clear();
    total = 0;
    totalPages = 0;
    refreshTable();
    const quint64 generation = startListGeneration();
    try {
        const PaginatedProducts reply = co_await productsApi().listProducts(kPageSize, 1, searchOrNone(_search));
        if (!self) {
            co_return;
        }
        QList<Product> rows = co_await enrichWithManufacturers(reply.items);
        if (!self) {
            co_return;
        }
        if (isCurrentListGeneration(generation)) {
            page = reply.page;
            total = int(reply.total);
            totalPages = reply.totalPages;
            _products = rows;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.products_list.failed"));
    }
    _isLoading = false;
    rowsChanged = true;
    refreshAll();
}

QCoro::Task<ProductListController::ScrollPage> ProductListController::fetchPageForScroll(bool reset)
{
    QPointer<ProductListController> self(this);
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    const int before = reset ? 0 : page;
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    const PaginatedProducts reply = co_await productsApi().listProducts(kPageSize, before + 1, searchOrNone(_search));
    if (!self) {
        co_return ScrollPage{};
    }
    QList<Product> rows = co_await enrichWithManufacturers(reply.items);
    if (!self) {
        co_return ScrollPage{};
    }
    if (!isCurrentListGeneration(generation) || (!reset && page != before)) {
        // A newer refresh, search or page changed the rows meanwhile: this
        // answer adds nothing and does not end the paging of the new rows.
        co_return ScrollPage{{}, !hasMorePages()};
    }
    page = reply.page;
    total = int(reply.total);
    totalPages = reply.totalPages;
    if (before == 0) {
        _products = rows;
    } else {
        _products += rows;
    }
    update({kToolbar});
    co_return ScrollPage{rows, page >= totalPages};
}

void ProductListController::resetSearchState(const QString& search)
{
    _search = search;
    page = 0;
    total = 0;
    totalPages = 0;
    _products.clear();
    _allSelected = false;
    startListGeneration();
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

void ProductListController::setRowSelected(const QString& id, bool selected)
{
    setProductSelected(id, selected);
}

bool ProductListController::isRowSelected(const QString& id) const
{
    return isSelected(id);
}

void ProductListController::addSelected(const QString& id)
{
    if (!_selectedIds.contains(id)) {
        _selectedIds.insert(id);
        _selectedOrder.append(id);
    }
}

void ProductListController::setProductSelected(const QString& id, bool selected)
{
    if (selected) {
        addSelected(id);
    } else {
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        _allSelected = false;
    }
    refreshAll();
}

QCoro::Task<void> ProductListController::selectAllFilteredAsync()
{
    if (_isSelectingAll) {
        co_return;
    }
    QPointer<ProductListController> self(this);
    _isSelectingAll = true;
    refreshAll();
    const QString search = _search;
    try {
        QStringList ids;
        if (search.isEmpty()) {
            ids = co_await productsApi().listProductIDs();
        } else {
            // The id list knows no search: under a search, select exactly
            // what the search finds.
            for (int page = 1;; ++page) {
                const PaginatedProducts reply = co_await productsApi().listProducts(100, page, search);
                if (!self) {
                    co_return;
                }
                for (const Product& p : reply.items) {
                    ids << p.id;
                }
                if (reply.items.isEmpty() || page >= reply.totalPages) {
                    break;
                }
            }
        }
        if (!self) {
            co_return;
        }
        for (const QString& id : ids) {
            addSelected(id);
        }
        _allSelected = true;
    } catch (...) {
        if (!self) {
            co_return;
        }
        for (const Product& p : _products) {
            addSelected(p.id);
        }
        showFailure(ERR_KEY("root.products_list.failed"));
    }
    _isSelectingAll = false;
    refreshAll();
}

void ProductListController::deselectAllFiltered()
{
    _selectedIds.clear();
    _selectedOrder.clear();
    _allSelected = false;
    refreshAll();
}

void ProductListController::clearSelection()
{
    if (_selectedIds.isEmpty() && !_allSelected) {
        return;
    }
    deselectAllFiltered();
}

void ProductListController::beginProductBusy(const QString& id)
{
    _busyIds.insert(id);
    refreshAll();
}

void ProductListController::endProductBusy(const QString& id)
{
    _busyIds.remove(id);
    refreshAll();
}

QCoro::Task<bool> ProductListController::createProduct(QString name, QString fullName, QString model,
                                                       QString article, QString description,
                                                       std::optional<Org> manufacturer, UnitData unitData)
{
    if (name.trimmed().isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_product_name_required"));
        co_return false;
    }
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    const QString mark = newMark();
    beginProductBusy(mark);
    co_await acquireWriteSlot();
    if (!self) {
        co_return false;
    }
    bool ok = false;
    try {
        std::optional<QString> inn;
        if (manufacturer && !manufacturer->inn.isEmpty()) {
            inn = manufacturer->inn;
            if (manufacturer->source && *manufacturer->source != QLatin1String("db")) {
                // Found in the outside registry: enter it into the directory first.
                co_await orgsApi().createOrg(*manufacturer);
                if (!self) {
                    co_return false;
                }
            }
            try {
                co_await wsOrgsApi().copyGlobalOrg(*inn);
            } catch (...) {
                // The workspace copy is a convenience; the product does not need it.
            }
            if (!self) {
                co_return false;
            }
        }
        co_await productsApi().createProduct(article.trimmed(), description.trimmed(), fullName.trimmed(), inn,
                                          model.trimmed(), name.trimmed(), std::move(unitData));
        if (!self) {
            co_return true;
        }
        reloadRequested = true;
        CatalogueMessages::info(TR_KEY("admin_product_created"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.create_product.failed"));
    }
    releaseWriteSlot();
    endProductBusy(mark);
    co_return ok;
}

QCoro::Task<bool> ProductListController::updateProduct(QString id, QString name, QString fullName, QString model,
                                                       QString article, QString description)
{
    std::function<QCoro::Task<void>()> write = [this, id, name, fullName, model, article,
                                                description]() -> QCoro::Task<void> {
        co_await productsApi().updateProduct(article, description, fullName, id, model, name);
    };
    co_return co_await writeProduct(id, std::move(write), ERR_KEY("root.update_product.failed"));
}

QCoro::Task<bool> ProductListController::updateProductUnits(QString id, UnitData unitData)
{
    std::function<QCoro::Task<void>()> write = [this, id, unitData]() -> QCoro::Task<void> {
        co_await productsApi().updateProductUnits(id, unitData);
    };
    co_return co_await writeProduct(id, std::move(write), ERR_KEY("root.update_product_units.failed"));
}

QCoro::Task<bool> ProductListController::writeProduct(QString id, std::function<QCoro::Task<void>()> write,
                                                      QString failedKey)
{
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    beginProductBusy(id);
    bool ok = false;
    try {
        co_await write();
        ok = true;
    } catch (...) {
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), failedKey);
    }
    if (self) {
        if (ok) {
            reloadRequested = true;
        }
        endProductBusy(id);
    }
    co_return ok;
}

QCoro::Task<bool> ProductListController::setActive(Product product, bool active)
{
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    const QString id = product.id;
    beginProductBusy(id);
    bool ok = false;
    try {
        if (active) {
            co_await productsApi().activateProduct(id);
        } else {
            co_await productsApi().deactivateProduct(id);
        }
        if (!self) {
            co_return true;
        }
        for (Product& p : _products) {
            if (p.id == id) {
                p = p.copyWith({.isActive = active, .updatedAt = QDateTime::currentDateTime()});
            }
        }
        rowsChanged = true;
        CatalogueMessages::info(active ? TR_KEY("admin_product_activated") : TR_KEY("admin_product_deactivated"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(active ? ERR_KEY("root.activate_product.failed") : ERR_KEY("root.deactivate_product.failed"));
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
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    const QString id = product.id;
    beginProductBusy(id);
    bool ok = false;
    try {
        co_await productsApi().deleteProduct(id);
        if (!self) {
            co_return true;
        }
        _products.removeIf([&id](const Product& p) { return p.id == id; });
        total = std::max(0, total - 1);
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        rowsChanged = true;
        CatalogueMessages::info(TR_KEY("admin_product_deleted"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.delete_product.failed"));
    }
    endProductBusy(id);
    co_return ok;
}

QCoro::Task<void> ProductListController::runBulk(Bulk kind)
{
    const QStringList ids = _selectedOrder;
    if (ids.isEmpty() || !checkWriteRights()) {
        co_return;
    }
    QPointer<ProductListController> self(this);
    for (const QString& id : ids) {
        _busyIds.insert(id);
    }
    refreshAll();
    try {
        int done = 0;
        QStringList errors;
        QString key;
        switch (kind) {
        case Bulk::activate: {
            const auto r = co_await productsApi().activateProductBatch(ids);
            done = r.activated;
            errors = r.errors;
            key = TR_KEY("admin_product_activated");
            break;
        }
        case Bulk::deactivate: {
            const auto r = co_await productsApi().deactivateProductBatch(ids);
            done = r.deactivated;
            errors = r.errors;
            key = TR_KEY("admin_product_deactivated");
            break;
        }
        case Bulk::remove: {
            const auto r = co_await productsApi().deleteProductBatch(ids);
            done = r.deleted;
            errors = r.errors;
            key = TR_KEY("admin_product_deleted");
            break;
        }
        }
        if (!self) {
            co_return;
        }
        _selectedIds.clear();
        _selectedOrder.clear();
        _allSelected = false;
        CatalogueMessages::info(key, done);
        CatalogueMessages::rowErrors(errors);
        co_await loadProducts();
        if (!self) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(kind == Bulk::activate     ? ERR_KEY("root.activate_product.failed")
                    : kind == Bulk::deactivate ? ERR_KEY("root.deactivate_product.failed")
                                               : ERR_KEY("root.delete_product.failed"));
    }
    for (const QString& id : ids) {
        _busyIds.remove(id);
    }
    refreshAll();
}

QCoro::Task<void> ProductListController::activateSelectedProducts() { co_await runBulk(Bulk::activate); }
QCoro::Task<void> ProductListController::deactivateSelectedProducts() { co_await runBulk(Bulk::deactivate); }
QCoro::Task<void> ProductListController::deleteSelectedProducts() { co_await runBulk(Bulk::remove); }

QCoro::Task<bool> ProductListController::importProductsFromFile(QByteArray bytes)
{
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    const QString mark = newMark();
    beginProductBusy(mark);
    co_await acquireWriteSlot();
    if (!self) {
        co_return false;
    }
    bool ok = false;
    int created = 0;
    QStringList errors;
    try {
        const QList<QByteArray> chunks = ProductCsv::splitForUpload(bytes);
        for (const QByteArray& chunk : chunks) {
            const CreateProductCSVResult r = co_await productsApi().createProductCSV(chunk);
            if (!self) {
                co_return false;
            }
            created += r.created;
            errors += r.errors;
        }
        reloadRequested = true;
        // What the service took, and the rows it refused.
        CatalogueMessages::info(TR_KEY("admin_product_imported"), created);
        CatalogueMessages::rowErrors(errors);
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        if (created > 0) {
            reloadRequested = true; // the chunks sent before stay imported
        }
        showFailure(ERR_KEY("root.import_products.failed"));
    }
    releaseWriteSlot();
    endProductBusy(mark);
    co_return ok;
}

QCoro::Task<PaginatedUnits> ProductListController::listUnitsForPicker(int limit, int page,
                                                                     std::optional<QString> search)
{
    QPointer<ProductListController> self(this);
    try {
        co_return co_await unitsApi().listUnits(limit, page, std::move(search));
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.units_list.failed"));
        }
    }
    co_return emptyUnitPage();
}

QCoro::Task<PaginatedUnits> ProductListController::listWsUnitsForPicker(int limit, int page,
                                                                       std::optional<QString> search)
{
    QPointer<ProductListController> self(this);
    try {
        const PaginatedWsUnits reply = co_await wsUnitsApi().listWsUnits(limit, page, std::move(search));
        PaginatedUnits out{{}, reply.page, reply.limit, reply.total, reply.totalPages};
        for (const WsUnit& w : reply.items) {
            out.items.append(Unit{w.id, w.name, w.units, w.createdAt, w.updatedAt});
        }
        co_return out;
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.units_list.failed"));
        }
    }
    co_return emptyUnitPage();
}

QCoro::Task<std::optional<Org>> ProductListController::fetchOrgData(QString inn)
{
    const QString trimmed = inn.trimmed();
    // The registry's data overwrites the directory's entry: an edit.
    if (trimmed.isEmpty() || !checkWriteRights()) {
        co_return std::nullopt;
    }
    QPointer<ProductListController> self(this);
    try {
        co_await orgsApi().fetchUpdate(trimmed);
        if (!self) {
            co_return std::nullopt;
        }
        Org org = co_await orgsApi().getOrg(trimmed);
        co_return org;
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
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
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<ProductListController> self(this);
    try {
        co_await orgsApi().updateOrg(org.copyWith({.fullName = fullName, .inn = inn, .ogrn = ogrn}));
        if (self) {
            _manufacturerCache.remove(inn);
            CatalogueMessages::info(TR_KEY("admin_org_updated"));
        }
        co_return true;
    } catch (...) {
        if (self) {
            showFailure(ERR_KEY("root.update_org.failed"));
        }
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
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
    }
    co_return QList<Org>{};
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
