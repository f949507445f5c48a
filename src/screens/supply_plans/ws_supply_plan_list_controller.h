#pragma once

#include "app/my_controller.h"
#include "app/session/flow_binding.h"
#include "domain/batch_result.h"
#include "domain/orgs/org.h"
#include "domain/products/paginated_products.h"
#include "domain/products/product.h"
#include "domain/stocks/stock.h"
#include "domain/supply_plans/supply_plan.h"
#include "domain/units/paginated_units.h"
#include "domain/units/unit_data.h"
#include "screens/shared/stocks/stock_tree_node.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DocumentsUseCases;
class ManufacturerContacts;
class OrgsUseCases;
class StockTree;
class ProductsUseCases;
class UnitsUseCases;
class WsStocksUseCases;
class WsSupplyPlansUseCases;

// The use cases the supply-plan screen works through; unset ones are taken
// from the service registry on first use.
struct SupplyPlanListServices {
    std::shared_ptr<WsSupplyPlansUseCases> supplyPlans;
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<UnitsUseCases> units;
    std::shared_ptr<DocumentsUseCases> documents;
    // Whether the member may change stocks and plans (owner, assistant or
    // manager); by default asked of the workspace session at every use.
    std::function<bool()> mayWrite;
};

// The state of the supply-plan screen. The tree half: the workspace's stock
// tree (the stock screen's StockTree, shared), its selection and check
// marks, and the stock operations with their messages. The positions half:
// the positions of the selected stock or of every checked stock, the
// selection of position rows, the four position operations and the product
// and organisation services the product form needs. Every change of the
// selection or the check marks reloads the positions.
//
// Views listen under "ws_sp_tree", "ws_sp_toolbar" and "ws_sp_plans".
class WsSupplyPlanListController : public MyController
{
    Q_OBJECT

public:
    static inline const QString kTreeRegion = QStringLiteral("ws_sp_tree");
    static inline const QString kToolbarRegion = QStringLiteral("ws_sp_toolbar");
    static inline const QString kPlansRegion = QStringLiteral("ws_sp_plans");

    explicit WsSupplyPlanListController(SupplyPlanListServices services = {}, QObject* parent = nullptr);
    ~WsSupplyPlanListController() override;

    void onInit() override;

    bool mayWrite() const;
    bool busy() const { return _busy; }

    // --- tree ---
    StockTree& tree();
    const QList<StockTreeNodePtr>& nodes();
    bool treeLoading();
    StockTreeNodePtr selectedNode();
    bool rootSelected();
    std::optional<Stock> selectedStock();
    QStringList checkedStockIds();
    QList<StockTreeNodePtr> flatVisibleNodes();

    // Reloads the tree (restoring expansion, selection and check marks by
    // id), then the positions.
    QCoro::Task<void> loadTree();
    QCoro::Task<void> toggleNode(StockTreeNodePtr node);
    QCoro::Task<void> toggleCheck(StockTreeNodePtr node);
    // The retry of a level that could not be read (of a checked node: its
    // subtree, checked, and the plans again).
    QCoro::Task<void> loadChildrenAgain(StockTreeNodePtr node);
    QCoro::Task<void> selectNode(StockTreeNodePtr node);
    void selectRoot();
    StockTreeNodePtr rootNodeForNode(const StockTreeNodePtr& node);

    QCoro::Task<bool> createStock(QString inn, QString name, QString path, bool isProvider = false);
    QCoro::Task<bool> updateStock(QString id, QString name);
    // Refuses a new parent that is the stock itself or lies below it.
    QCoro::Task<bool> moveStock(Stock stock, Stock newParent);
    QCoro::Task<bool> blockStock(QString id);
    QCoro::Task<bool> unblockStock(QString id);
    QCoro::Task<bool> deleteStock(QString id);

    // --- positions ---
    const QList<SupplyPlan>& plans() const { return _plans; }
    bool plansLoading() const { return _plansLoading; }
    // The last load of the positions failed: the panel says so, with a
    // retry, rather than that the stock has none.
    bool plansFailed() const { return _plansFailed; }
    int plansTotal() const { return _plansTotal; }
    int plansRevision() const { return _plansRevision; }
    // Some stock had more positions than one request returns (1000): the
    // rows shown are not all of them.
    bool plansIncomplete() const { return _plansIncomplete; }
    const QSet<QString>& selectedPlanIds() const { return _selectedPlanIds; }
    std::optional<SupplyPlan> findPlan(const QString& id) const;

    void setPlanSelected(const QString& id, bool selected);
    void selectPlans(const QStringList& ids);
    void clearPlanSelection();

    // Loads the positions of the checked stocks, else of the selected one,
    // else does nothing. Only the latest load started changes the panel.
    QCoro::Task<void> refreshPlans();
    // The tree's selection and check marks changed: load what they show now
    // (clears the panel when nothing is selected or checked).
    QCoro::Task<void> reloadPlansForTree();
    void clearPlans();

    QCoro::Task<bool> createSupplyPlan(std::optional<QStringList> documentIds, std::optional<QString> note,
                                       QString plannedQty, QString productId, QString providerId, QString targetId);
    QCoro::Task<bool> updateSupplyPlan(QString id, std::optional<QString> note, QString plannedQty, QString productId,
                                       QString providerId, QString targetId);
    QCoro::Task<bool> deleteSupplyPlanBatch(QStringList ids);
    QCoro::Task<bool> createSupplyPlanCSV(QByteArray data, std::optional<QStringList> documentIds,
                                          QString providerId, QString targetId);

    // The CSV import of positions from `providerId` to `targetId`, after the
    // documents were chosen (StockCsvUpload): the header checked (the
    // captions of the current language when it does not match), the file
    // sent, and the documents of a file not sent deleted again. Nothing is
    // sent past the workspace and the session of `binding` (where the
    // import was started). True when the import was sent.
    QCoro::Task<bool> importCsv(std::optional<QByteArray> bytes, QStringList documentIds, QString providerId,
                                QString targetId, FlowBinding binding = FlowBinding::current());

    // --- product and organisation services of the product form ---
    QCoro::Task<std::optional<Product>> getProduct(QString id);
    QCoro::Task<std::optional<QString>> createProduct(QString article, QString description, QString fullName,
                                                      std::optional<Org> manufacturer, QString model, QString name,
                                                      UnitData units);
    QCoro::Task<PaginatedProducts> listProducts(int page, int limit, std::optional<QString> search);
    QCoro::Task<PaginatedUnits> listUnits(int page, int limit, std::optional<QString> search);
    QCoro::Task<QList<Org>> searchOrgs(QString query);
    QCoro::Task<std::optional<Org>> fetchOrgData(QString inn);
    QCoro::Task<bool> updateOrg(Org org);
    // The manufacturer's contact, branch and bank-account dialogs, changes
    // under the write rights.
    ManufacturerContacts* manufacturerContacts();

    // --- tree side used by the pickers ---
    QCoro::Task<QList<Stock>> listTopStocks();
    QCoro::Task<QList<Stock>> listChildStocks(QString parentId);

protected:
    void setBusy(bool busy);
    // Refuses with a message when the member may not write.
    bool checkWriteRights();
    // A manufacturer's change refused as the product form's dialogs refuse it.
    bool checkManufacturerRights();

    WsSupplyPlansUseCases& supplyPlansApi();
    WsStocksUseCases& stocksApi();
    ProductsUseCases& productsApi();
    OrgsUseCases& orgsApi();
    UnitsUseCases& unitsApi();
    DocumentsUseCases& documentsApi();

private:
    enum class StockOp { create, update, move, block, unblock, remove };
    QCoro::Task<bool> runStockOp(StockOp op, QString id, QString name, QString inn, QString path, bool isProvider,
                                 QString newParentId);
    // What a position operation that went through does with the panel.
    enum class PlansAfter { kept, reloaded, deselectedAndReloaded };
    template <typename Call>
    QCoro::Task<bool> runPlanOperation(Call call, QString failureKey, PlansAfter after);
    template <typename T, typename Call>
    QCoro::Task<T> runFormRequest(Call call, T fallback, QString failureKey);
    QCoro::Task<void> loadPlansForStock(QString stockId);
    QCoro::Task<void> loadPlansForChecked(QStringList ids);
    void beginPlansLoad();

    SupplyPlanListServices _services;
    ManufacturerContacts* _contacts = nullptr;
    StockTree* _tree = nullptr;
    bool _busy = false;

    QList<SupplyPlan> _plans;
    bool _plansLoading = false;
    bool _plansFailed = false;
    int _plansTotal = 0;
    int _plansRevision = 0;
    bool _plansIncomplete = false;
    QSet<QString> _selectedPlanIds;
    quint64 _plansGeneration = 0;
};
