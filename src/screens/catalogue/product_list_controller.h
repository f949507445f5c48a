#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "app/session/flow_binding.h"
#include "domain/orgs/org.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"
#include "domain/products/paginated_products.h"
#include "domain/products/product.h"
#include "domain/units/paginated_units.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class ManufacturerContacts;
class OrgsUseCases;
class ProductsUseCases;
class UnitsUseCases;
class WsOrgsUseCases;
class WsUnitsUseCases;

// The use cases the product list works through; unset ones are taken
// from the service registry on first use.
struct ProductListServices {
    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<WsOrgsUseCases> wsOrgs;
    std::shared_ptr<UnitsUseCases> units;
    std::shared_ptr<WsUnitsUseCases> wsUnits;
    // Whether the member may change products and manufacturers (manager
    // rights or above); by default asked of the workspace session.
    std::function<bool()> mayWrite;
};

// State of the connected workspace's product list: pages of 20 with the
// manufacturers filled in from the directory, the selection and busy marks
// (its list state), every product operation, the CSV import, and the data
// sources of the product form's pickers. Views listen under
// "product_list_table", "product_list_toolbar" and "product_list_dialogs".
class ProductListController : public MyController, public ListState<Product, QString>
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    // Select-all under a search reads the search's pages this large.
    static constexpr int kSelectAllPageSize = 100;
    // The busy mark of creates and imports (counted: one a run).
    static inline const QString kNewMark = QStringLiteral("__new__");

    explicit ProductListController(ProductListServices services = {}, QObject* parent = nullptr);

    void onInit() override;

    // Queries.
    bool isCreateProductSubmitting() const { return isBusy(kNewMark); }
    bool hasBusyProducts() const { return hasBusyRows(); }
    bool hasSelectedProducts() const { return hasSelection(); }
    int selectedProductsCount() const { return selectedCount(); }
    QStringList selectedProductIds() const { return selectedIds(); }
    bool isProductBusy(const QString& id) const { return isBusy(id); }
    bool mayWrite() const;
    // The organisation use cases the manufacturer operations go through.
    std::shared_ptr<OrgsUseCases> orgsUseCases();
    // The manufacturer's contact, branch and bank-account dialogs, changes
    // under the write rights.
    ManufacturerContacts* manufacturerContacts();
    std::optional<Product> findProduct(const QString& id) const { return findRow(id); }

    const QList<Product>& products() const { return rows(); }
    const QHash<QString, Org>& manufacturerCache() const { return _manufacturerCache; }

    // Loading and paging.
    QCoro::Task<void> loadProducts() { return reload(); }
    using ScrollPage = ListPage<Product>;
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset) { return fetchPage(reset); }
    QCoro::Task<PaginatedProducts> listProductsForPicker(int limit, int page, std::optional<QString> search);
    QCoro::Task<QList<Product>> getProductBatch(QStringList ids);

    // Selection and busy marks.
    void setProductSelected(const QString& id, bool selected) { setSelected(id, selected); }
    QCoro::Task<void> selectAllFilteredAsync() { return selectAll(); }
    void beginProductBusy(const QString& id) { beginBusy(id); }
    void endProductBusy(const QString& id) { endBusy(id); }

    // Products. Each operation says its outcome to the user who asked
    // whatever becomes of the page; a create goes on to its end when the
    // page is left meanwhile, but not past the workspace and the session it
    // was asked in.
    QCoro::Task<bool> createProduct(QString name, QString fullName, QString model, QString article,
                                    QString description, std::optional<Org> manufacturer, UnitData units);
    // Each reports its own refusal or failure once; true when stored.
    QCoro::Task<bool> updateProduct(QString id, QString name, QString fullName, QString model, QString article,
                                    QString description);
    QCoro::Task<bool> updateProductUnits(QString id, UnitData units);
    QCoro::Task<bool> activateProduct(Product product);
    QCoro::Task<bool> deactivateProduct(Product product);
    QCoro::Task<bool> deleteProduct(Product product);
    // One batch call over the selected products.
    QCoro::Task<void> activateSelectedProducts();
    QCoro::Task<void> deactivateSelectedProducts();
    QCoro::Task<void> deleteSelectedProducts();
    // Sends normalised CSV bytes in chunks, one after another, and reports
    // the result through the notifier. `headerLine` is the file's line of
    // the header (CsvImportResult::headerLine): an import cut off midway
    // says from which line of the file nothing was stored. The upload goes
    // on to its end when the controller is gone meanwhile (its page left),
    // but not past the workspace and the session it started in: once either
    // has ended it sends no further chunk and says how far it got; true when
    // every chunk was answered.
    QCoro::Task<bool> importProductsFromFile(QByteArray bytes, int headerLine = 1);

    // Unit picker sources; failures are shown and give an empty page.
    QCoro::Task<PaginatedUnits> listUnitsForPicker(int limit = 20, int page = 1,
                                                   std::optional<QString> search = std::nullopt);
    QCoro::Task<PaginatedUnits> listWsUnitsForPicker(int limit = 20, int page = 1,
                                                     std::optional<QString> search = std::nullopt);

    // Manufacturers in the global directory. fetchOrgData refreshes the
    // entry from the outside registry and then reads it; like updateOrg it
    // needs the write rights.
    QCoro::Task<std::optional<Org>> fetchOrgData(QString inn);
    QCoro::Task<bool> updateOrg(Org org);
    QCoro::Task<QList<Org>> searchOrgsForManufacturer(QString query);
    QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, std::optional<int> limit = std::nullopt,
                                                        std::optional<int> page = std::nullopt,
                                                        std::optional<QString> search = std::nullopt);
    QCoro::Task<PaginatedBranches> listBranches(QString inn, std::optional<int> limit = std::nullopt,
                                                std::optional<int> page = std::nullopt,
                                                std::optional<QString> search = std::nullopt);
    QCoro::Task<QStringList> getEmails(QString inn);
    QCoro::Task<QStringList> getPhones(QString inn);

    // The page with each manufacturer that lacks a short name replaced by
    // the directory's (or the workspace's) entry, looked up once per INN.
    QCoro::Task<QList<Product>> enrichWithManufacturers(QList<Product> page);

private:
    enum class Bulk { activate, deactivate, remove };
    // One page of products for a search; the table's pages also get their
    // manufacturers filled in.
    QCoro::Task<ListFetch<Product>> fetchProducts(int page, int limit, QString search, bool enrich);
    QCoro::Task<void> runSelectedBulk(Bulk kind);
    QCoro::Task<ListBulkResult> bulkCall(Bulk kind, QStringList ids);
    QCoro::Task<bool> setActive(Product product, bool active);
    // One write to an existing product: refused without manager rights, the
    // row busy meanwhile, a failure shown with `failedKey`.
    QCoro::Task<bool> writeProduct(QString id, std::function<QCoro::Task<void>()> write, QString failedKey);
    struct Upload {
        bool complete = false; // every chunk answered
        bool anyStored = false; // some chunk answered: the table reloads
    };
    // The chunks of an import, sent with the use cases given while `binding`
    // holds, its result shown; it reads nothing of a controller, so it ends
    // also when the page is left meanwhile.
    static QCoro::Task<Upload> upload(std::shared_ptr<ProductsUseCases> products, QByteArray bytes, int headerLine,
                                      FlowBinding binding);

    ProductsUseCases& productsApi();
    OrgsUseCases& orgsApi();
    WsOrgsUseCases& wsOrgsApi();
    UnitsUseCases& unitsApi();
    WsUnitsUseCases& wsUnitsApi();

    ProductListServices _services;
    QHash<QString, Org> _manufacturerCache;
    ManufacturerContacts* _contacts = nullptr;
};
