#pragma once

#include "app/my_controller.h"
#include "app/session/flow_binding.h"
#include "domain/products/paginated_products.h"
#include "domain/products/product.h"
#include "domain/units/paginated_units.h"
#include "domain/units/unit_data.h"
#include "domain/stocks/stock_product_entry.h"
#include "domain/stocks/ws_stocks_repository.h"
#include "screens/shared/stocks/stock_tree.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DocumentsUseCases;
class ManufacturerContacts;
class OrgsUseCases;
class ProductsUseCases;
class UnitsUseCases;
class UserUseCases;
class WsStocksUseCases;
struct Org;

// What the stock screen's controller talks to; tests set them, the screen
// takes them from the service registry.
struct WsStockListServices {
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<UserUseCases> users;
    // The unit sets the product form offers; taken from the registry on
    // first use.
    std::shared_ptr<UnitsUseCases> units;
    // Whether the member may change stocks and balances (manager rights or
    // above); by default asked of the workspace session.
    std::function<bool()> mayWrite;
    // Deletes the documents of an upload that was not sent; taken from the
    // registry on first use.
    std::shared_ptr<DocumentsUseCases> documents;
};

// State of the stock screen: the stock tree (shared with the supply-plan
// screen), the balances of the selected stock or the sum over the checked
// stocks, and the stock and product operations. Every operation reports its
// own outcome through the notifier and answers whether it succeeded.
//
// Views are told by id: "ws_stock_tree", "ws_stock_toolbar",
// "ws_stock_products".
class WsStockListController : public MyController {
    Q_OBJECT

public:
    static inline const QString treeView = QStringLiteral("ws_stock_tree"); // not a key
    static inline const QString toolbarView = QStringLiteral("ws_stock_toolbar"); // not a key
    static inline const QString productsView = QStringLiteral("ws_stock_products"); // not a key

    explicit WsStockListController(WsStockListServices services = {}, QObject* parent = nullptr);
    ~WsStockListController() override;

    void onInit() override;

    // The tree.
    StockTree* tree() const;
    QCoro::Task<void> loadTree();
    QCoro::Task<void> toggleNode(StockTreeNodePtr node);
    QCoro::Task<void> toggleCheck(StockTreeNodePtr node);
    // The retry of a level that could not be read (of a checked node: its
    // subtree, checked, and the balances again).
    QCoro::Task<void> loadChildrenAgain(StockTreeNodePtr node);
    QCoro::Task<void> selectNode(StockTreeNodePtr node);
    void selectRoot();
    QCoro::Task<QList<Stock>> listTopStocks();
    QCoro::Task<QList<Stock>> listChildStocks(QString parentId);

    // The balances.
    const QList<StockProductEntry>& products() const { return _products; }
    bool productsLoading() const { return _productsLoading; }
    int productsTotal() const { return _productsTotal; }
    int productsRevision() const { return _productsRevision; }
    // The last load failed: the panel shows the failure and offers nothing.
    bool productsFailed() const { return _productsFailed; }
    const QStringList& selectedProductIds() const { return _selectedProductIds; }
    void setSelectedProductIds(QStringList ids);
    bool busy() const { return _busy; }
    bool isMultiStockMode() const { return tree()->checkedIds().size() > 1; }
    QCoro::Task<void> refreshProducts();
    // The stock whose own balances the panel shows: the selected stock when
    // nothing is checked, the one checked stock otherwise; none for a sum.
    std::optional<QString> shownStockId() const;
    // The product's own balance on one stock: taken from the panel when it
    // holds that stock's own balances, otherwise read from the service. None
    // when the stock does not hold the product or the read fails.
    QCoro::Task<std::optional<QString>> balanceOn(QString stockId, QString productId);

    // What the toolbars offer (each also needs the member's rights to change).
    bool mayWrite() const;
    bool canCreateStock() const;
    bool canChangeSelectedStock() const;
    // A: an add or a CSV import into the selected stock.
    bool canAddToSelected() const;
    // B: a move or an inventory of the ticked products of the selected
    // stock; only while the panel shows that stock's own balances.
    bool canOperateOnTicked() const;
    // C: save the ticked products to a file.
    bool canSaveTicked() const;
    // The ticked products in the order of the panel's rows.
    QList<StockProductEntry> tickedProducts() const;

    // Stock operations.
    QCoro::Task<bool> createStock(QString inn, QString name, QString path, bool isProvider = false);
    QCoro::Task<bool> updateStock(QString id, QString name);
    QCoro::Task<bool> moveStock(QString id, QString newParentId);
    QCoro::Task<bool> deleteStock(QString id);
    QCoro::Task<bool> blockStock(QString id);
    QCoro::Task<bool> unblockStock(QString id);

    // Product operations. Quantities are exact decimal texts ("," or ".");
    // an unusable one refuses the operation before anything is sent.
    QCoro::Task<bool> addProductToStock(QString stockId, QString productId, QString quantity,
                                        std::optional<QString> note, std::optional<QStringList> documentIds);
    QCoro::Task<bool> moveProduct(QString fromStockId, QString toStockId, ProductQuantities quantities,
                                  std::optional<QString> note, std::optional<QStringList> documentIds);
    QCoro::Task<bool> inventoryStock(QString stockId, ProductQuantities quantities, std::optional<QString> note,
                                     std::optional<QStringList> documentIds);
    QCoro::Task<bool> addProductCSV(QByteArray data, std::optional<QStringList> documentIds, QString stockId);
    QCoro::Task<bool> inventoryCSV(QByteArray data, std::optional<QStringList> documentIds, QString stockId);
    // A file picked for an upload to the stock (its products added, or taken
    // as its inventory) with the documents uploaded for it: normalised and
    // sent, each refusal shown. The documents are deleted again when the
    // file is not sent (none picked, empty, a header that does not match)
    // or the service refuses it; nothing is sent or deleted past the
    // workspace and the session of `binding` (the upload's). True when sent.
    QCoro::Task<bool> uploadCsv(std::optional<QByteArray> picked, QStringList documentIds, QString stockId,
                                bool inventory, FlowBinding binding);

    // Wrappers for the dialogs.
    QCoro::Task<PaginatedProducts> listProducts(int page, int limit, std::optional<QString> search);
    QCoro::Task<QList<Org>> searchOrgs(QString query);
    // What the product form needs to make a product on the way.
    QCoro::Task<std::optional<Product>> getProduct(QString id);
    QCoro::Task<std::optional<QString>> createProduct(QString article, QString description, QString fullName,
                                                      std::optional<Org> manufacturer, QString model, QString name,
                                                      UnitData units);
    QCoro::Task<PaginatedUnits> listUnits(int page, int limit, std::optional<QString> search);
    QCoro::Task<std::optional<Org>> fetchOrgData(QString inn);
    QCoro::Task<bool> updateOrg(Org org);
    // The manufacturer's contact, branch and bank-account dialogs, changes
    // under the write rights.
    ManufacturerContacts* manufacturerContacts();

    // The balances of several stocks merged by product in order of first
    // appearance, with exact sums. A part that is not a number is never read
    // as zero: the row then shows that text.
    static QList<StockProductEntry> mergeBalances(const QList<StockProductEntry>& entries);

private:
    const WsStockListServices& services() const;
    QCoro::Task<void> reloadProductsAfterTree();
    QCoro::Task<void> loadProductsForNode(StockTreeNodePtr node);
    QCoro::Task<void> loadProductsForChecked();
    void clearProducts();
    void setBusy(bool busy);
    void updateAll();
    bool checkRights();
    // A manufacturer's change refused as the product form's dialogs refuse it.
    bool checkManufacturerRights();
    // One call on the tree; its outcome is said whatever becomes of the page.
    // While the page is there, `beforeReload` runs after a success, then the
    // tree is read again.
    template <typename Call>
    QCoro::Task<bool> runStockOperation(Call call, QString infoKey, QString failureKey,
                                        std::function<void()> beforeReload = {});
    template <typename Call>
    QCoro::Task<bool> runProductOperation(Call call, QString failureKey);

    mutable WsStockListServices _services;
    mutable bool _servicesResolved = false;
    ManufacturerContacts* _contacts = nullptr;
    mutable StockTree* _tree = nullptr;
    QList<StockProductEntry> _products;
    bool _productsLoading = false;
    int _productsTotal = 0;
    int _productsRevision = 0;
    bool _productsFailed = false;
    // The stock whose own balances `_products` holds; none for a sum.
    std::optional<QString> _productsStockId;
    QStringList _selectedProductIds;
    bool _busy = false;
    int _productsGeneration = 0;
};
