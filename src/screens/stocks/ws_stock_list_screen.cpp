/*
 * Shows a tree of stocks beside a table of the products in the chosen stocks, and runs the actions
 * on both. The controller holds the tree, the selection, the ticks and the products; its three
 * views call rebuildToolbar, rebuildTree and rebuildProducts, which redraw from that state. User
 * input goes back to the controller, directly or through a coroutine that asks in dialogs first.
 * Since the screen or the controller can be destroyed while a dialog is open, these coroutines
 * copy what they need beforehand and check QPointer guards after waiting, wherever they go on
 * using either.
 */
#include "screens/stocks/ws_stock_list_screen.h"

#include "app/controller_registry.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/text/exact_decimal.h"
#include "app/session/flow_binding.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/unsent_documents.h"
#include "screens/shared/journal/product_journal_dialog.h"
#include "screens/shared/stocks/stock_csv.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "screens/shared/stocks/stock_paths.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/stocks/stock_split_body.h"
#include "screens/shared/stocks/stock_toolbar_button.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_create_flow_over.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_card.h"
#include "ui/kit/my_shadow.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "core/utils/detach_task.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The children of a stock, from the list while it lives (none after).
QCoro::Task<QList<Stock>> childStocks(QPointer<WsStockListController> c, QString id)
{
    if (!c)
        co_return QList<Stock>{};
    // The controller is not touched again after this wait, so one check before it is enough.
    QList<Stock> l = co_await c->listChildStocks(id);
    co_return l;
}

// The stock picker's loader of children over the list.
StockChildrenLoader childStocksOf(QPointer<WsStockListController> c)
{
    // A plain lambda that only forwards: childStocks takes both arguments by value, so its
    // coroutine frame owns them even if the loader is destroyed while the request is running.
    return [c](QString id) { return childStocks(c, std::move(id)); };
}

// The "add" of the product searches.
CreateProductFunction createProductAction(QPointer<WsStockListController> c)
{
    // The widget arrives at call time, so the creation flow opens over whatever dialog asked for
    // it and not over a parent fixed in advance.
    return [c](QWidget* context) { return createProductOver(c, context); };
}

// Units are optional on an entry. Without them the name is empty, so the unit cell stays blank and
// the product still gets its row.
QString baseUnitName(const StockProductEntry& p)
{
    return p.productUnits ? p.productUnits->base.name : QString();
}

// The field names here are the contract with productRows, which fills cells under the same names,
// and with openJournalFor, which reads some of them back. Renaming one means changing all three.
// Titles are translated on each call, so a rebuild picks up the current language.
QList<GenericTableColumn> productColumns()
{
    QList<GenericTableColumn> c;
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    // This column carries the row ticks. Its cell text is left empty in productRows, and
    // openJournalFor ignores activation of it.
    check.enableRowChecked = true;
    c << check;
    c << GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("admin_product_name")), 200, 120};
    c << GenericTableColumn{QStringLiteral("model"), kitTranslate(TR_KEY("ws_stock_col_model")), 150, 100};
    c << GenericTableColumn{QStringLiteral("article"), kitTranslate(TR_KEY("admin_product_article")), 130, 90};
    c << GenericTableColumn{QStringLiteral("manufacturer"), kitTranslate(TR_KEY("admin_product_manufacturer")), 160,
                            100};
    c << GenericTableColumn{QStringLiteral("unit"), kitTranslate(TR_KEY("ws_stock_col_unit")), 90, 60};
    c << GenericTableColumn{QStringLiteral("balance"), kitTranslate(TR_KEY("ws_stock_quantity")), 110, 80};
    return c;
}

// Adding the buttons to the layout makes them children of the returned widget, which then owns
// them. The caller keeps its list only to reach them later.
QWidget* buttonRow(const QList<StockToolbarButton*>& buttons)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (StockToolbarButton* b : buttons)
        row->addWidget(b);
    // The trailing stretch takes up the spare width, so the buttons stay together at the left.
    row->addStretch(1);
    return w;
}

} // namespace

// Builds the widgets once; later changes only pass new actions, rows or parameters to them. A null
// controller is allowed and makes the screen create its own.
WsStockListScreen::WsStockListScreen(WsStockListController* controller, QWidget* parent)
    : ListScreen(parent)
{
    setObjectName(QStringLiteral("WsStockListScreen"));
    // The registry is given the controller before anything is read from it, and the member holds
    // what put returns. The destructor looks the same entry up again.
    _controller =
        ControllerRegistry::instance().put(controller != nullptr ? controller : new WsStockListController);
    // Callbacks capture this guarded pointer instead of the raw one, because they can be called
    // after the screen is gone.
    QPointer<WsStockListScreen> self(this);
    _refresh = new StockToolbarButton(StockGlyph::refresh, StockColors::blue, TR_KEY("refresh"));
    _refresh->setObjectName(QStringLiteral("stockRefresh"));

    // The tree card: toolbar and tree.
    _stockButtons = {
        new StockToolbarButton(StockGlyph::add, StockColors::green, TR_KEY("ws_stock_create")),
        new StockToolbarButton(StockGlyph::move, StockColors::blue, TR_KEY("ws_stock_move")),
        new StockToolbarButton(StockGlyph::edit, StockColors::amber, TR_KEY("ws_stock_edit")),
        new StockToolbarButton(StockGlyph::lock, StockColors::orange, TR_KEY("ws_stock_block")),
        new StockToolbarButton(StockGlyph::remove, StockColors::red, TR_KEY("ws_stock_delete")),
    };
    // The row takes the buttons in list order, and rebuildToolbar addresses them by index, so
    // inserting or moving one in the list shifts the meaning of the indexes there.
    _treeToolbar = buttonRow(_stockButtons);
    _treeSpinner = new KitProgressRing(28, 2.6);
    _treeList = new StockTreeRowList(0);
    auto* treeInner = new QWidget;
    auto* treeColumn = new QVBoxLayout(treeInner);
    treeColumn->setContentsMargins(12, 8, 12, 8);
    treeColumn->setSpacing(0);
    treeColumn->addWidget(_treeToolbar);
    treeColumn->addSpacing(12);
    // The spinner, the failure notice and the list share the space under the toolbar, each with
    // stretch 1. rebuildTree shows exactly one of them at a time, so whichever is visible gets the
    // whole area.
    treeColumn->addWidget(_treeSpinner, 1, Qt::AlignCenter);
    _treeFailed = new KitLoadFailed(TR_KEY("ws_stock_picker_failed"), [self] {
        if (self)
            detachTask(self->_controller->loadTree());
    });
    _treeFailed->setObjectName(QStringLiteral("stockTreeFailed"));
    // Hidden from the start so that it cannot show before the first rebuildTree has decided on it.
    _treeFailed->hide();
    treeColumn->addWidget(_treeFailed, 1);
    treeColumn->addWidget(_treeList, 1);
    auto* card = new MyCard(MyShadow(MyShadowPosition::bottom, 1), treeInner);
    _treeCard = card;

    // The products panel: toolbar above the table.
    _productButtons = {
        new StockToolbarButton(StockGlyph::add, StockColors::green, TR_KEY("ws_stock_add_product")),
        new StockToolbarButton(StockGlyph::transfer, StockColors::green, TR_KEY("ws_stock_transfer")),
        new StockToolbarButton(StockGlyph::inventory, StockColors::blue, TR_KEY("ws_stock_inventory")),
        new StockToolbarButton(StockGlyph::save, StockColors::amber, TR_KEY("ws_stock_save_to_file")),
        new StockToolbarButton(StockGlyph::csvAdd, StockColors::green, TR_KEY("ws_stock_add_product_csv")),
        new StockToolbarButton(StockGlyph::csvInventory, StockColors::blue, TR_KEY("ws_stock_inventory_csv")),
    };
    // Created once and handed to the table as its header view on each rebuildProducts, so the
    // buttons survive the change of table parameters.
    _productToolbar = buttonRow(_productButtons);
    _productToolbar->setContentsMargins(8, 8, 8, 0);
    _counter = MyText::data(QStringLiteral("0"), MyTextType::bodySmall);
    _counter->setMuted(true);
    _counter->setFontWeight(600);
    // The table starts with blank parameters; columns, rows and callbacks come with the first
    // rebuildProducts at the end of the constructor.
    _table = new GenericTable(GenericTableParams{});
    auto* products = new QWidget;
    auto* productsColumn = new QVBoxLayout(products);
    productsColumn->setContentsMargins(0, 0, 0, 0);
    productsColumn->addWidget(_table);

    _body = new StockSplitBody(_treeCard, products);
    _body->setContentsMargins(0, 0, 0, 10);

    // Each view is registered under its own id, so the controller can refresh the toolbar, the
    // tree or the products without redrawing the other two.
    _controller->addView(this, [self] {
        if (self)
            self->rebuildToolbar();
    }, WsStockListController::toolbarView);
    _controller->addView(this, [self] {
        if (self)
            self->rebuildTree();
    }, WsStockListController::treeView);
    _controller->addView(this, [self] {
        if (self)
            self->rebuildProducts();
    }, WsStockListController::productsView);

    setUpPage(TR_KEY("ws_nav_warehouses"), _refresh, nullptr, _body);
    // The first fill is done by hand from the controller's present state, which may already hold
    // data when the controller was passed in. It has to come after all widgets exist, because the
    // rebuild methods use them without null checks.
    rebuildToolbar();
    rebuildTree();
    rebuildProducts();
}

// Unregisters only its own controller. If a newer screen has put another one in the registry
// before this one is destroyed, an unconditional remove would take away the controller in use.
WsStockListScreen::~WsStockListScreen()
{
    if (ControllerRegistry::instance().find<WsStockListController>() == _controller)
        ControllerRegistry::instance().remove<WsStockListController>();
}

// Tree rows and table parameters are made afresh by these two calls. The toolbar buttons are
// lasting widgets and are not rebuilt here.
void WsStockListScreen::themeChanged()
{
    rebuildTree();
    rebuildProducts();
}

// Recomputes which actions are available. A button whose condition does not hold gets an empty
// action, so the conditions live here and in the controller and not in the buttons.
void WsStockListScreen::rebuildToolbar()
{
    QPointer<WsStockListScreen> self(this);
    // Turns a pointer to one of the flow methods into a button action. The guard is checked at the
    // click, not when the action is made, and the returned task is not kept: the flow goes on by
    // itself after its first wait.
    const auto flow = [self](QCoro::Task<void> (WsStockListScreen::*f)()) -> std::function<void()> {
        return [self, f] {
            if (self)
                (self.data()->*f)();
        };
    };
    StockTree* tree = _controller->tree();
    // Reload is withheld while the tree is loading or the controller is busy, so a second load
    // cannot be started from this button on top of a running operation.
    _refresh->setAction(tree->treeLoading() || _controller->busy() ? std::function<void()>() : [self] {
        if (self)
            detachTask(self->_controller->loadTree());
    });
    // Indexes follow the list in the constructor: 0 creates, 1 moves, 2 renames, 3 blocks or
    // unblocks, 4 deletes. Creating has its own condition because it also works with the root row
    // selected, while the other four need a selected stock.
    _stockButtons[0]->setAction(_controller->canCreateStock() ? flow(&WsStockListScreen::createStock) : nullptr);
    const bool change = _controller->canChangeSelectedStock();
    _stockButtons[1]->setAction(change ? flow(&WsStockListScreen::moveSelectedStock) : nullptr);
    _stockButtons[2]->setAction(change ? flow(&WsStockListScreen::renameSelectedStock) : nullptr);
    // With no selected node this is false, so the button falls back to the "block" look and never
    // reads a null node.
    const bool blocked = tree->selectedNode() && tree->selectedNode()->stock.isBlocked;
    // One button serves both directions. The look follows the stock's state here, and
    // toggleBlockSelected reads that state again when clicked.
    _stockButtons[3]->setLook(blocked ? StockGlyph::unlock : StockGlyph::lock,
                              blocked ? StockColors::green : StockColors::orange,
                              blocked ? TR_KEY("ws_stock_unblock") : TR_KEY("ws_stock_block"));
    _stockButtons[3]->setAction(change ? flow(&WsStockListScreen::toggleBlockSelected) : nullptr);
    _stockButtons[4]->setAction(change ? flow(&WsStockListScreen::deleteSelectedStock) : nullptr);

    // Three separate conditions: adding and both CSV imports need a stock that can be added to,
    // transfer and inventory need ticked products that can be operated on, and saving to a file
    // has a condition of its own.
    const bool a = _controller->canAddToSelected();
    const bool b = _controller->canOperateOnTicked();
    const bool c = _controller->canSaveTicked();
    _productButtons[0]->setAction(a ? flow(&WsStockListScreen::addProduct) : nullptr);
    _productButtons[1]->setAction(b ? flow(&WsStockListScreen::transferTicked) : nullptr);
    _productButtons[2]->setAction(b ? flow(&WsStockListScreen::inventoryTicked) : nullptr);
    _productButtons[3]->setAction(c ? flow(&WsStockListScreen::saveTickedToFile) : nullptr);
    // The lambda is called with an argument, so it cannot go through flow. The other branch spells
    // out std::function because a capturing lambda and nullptr have no common type for the
    // conditional.
    _productButtons[4]->setAction(a ? [self] {
        if (self)
            detachTask(self->importCsv(false));
    }
                                    : std::function<void()>());
    _productButtons[5]->setAction(a ? [self] {
        if (self)
            detachTask(self->importCsv(true));
    }
                                    : std::function<void()>());
}

// Replaces all lines of the tree from the controller's state. Nothing about expansion, ticks or
// selection is kept in the row widgets, so such a change must go through the controller to be
// seen.
void WsStockListScreen::rebuildTree()
{
    StockTree* tree = _controller->tree();
    const bool loading = tree->treeLoading();
    // A tree that could not be loaded is no empty one: said so, with a retry.
    const bool failed = !loading && tree->loadFailed() && tree->roots().isEmpty();
    _treeSpinner->setVisible(loading);
    _treeFailed->setVisible(failed);
    _treeList->setVisible(!loading && !failed);
    // The list is hidden in both cases, so its old lines can stay until the next successful pass
    // replaces them.
    if (loading || failed)
        return;
    QPointer<WsStockListScreen> self(this);
    QList<QWidget*> rows;
    // The root row is no stock and has no node behind it. It is always the first line, even for an
    // empty tree, which leaves a way to select the root and create a top-level stock.
    StockTreeRow::Look root;
    root.rootRow = true;
    root.showExpander = true;
    root.selected = tree->rootSelected();
    root.name = kitTranslate(TR_KEY("ws_nav_warehouses"));
    root.divider = true;
    auto* rootRow = new StockTreeRow(root);
    rootRow->setObjectName(QStringLiteral("stockRootRow"));
    rootRow->setOnTap([self] {
        if (self)
            self->_controller->selectRoot();
    });
    rows << rootRow;
    const QString badge = kitTranslate(TR_KEY("ws_stock_provider"));
    // Only nodes that are visible now get a row, already flattened in display order; the level in
    // the look is what expresses the nesting.
    for (const StockTreeNodePtr& node : tree->flatVisibleNodes()) {
        StockTreeRow::Look look;
        look.level = node->level();
        look.expandable = node->hasChildren();
        look.expanded = node->expanded;
        look.loading = node->loading;
        look.showCheck = true;
        look.checked = tree->isChecked(node->stock.id);
        // A selected root rules out a selected stock row, so the two are never highlighted
        // together. Comparison is by id, so it does not depend on both pointers being the same
        // object.
        look.selected = !tree->rootSelected() && tree->selectedNode()
                        && tree->selectedNode()->stock.id == node->stock.id;
        look.blocked = node->stock.isBlocked;
        look.provider = node->stock.isProvider;
        // A top-level stock stands for its organisation: its mark and tax number.
        look.icon = look.level <= 1 ? StockGlyph::organisation
                                    : (node->stock.isProvider ? StockGlyph::provider : StockGlyph::stock);
        look.name = node->stock.isBlocked
                        ? Translator::translate(TR_KEY("ws_stock_blocked_name"), {{QStringLiteral("name"), node->stock.name}})
                        : node->stock.name;
        look.subtitle = look.level <= 1 ? node->stock.inn : QString();
        // The badge text is set on every row, provider or not; whether the stock is a provider is
        // told by the separate flag above.
        look.badge = badge;
        look.divider = true;
        auto* row = new StockTreeRow(look);
        row->setObjectName(QStringLiteral("stockRow:") + node->stock.id);
        // The node pointer is captured by copy, so each row acts on its own node and not on a
        // position that could shift when the tree changes.
        row->setOnTap([self, node] {
            if (self)
                detachTask(self->_controller->selectNode(node));
        });
        row->setOnToggle([self, node] {
            if (self)
                detachTask(self->_controller->toggleNode(node));
        });
        row->setOnCheck([self, node] {
            if (self)
                detachTask(self->_controller->toggleCheck(node));
        });
        rows << row;
        // The failure line goes right below its parent row, where the children would be. While a
        // retry is running it is left out and the row shows its loading state instead. This covers
        // one level; a failed load of the whole tree is handled at the top of the method.
        if (node->childrenFailed && !node->loading) {
            rows << makeStockLevelFailedLine(look.level, [self, node] {
                if (self)
                    detachTask(self->_controller->loadChildrenAgain(node));
            });
        }
    }
    _treeList->setLines(rows);
}

// Expects the query in lower case, since only the product's fields are lowered here; both
// productRows and rebuildProducts lower it first. An empty query matches everything.
bool WsStockListScreen::productMatches(const StockProductEntry& p, const QString& q)
{
    if (q.isEmpty())
        return true;
    // A match in any one field is enough. The balance is searched in its stored form and not as
    // formatDecimal shows it, so a query has to fit the stored text.
    return p.productName.toLower().contains(q) || p.productModel.toLower().contains(q)
           || p.productArticle.toLower().contains(q) || p.manufacturerName.toLower().contains(q)
           || (p.productUnits && p.productUnits->base.name.toLower().contains(q)) || p.balance.contains(q);
}

// Ticked products are exempt from the search, so a filter cannot hide something an operation would
// still act on. With A ticked, B and C not, and a search that matches only C, the rows are A, then
// C. Within each group the order of the input is kept.
QList<GenericTableRow> WsStockListScreen::productRows(const QList<StockProductEntry>& products,
                                                      const QStringList& ticked, const QString& search)
{
    const QString q = search.toLower();
    QList<GenericTableRow> ticks;
    QList<GenericTableRow> others;
    for (const StockProductEntry& p : products) {
        const bool isTicked = ticked.contains(p.productId);
        if (!isTicked && !productMatches(p, q))
            continue;
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("check"), QString());
        cells.insert(QStringLiteral("name"), p.productName);
        cells.insert(QStringLiteral("model"), p.productModel);
        cells.insert(QStringLiteral("article"), p.productArticle);
        cells.insert(QStringLiteral("manufacturer"), p.manufacturerName);
        cells.insert(QStringLiteral("unit"), baseUnitName(p));
        cells.insert(QStringLiteral("balance"), formatDecimal(p.balance));
        // The product id becomes the row key. Ticking and opening the journal get back to the
        // product through this key, so neither depends on the row's position.
        GenericTableRow row(cells, isTicked, p.productId);
        (isTicked ? ticks : others).append(row);
    }
    return ticks + others;
}

// Searching is done here over the products the controller already holds, not by a new request. The
// rebuild also brings the counter up to date.
void WsStockListScreen::setSearchText(const QString& text)
{
    _searchText = text;
    rebuildProducts();
}

void WsStockListScreen::rebuildProducts()
{
    QPointer<WsStockListScreen> self(this);
    const QList<StockProductEntry>& products = _controller->products();
    const QString q = _searchText.toLower();
    // Counts real matches only. Ticked rows that stay visible without matching are not included,
    // so the table can show more rows than this number.
    int matching = 0;
    for (const StockProductEntry& p : products)
        if (productMatches(p, q))
            ++matching;
    // Without a search the counter is the total alone; with one it is matches over total, for
    // example "2/40" when two products match out of forty.
    _counter->setText(_searchText.isEmpty() ? QString::number(_controller->productsTotal())
                                            : QString::number(matching) + QLatin1Char('/')
                                                  + QString::number(_controller->productsTotal()));

    GenericTableParams p;
    p.tableId = QStringLiteral("ws_stock_products_v2"); // not a key
    p.columns = productColumns();
    p.rows = productRows(products, _controller->selectedProductIds(), _searchText);
    p.height = 600;
    p.loading = _controller->productsLoading();
    p.busy = _controller->busy();
    p.searchHint = TR_KEY("filter");
    // Products can come from the selected stock or from checked stocks. With either present an
    // empty table means there are no products; with neither, the text asks for a selection.
    p.emptyText = _controller->tree()->selectedNode() || !_controller->tree()->checkedIds().isEmpty()
                      ? TR_KEY("ws_stock_no_products")
                      : TR_KEY("ws_stock_select_hint");
    p.loadFailed = _controller->productsFailed();
    p.onSearchChanged = [self](const QString& text) {
        if (self)
            self->setSearchText(text);
    };
    p.onRefresh = [self]() {
        // The coroutine is a lambda without captures that takes the pointer as a parameter.
        // Parameters are copied into the coroutine frame, whereas captures belong to the lambda
        // object and would dangle if it were destroyed during the wait. The later nested lambdas
        // follow the same pattern.
        return [](QPointer<WsStockListScreen> self) -> QCoro::Task<void> {
            if (self)
                co_await self->_controller->refreshProducts();
        }(self);
    };
    p.showRefresh = true;
    p.rowHeight = 48;
    p.toolbarTrailing = _counter;
    p.headerView = _productToolbar;
    // The rows come with the ticked ones first, ticked from the controller's
    // selection (productRows): the table keeps no ticks of its own, which
    // would outlive a load or a change of stock and show a row gone since
    // (or another stock's) ticked at the top.
    p.checkedRowsOnTop = false;
    p.reloadKey = _controller->productsRevision();
    // Works on a copy of the controller's ids and hands the whole list back at the end, so the
    // controller gets one change even when many rows are ticked at once.
    p.onRowChecked = [self](const GenericTableRowCheckedEvent& e) {
        if (!self)
            return;
        WsStockListController* c = self->_controller;
        QStringList ids = c->selectedProductIds();
        if (e.allRows) {
            if (e.checked) {
                const QString q = self->_searchText.toLower();
                // Ticking all adds just the products that match the current search and keeps
                // earlier ticks. With A selected and a search matching B and C, the result is A,
                // B, C; the contains check prevents duplicates.
                for (const StockProductEntry& p : c->products())
                    if (productMatches(p, q) && !ids.contains(p.productId))
                        ids.append(p.productId);
            } else {
                // Unticking all also drops ticks outside the search. Those rows are on display
                // too, because productRows keeps ticked ones visible.
                ids.clear();
            }
        } else if (e.row) {
            const QString key = e.row->key().toString();
            // A row without a key cannot be traced to a product, so the selection is left as it
            // was.
            if (key.isEmpty())
                return;
            if (e.checked && !ids.contains(key))
                ids.append(key);
            if (!e.checked)
                ids.removeAll(key);
        }
        c->setSelectedProductIds(ids);
    };
    p.onActiveCellChanged = [self](const GenericTableActiveCellEvent& e) {
        if (self)
            detachTask(self->openJournalFor(e));
    };
    _table->setParams(p);
}

// The event is taken by value, because the coroutine still reads it after the caller's callback
// has returned.
QCoro::Task<void> WsStockListScreen::openJournalFor(GenericTableActiveCellEvent e)
{
    // Activating the tick column is meant for the tick, and a negative index or an empty field
    // points at no product cell, so none of these opens a journal.
    if (e.field.isEmpty() || e.field == QLatin1String("check") || e.rowIndex < 0)
        co_return;
    const QString key = e.row.key().toString();
    if (key.isEmpty())
        co_return;
    QPointer<WsStockListScreen> self(this);
    ProductJournalArgs args;
    args.productId = key;
    args.productArticle = e.row.cell(QStringLiteral("article")).toString();
    args.productModel = e.row.cell(QStringLiteral("model")).toString();
    args.productName = e.row.cell(QStringLiteral("name")).toString();
    // Without a selected stock, as when the products come from checked stocks, the journal opens
    // with no stock id and no balance filled in.
    if (StockTreeNodePtr node = _controller->tree()->selectedNode()) {
        args.stockId = node->stock.id;
        args.stockBalance = co_await _controller->balanceOn(node->stock.id, key);
        // The balance request may outlast the screen, and the dialog below needs the screen as its
        // parent.
        if (!self)
            co_return;
    }
    co_await showProductJournalDialog(this, args);
}

// ---- stock flows --------------------------------------------------------

QCoro::Task<void> WsStockListScreen::createStock()
{
    // Two routes share this method. With no parent the user gives a path, picks an organisation
    // and fills in the top-level form; under a parent the path is followed straight by the
    // sub-stock form, with the tax number taken from the tree. The path is asked for first in
    // both.
    QPointer<WsStockListScreen> self(this);
    QPointer<WsStockListController> c(_controller);
    StockTree* tree = _controller->tree();
    // A null parent means a top-level stock. It results from a selected root row and also from
    // having no selection at all.
    const StockTreeNodePtr parent = tree->rootSelected() ? StockTreeNodePtr() : tree->selectedNode();
    const OrgSearchFunction search = [c](QString q) {
        return [](QPointer<WsStockListController> c, QString q) -> QCoro::Task<QList<Org>> {
            if (!c)
                co_return QList<Org>{};
            QList<Org> found = co_await c->searchOrgs(q);
            co_return found;
        }(c, std::move(q));
    };
    if (!parent) {
        auto asked = askNewStockPath(this, tree, nullptr);
        const std::optional<QString> proposed = co_await std::move(asked);
        // An empty result means the path dialog was given up. A screen that is hidden by now also
        // ends the flow, so the next dialog does not pop up over another page.
        if (!self || !proposed || !isVisible())
            co_return;
        const QString path = *proposed;
        // Shared between the dialog's callback and this coroutine. It stays empty when the dialog
        // is closed without a choice, which is how the check below recognises cancelling.
        auto picked = std::make_shared<std::optional<Org>>();
        auto* dialog = new OrgSearchDialog(this, true, kitTranslate(TR_KEY("ws_stock_select_org")), search,
                                           [picked](QDialog* d, const Org& org) {
                                               *picked = org;
                                               d->accept();
                                           });
        co_await KitDialogRunner::run(dialog);
        if (!self || !*picked)
            co_return;
        // Runs each time the form submits and returns success to it as a bool. A controller that
        // is gone counts as failure, so the form is never told of a stock that was not created.
        const auto onCreate = [c, path](QString inn, QString name) {
            return [](QPointer<WsStockListController> c, QString path, QString inn, QString name) -> QCoro::Task<bool> {
                if (!c)
                    co_return false;
                const bool ok = co_await c->createStock(inn, name, path);
                co_return ok;
            }(c, path, std::move(inn), std::move(name));
        };
        co_await showCreateTopLevelStockDialog(this, *picked, onCreate, search);
        co_return;
    }
    const StockTreeNodePtr root = tree->rootNodeForNode(parent);
    // The number of the top-level ancestor wins, since that stock stands for the organisation. The
    // parent's own is the fallback when there is no such ancestor or its number is empty.
    const QString inn = root && !root->stock.inn.isEmpty() ? root->stock.inn : parent->stock.inn;
    auto asked = askNewStockPath(this, tree, parent);
    const std::optional<QString> proposed = co_await std::move(asked);
    if (!self || !proposed || !isVisible())
        co_return;
    const QString path = *proposed;
    const auto onCreate = [c, inn, path](QString name, bool isProvider) {
        return [](QPointer<WsStockListController> c, QString inn, QString path, QString name,
                  bool isProvider) -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            const bool ok = co_await c->createStock(inn, name, path, isProvider);
            co_return ok;
        }(c, inn, path, std::move(name), isProvider);
    };
    // The parent's provider flag is passed to the form, but the value sent is the one the form
    // hands to onCreate.
    co_await showCreateSubStockDialog(this, parent->stock.isProvider, onCreate, parent->stock.name);
}

// Moves the selected stock under another one chosen in the picker; closing the picker changes
// nothing.
QCoro::Task<void> WsStockListScreen::moveSelectedStock()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    QPointer<WsStockListScreen> self(this);
    QPointer<WsStockListController> c(_controller);
    // Copied before the picker opens. The tree may be reloaded or another stock selected
    // meanwhile, and the move must still concern the stock named in the title.
    const Stock s = node->stock;
    StockPickerOptions o;
    o.title = Translator::translate(TR_KEY("ws_stock_move_title"), {{QStringLiteral("name"), s.name}});
    o.loadChildren = childStocksOf(c);
    o.autoExpandTopLevel = true;
    // A target must carry the same tax number, be another stock, and fail the isWithin test for
    // the two paths. So a stock is never offered itself or a stock of a different organisation.
    o.filter = [s](const Stock& t) { return t.inn == s.inn && !StockPaths::isWithin(s.path, t.path) && t.id != s.id; };
    const StockLevelLoader top = [c]() {
        return [](QPointer<WsStockListController> c) -> QCoro::Task<QList<Stock>> {
            if (!c)
                co_return QList<Stock>{};
            QList<Stock> l = co_await c->listTopStocks();
            co_return l;
        }(c);
    };
    const std::optional<Stock> target = co_await showStockPickerDialog(this, top, o);
    if (!self || !c || !target)
        co_return;
    co_await c->moveStock(s.id, target->id);
}

// The id is fixed when the dialog opens, so saving renames that stock even if the selection has
// changed since.
QCoro::Task<void> WsStockListScreen::renameSelectedStock()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    QPointer<WsStockListController> c(_controller);
    const QString id = node->stock.id;
    const auto onSave = [c, id](QString name) {
        return [](QPointer<WsStockListController> c, QString id, QString name) -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            const bool ok = co_await c->updateStock(id, name);
            co_return ok;
        }(c, id, std::move(name));
    };
    co_await showEditStockDialog(this, node->stock.name, onSave);
}

// No dialog comes in between, so the node is used directly and nothing of the screen is touched
// after the wait.
QCoro::Task<void> WsStockListScreen::toggleBlockSelected()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    if (node->stock.isBlocked)
        co_await _controller->unblockStock(node->stock.id);
    else
        co_await _controller->blockStock(node->stock.id);
}

// Asks before deleting. The question names the stock, and the id is copied beforehand so that the
// one deleted is the one named.
QCoro::Task<void> WsStockListScreen::deleteSelectedStock()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    QPointer<WsStockListController> c(_controller);
    const QString id = node->stock.id;
    const QString title =
        kitTranslate(TR_KEY("ws_stock_delete")) + QStringLiteral(" «") + node->stock.name + QStringLiteral("»?");
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, kitTranslate(TR_KEY("ws_stock_delete_warning")));
    // Only the controller is checked: the deletion needs nothing from the screen, so a confirmed
    // delete goes ahead even if the screen has closed.
    if (confirmed && c)
        co_await c->deleteStock(id);
}

// ---- product flows ------------------------------------------------------

QCoro::Task<void> WsStockListScreen::addProduct()
{
    // Two dialogs in a row: the first picks or creates a product, the second asks for quantity,
    // note and documents and then adds it to the stock selected at the start.
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    QPointer<WsStockListScreen> self(this);
    QPointer<WsStockListController> c(_controller);
    const Stock stock = node->stock;
    // The same page loader and the same creation action serve both dialogs. When the controller is
    // gone it yields an empty page, which ends the list quietly.
    const ProductPageFunction fetch = [c](int page, int limit, std::optional<QString> search) {
        return [](QPointer<WsStockListController> c, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<PaginatedProducts> {
            if (!c)
                co_return PaginatedProducts{};
            PaginatedProducts r = co_await c->listProducts(page, limit, search);
            co_return r;
        }(c, page, limit, std::move(search));
    };
    const CreateProductFunction create = createProductAction(c);
    auto picked = std::make_shared<std::optional<Product>>();
    ProductSearchDialogArgs args;
    args.title = kitTranslate(TR_KEY("ws_stock_select_product"));
    args.fetchPage = fetch;
    args.onCreateProduct = create;
    args.onSelected = [picked](PagedPickerDialog* dialog, Product product) {
        *picked = product;
        // The product is stored before the dialog is accepted, because accepting ends the wait
        // below and the result is read right after it.
        dialog->accept();
    };
    co_await showProductSearchDialog(this, args);
    if (!self || !c || !*picked || !isVisible())
        co_return;
    // Only the stock's id is captured. The product id comes from the dialog at submit time, so the
    // product sent is the one the dialog reports and not necessarily the one picked first.
    const AddProductFunction onAdd = [c, stockId = stock.id](QString productId, QString quantity,
                                                           std::optional<QString> note,
                                                           std::optional<QStringList> documentIds) {
        return [](QPointer<WsStockListController> c, QString stockId, QString productId, QString quantity,
                  std::optional<QString> note, std::optional<QStringList> documentIds) -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            const bool ok = co_await c->addProductToStock(stockId, productId, quantity, note, documentIds);
            co_return ok;
        }(c, stockId, std::move(productId), std::move(quantity), std::move(note), std::move(documentIds));
    };
    co_await showAddProductToStockDialog(this, *picked, create, onAdd, fetch, stock.name);
}

// Quantities come first and the target second: the stock picker opens from inside the submit
// callback, while the quantities dialog is waiting for its answer.
QCoro::Task<void> WsStockListScreen::transferTicked()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    const QList<StockProductEntry> ticked = _controller->tickedProducts();
    // Checked again although the button depends on the same condition, as the state can change
    // between drawing the button and running the action. An empty list would open a dialog with
    // nothing to enter.
    if (!node || ticked.isEmpty() || !_controller->canOperateOnTicked())
        co_return;
    QPointer<WsStockListScreen> self(this);
    QPointer<WsStockListController> c(_controller);
    const Stock from = node->stock;
    const QuantitiesFunction onSubmit = [self, c, from](ProductQuantities q, std::optional<QString> note,
                                                        std::optional<QStringList> docs) {
        return [](QPointer<WsStockListScreen> self, QPointer<WsStockListController> c, Stock from, ProductQuantities q,
                  std::optional<QString> note, std::optional<QStringList> docs) -> QCoro::Task<bool> {
            // The screen is needed here only to find the window for the picker, the controller for
            // loading and moving, so both must still exist.
            if (!self || !c)
                co_return false;
            StockPickerOptions o;
            o.loadChildren = childStocksOf(c);
            // The source and blocked stocks are no targets.
            o.filter = [from](const Stock& s) { return s.id != from.id; };
            o.canSelect = [](const Stock& s) { return !s.isBlocked; };
            const StockLevelLoader top = [c]() {
                return [](QPointer<WsStockListController> c) -> QCoro::Task<QList<Stock>> {
                    if (!c)
                        co_return QList<Stock>{};
                    QList<Stock> l = co_await c->listTopStocks();
                    co_return l;
                }(c);
            };
            QWidget* context = self->window();
            const std::optional<Stock> target = co_await showStockPickerDialog(context, top, o);
            // Cancelling the picker returns false, the same answer as a failed move, so the
            // quantities dialog is not told of a success. The screen is no longer used from here
            // on, hence only the controller is checked.
            if (!c || !target)
                co_return false;
            const bool ok = co_await c->moveProduct(from.id, target->id, q, note, docs);
            co_return ok;
        }(self, c, from, std::move(q), std::move(note), std::move(docs));
    };
    co_await showStockProductsOperationDialog(
        this, onSubmit, ticked, kitTranslate(TR_KEY("ws_stock_transfer")),
        kitTranslate(TR_KEY("ws_stock_from_stock")) + QLatin1Char(' ') + from.name,
        kitTranslate(TR_KEY("ws_stock_transfer")));
}

// Like transferTicked, but the quantities apply to the selected stock itself, so submitting sends
// them at once without asking for a target.
QCoro::Task<void> WsStockListScreen::inventoryTicked()
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    const QList<StockProductEntry> ticked = _controller->tickedProducts();
    if (!node || ticked.isEmpty() || !_controller->canOperateOnTicked())
        co_return;
    QPointer<WsStockListController> c(_controller);
    const QString stockId = node->stock.id;
    const QuantitiesFunction onSubmit = [c, stockId](ProductQuantities q, std::optional<QString> note,
                                                     std::optional<QStringList> docs) {
        return [](QPointer<WsStockListController> c, QString stockId, ProductQuantities q, std::optional<QString> note,
                  std::optional<QStringList> docs) -> QCoro::Task<bool> {
            if (!c)
                co_return false;
            const bool ok = co_await c->inventoryStock(stockId, q, note, docs);
            co_return ok;
        }(c, stockId, std::move(q), std::move(note), std::move(docs));
    };
    co_await showInventoryDialog(this, onSubmit, ticked, node->stock.name);
}

// Works on the ticked entries as loaded and needs no selected stock, so products ticked from
// checked stocks can be saved as well.
QCoro::Task<void> WsStockListScreen::saveTickedToFile()
{
    const QList<StockProductEntry> ticked = _controller->tickedProducts();
    if (ticked.isEmpty())
        co_return;
    co_await saveStockProductsCsv(this, ticked);
}

// One flow for both CSV actions; the flag picks the title and is passed on to the upload.
// Documents are chosen before the file, so each later exit has to deal with documents that are
// already there.
QCoro::Task<void> WsStockListScreen::importCsv(bool inventory)
{
    const StockTreeNodePtr node = _controller->tree()->selectedNode();
    if (!node)
        co_return;
    QPointer<WsStockListScreen> self(this);
    QPointer<WsStockListController> c(_controller);
    // Fixed before the first dialog, so the file goes to the stock selected at the start even if
    // the selection moves on.
    const QString stockId = node->stock.id;
    // The documents are uploaded, the file sent and the documents of a file
    // not sent deleted in the workspace and the session of this start.
    const FlowBinding binding = FlowBinding::current();
    const QString titleKey = inventory ? TR_KEY("ws_stock_inventory_csv") : TR_KEY("ws_stock_add_product_csv");
    const std::optional<QStringList> documents = co_await showBulkOperationDocumentsDialog(this, kitTranslate(titleKey));
    // An empty optional means the dialog was cancelled. An empty list is a valid answer and goes
    // on without documents.
    if (!self || !c || !documents)
        co_return;
    std::optional<QByteArray> picked;
    // A hidden screen opens no file picker and leaves the result empty, which then takes the same
    // path as a cancelled pick.
    if (self->isVisible()) {
        picked = co_await CatalogueFiles::pickFileBytes(self, QStringLiteral("csv"));
        // The usual clean-up is done by uploadCsv, which cannot be relied on once the screen or
        // the controller is gone. The documents are therefore discarded here through the shared
        // use cases, with the binding from the start.
        if (!self || !c) {
            // The screen left while the file was being picked.
            co_await UnsentDocuments::discard(getIt().getShared<DocumentsUseCases>(), *documents, binding);
            co_return;
        }
    }
    // Nothing picked (the screen hidden meanwhile) sends nothing and deletes
    // the documents again.
    co_await c->uploadCsv(std::move(picked), *documents, stockId, inventory, binding);
}

#include "moc_ws_stock_list_screen.cpp"
