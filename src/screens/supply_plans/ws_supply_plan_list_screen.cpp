/*
 * Lays out the supply-plan screen: a page header with a refresh button above a split body, with
 * the stock toolbar and tree in one card and the positions panel beside them in the split. The
 * toolbar takes its state from the controller, which redraws the tree, the toolbar and the
 * positions through views registered under its region names. A toolbar click starts a coroutine
 * that reads the selected stock, asks the user where needed and hands the answer to the
 * controller. Waiting for a dialog returns to the event loop, where the screen or the controller
 * may be destroyed, so the coroutines test guarded pointers before they go on.
 */
#include "screens/supply_plans/ws_supply_plan_list_screen.h"

#include "app/controller_registry.h"
#include "app/frame/top_bar_actions_controller.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "screens/supply_plans/supply_plan_colors.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/supply_plan_split_body.h"
#include "screens/supply_plans/supply_plan_split_metrics.h"
#include "screens/supply_plans/supply_plan_stock_pickers.h"
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"
#include "screens/supply_plans/supply_plan_toolbar_button.h"
#include "screens/supply_plans/supply_plan_tree_panel.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "ui/frame/layout.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using SupplyPlanColors::kBlue;
using SupplyPlanColors::kGreen;
using SupplyPlanColors::kOrange;
using SupplyPlanColors::kRed;

const QColor kAmber(0xF9, 0xA8, 0x25);

// The upper card's content: the toolbar, and the tree once the card is at
// least 68 high.
class CardContent : public QWidget
{
public:
    // Adding the widgets to the layout makes this widget their parent, so the plain pointers stay
    // usable for as long as it handles resizes and need no deletion here.
    CardContent(QWidget* toolbar, QWidget* tree) : _toolbar(toolbar), _tree(tree)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(12);
        column->addWidget(toolbar);
        column->addWidget(tree, 1);
        setMinimumHeight(0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The height tested is that of this content, not of the card around it. At 50 the toolbar
        // shows alone; at 5 both are hidden. A hidden widget takes no room in a Qt layout, so the
        // toolbar does not have to share the space with a squeezed tree.
        const int h = event->size().height();
        _toolbar->setVisible(h >= 8);
        _tree->setVisible(h >= 68);
    }

private:
    QWidget* _toolbar;
    QWidget* _tree;
};

} // namespace

// The order matters: the controller is registered first because both panels are built on it, and
// the views are added once the widgets they redraw exist.
WsSupplyPlanListScreen::WsSupplyPlanListScreen(WsSupplyPlanListController* controller, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WsSupplyPlanListScreen"));
    ControllerRegistry& registry = ControllerRegistry::instance();
    auto* mine = controller != nullptr ? controller : new WsSupplyPlanListController;
    // The registry may hand back another instance than the one passed in, so everything below uses
    // _controller. The comparison records whether this screen's instance is the registered one,
    // which also holds for a controller given by the caller; the destructor removes it only in
    // that case.
    _controller = registry.put(mine);
    _ownsController = _controller == mine;
    QPointer<WsSupplyPlanListScreen> self(this);

    auto* content = new QWidget;
    _content = new QVBoxLayout(content);
    // The side margins are provisional: recomputeScreenMetrics() replaces them with the gutter and
    // repeats the top 0 and bottom 10, so a change to those two has to be made in both places.
    _content->setContentsMargins(0, 0, 0, 10);
    _content->setSpacing(24);

    _refresh = new KitIconButton(KitGlyph::refresh, 18, 9);
    _refresh->setObjectName(QStringLiteral("refreshTree"));
    KitToolTipKey::set(_refresh, TR_KEY("refresh"));
    connect(_refresh, &QAbstractButton::clicked, this, [self] {
        if (self && self->_controller) {
            detachTask(self->_controller->loadTree());
        }
    });
    _content->addWidget(new AppPageHeader(TR_KEY("ws_supply_plan_title"), _refresh));

    _toolbar = new QWidget;
    auto* buttons = new QHBoxLayout(_toolbar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    _create = new SupplyPlanToolbarButton(StockGlyph::add, kGreen, TR_KEY("ws_stock_create"));
    _create->setObjectName(QStringLiteral("createStock"));
    _move = new SupplyPlanToolbarButton(StockGlyph::move, kBlue, TR_KEY("ws_stock_move"));
    _move->setObjectName(QStringLiteral("moveStock"));
    _edit = new SupplyPlanToolbarButton(StockGlyph::edit, kAmber, TR_KEY("ws_stock_edit"));
    _edit->setObjectName(QStringLiteral("editStock"));
    _block = new SupplyPlanToolbarButton(StockGlyph::lock, kOrange, TR_KEY("ws_stock_block"));
    _block->setObjectName(QStringLiteral("blockStock"));
    _delete = new SupplyPlanToolbarButton(StockGlyph::remove, kRed, TR_KEY("ws_stock_delete"));
    _delete->setObjectName(QStringLiteral("deleteStock"));
    // Takes a pointer to a member coroutine so that the five buttons share one guarded connection.
    // The returned task is dropped: a QCoro task starts at once and runs on without its task
    // object.
    const auto bind = [this, self](SupplyPlanToolbarButton* b, QCoro::Task<void> (WsSupplyPlanListScreen::*action)()) {
        connect(b, &QToolButton::clicked, this, [self, action] {
            if (self) {
                (self.data()->*action)();
            }
        });
    };
    bind(_create, &WsSupplyPlanListScreen::showCreateStockDialog);
    bind(_move, &WsSupplyPlanListScreen::showMoveStockDialog);
    bind(_edit, &WsSupplyPlanListScreen::showEditStockDialog);
    bind(_block, &WsSupplyPlanListScreen::toggleBlockStock);
    bind(_delete, &WsSupplyPlanListScreen::showDeleteStockDialog);
    for (QWidget* b : {static_cast<QWidget*>(_create), static_cast<QWidget*>(_move), static_cast<QWidget*>(_edit),
                       static_cast<QWidget*>(_block), static_cast<QWidget*>(_delete)}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();

    _tree = new SupplyPlanTreePanel(_controller);
    _card = new MyCard(MyShadow(), new CardContent(_toolbar, _tree));
    _positions = new SupplyPlanPositionsPanel(_controller);
    connect(_positions, &SupplyPlanPositionsPanel::substitutionsRequested, this, [self](const SupplyPlan& plan) {
        if (!self || !self->_controller) {
            return;
        }
        // The dialog can ask for further products long after this slot has returned, so its search
        // holds its own guard on the controller and does not go through the screen.
        QPointer<WsSupplyPlanListController> c(self->_controller);
        detachTask(showSupplyPlanSubstitutionsDialog(
            self, plan, [c](int page, int limit, std::optional<QString> search) {
                // The inner lambda captures nothing and gets its values as parameters, because
                // parameters are copied into the coroutine frame. Captures live in the lambda
                // object and would dangle if that object were destroyed while the coroutine is
                // suspended. The save and search callbacks below follow the same pattern.
                return [](QPointer<WsSupplyPlanListController> c, int page, int limit,
                          std::optional<QString> search) -> QCoro::Task<PaginatedProducts> {
                    if (!c) {
                        // With the controller gone the dialog gets a result without products
                        // instead of a call through a null pointer.
                        co_return PaginatedProducts{{}, 1, 20, 0, 0};
                    }
                    co_return co_await c->listProducts(page, limit, search);
                }(c, page, limit, std::move(search));
            }));
    });
    _split = new SupplyPlanSplitBody(_card, _positions);
    _content->addWidget(_split, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Layout(content, nullptr, false));

    // Separate regions let the controller redraw one part without rebuilding the other two.
    _controller->addView(_tree, [this] { _tree->rebuild(); }, WsSupplyPlanListController::kTreeRegion);
    _controller->addView(_toolbar, [this] { rebuildToolbar(); }, WsSupplyPlanListController::kToolbarRegion);
    _controller->addView(_positions, [this] { _positions->rebuild(); }, WsSupplyPlanListController::kPlansRegion);
    // Theme and language changes redraw the whole screen.
    _controller->addView(this, [this] {
        _tree->rebuild();
        rebuildToolbar();
        _positions->rebuild();
    });
    // Gives the buttons the state that fits the controller now, without waiting for its first
    // redraw.
    rebuildToolbar();
    recomputeScreenMetrics();

    // This screen puts no actions into the top bar.
    QTimer::singleShot(0, this, [] {
        // Runs from the event loop, after the constructor has returned, so actions put into the
        // bar while the current event is still being handled are cleared too.
        if (TopBarActionsController* bar = TopBarActionsController::find()) {
            bar->clearActions();
        }
    });
}

WsSupplyPlanListScreen::~WsSupplyPlanListScreen()
{
    if (TopBarActionsController* bar = TopBarActionsController::find()) {
        bar->clearActions();
    }
    ControllerRegistry& registry = ControllerRegistry::instance();
    // Removal goes by type, not by instance. Without the comparison, a controller registered in
    // the meantime by another screen would be removed in place of this one.
    if (_ownsController && _controller && registry.find<WsSupplyPlanListController>() == _controller) {
        registry.remove<WsSupplyPlanListController>();
    }
}

void WsSupplyPlanListScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recomputeScreenMetrics();
}

void WsSupplyPlanListScreen::recomputeScreenMetrics()
{
    // The gutter follows the width of the whole window, not that of this widget, but it is
    // recomputed only when this widget is resized.
    const QWidget* w = window();
    const int gutter = SupplyPlanSplitMetrics::gutterForWidth(w ? w->width() : width());
    // Resizes come in quick succession while a window is dragged; an unchanged gutter returns
    // here, so the margins are not set and the layout not redone for nothing.
    if (gutter == _gutter) {
        return;
    }
    _gutter = gutter;
    _content->setContentsMargins(gutter, 0, gutter, 10);
}

void WsSupplyPlanListScreen::rebuildToolbar()
{
    if (!_controller) {
        return;
    }
    const bool busy = _controller->busy();
    const std::optional<Stock> selected = _controller->selectedStock();
    const bool write = _controller->mayWrite();
    // Create needs no selection, since without one it makes a top-level stock. With nothing
    // selected, a member who may write can therefore use create alone; while an operation runs,
    // all five buttons are off.
    const bool stockActions = selected.has_value() && !busy && write;
    _create->setEnabled(!busy && write);
    _move->setEnabled(stockActions);
    _edit->setEnabled(stockActions);
    _block->setEnabled(stockActions);
    _delete->setEnabled(stockActions);
    // Reads the same flag as toggleBlockStock(), so the label names the action a click performs.
    // Without a selection the button falls back to its block look, disabled.
    const bool unblock = selected && selected->isBlocked;
    _block->setLabel(unblock ? TR_KEY("ws_stock_unblock") : TR_KEY("ws_stock_block"));
    _block->setGlyph(unblock ? StockGlyph::unlock : StockGlyph::lock);
    _block->setColor(unblock ? kGreen : kOrange);
    // Reloading changes no data, so it does not depend on the write rights.
    _refresh->setEnabled(!_controller->treeLoading() && !busy);
}

// Has two paths: with the root or nothing selected it asks for an organisation and creates a
// top-level stock, otherwise it creates a stock below the selected one. Either way the new path is
// settled first, and an empty answer ends the flow with nothing created.
QCoro::Task<void> WsSupplyPlanListScreen::showCreateStockDialog()
{
    if (!_controller) {
        co_return;
    }
    QPointer<WsSupplyPlanListScreen> self(this);
    QPointer<WsSupplyPlanListController> c(_controller);
    // A selected root counts as no selection, which leads to the top-level path.
    const StockTreeNodePtr selected = _controller->rootSelected() ? StockTreeNodePtr() : _controller->selectedNode();
    if (!selected) {
        // Bound to the controller, so the stock dialog can pick another
        // organisation too.
        const OrgSearchFunction search = [c](QString query) {
            return [](QPointer<WsSupplyPlanListController> c, QString query) -> QCoro::Task<QList<Org>> {
                if (!c) {
                    co_return QList<Org>{};
                }
                co_return co_await c->searchOrgs(query);
            }(c, std::move(query));
        };
        auto asked = askNewStockPath(this, &_controller->tree(), nullptr);
        const std::optional<QString> proposed = co_await std::move(asked);
        if (!self || !c || !proposed) {
            co_return;
        }
        const QString path = *proposed;
        std::optional<Org> picked;
        // The callback writes to a local of this coroutine by reference. That holds because the
        // coroutine stays suspended, with its frame alive, until the dialog has run. A dialog
        // closed without a choice leaves picked empty, and the check after it stops the flow.
        auto* dialog = new OrgSearchDialog(this, true, kitTranslate(TR_KEY("ws_stock_select_org")), search,
                                           [&picked](QDialog* d, const Org& org) {
                                               picked = org;
                                               d->accept();
                                           });
        co_await KitDialogRunner::run(dialog);
        if (!self || !c || !picked) {
            co_return;
        }
        // Only the path is fixed here. The inn comes from the dialog at saving time, as the user
        // may have switched to another organisation than the one picked first. A top-level stock
        // is created with isProvider false.
        std::function<QCoro::Task<bool>(QString, QString)> save = [c, path](QString inn, QString name) {
            return [](QPointer<WsSupplyPlanListController> c, QString path, QString inn,
                      QString name) -> QCoro::Task<bool> {
                if (!c) {
                    co_return false;
                }
                co_return co_await c->createStock(inn, name, path, false);
            }(c, path, std::move(inn), std::move(name));
        };
        co_await showCreateTopLevelStockDialog(this, *picked, save, search);
        co_return;
    }
    // A lower stock takes the inn of the top-level stock of its branch: for a shelf in a room in a
    // warehouse, that of the warehouse. The selected stock's own inn serves when no root node is
    // found.
    const StockTreeNodePtr root = _controller->rootNodeForNode(selected);
    const QString inn = root ? root->stock.inn : selected->stock.inn;
    auto asked = askNewStockPath(this, &_controller->tree(), selected);
    const std::optional<QString> proposed = co_await std::move(asked);
    if (!self || !c || !proposed) {
        co_return;
    }
    const QString path = *proposed;
    // Here inn and path are both fixed before the dialog opens, so a later change of the tree
    // selection does not redirect the new stock; the dialog supplies just the name and the
    // provider flag.
    std::function<QCoro::Task<bool>(QString, bool)> save = [c, inn, path](QString name, bool isProvider) {
        return [](QPointer<WsSupplyPlanListController> c, QString inn, QString path, QString name,
                  bool isProvider) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->createStock(inn, name, path, isProvider);
        }(c, inn, path, std::move(name), isProvider);
    };
    co_await showCreateSubStockDialog(this, selected->stock.isProvider, save, selected->stock.name);
}

QCoro::Task<void> WsSupplyPlanListScreen::showMoveStockDialog()
{
    // Copied before the picker opens, so the move applies to the stock selected at the click even
    // if the selection changes meanwhile. The controller, not this method, refuses a target that
    // lies below the moved stock.
    const std::optional<Stock> moved = _controller ? _controller->selectedStock() : std::nullopt;
    if (!moved) {
        co_return;
    }
    QPointer<WsSupplyPlanListScreen> self(this);
    QPointer<WsSupplyPlanListController> c(_controller);
    const std::optional<Stock> target = co_await SupplyPlanStockPickers::pickMoveTarget(this, _controller, *moved);
    if (!self || !c || !target) {
        co_return;
    }
    co_await c->moveStock(*moved, *target);
}

QCoro::Task<void> WsSupplyPlanListScreen::showEditStockDialog()
{
    const std::optional<Stock> stock = _controller ? _controller->selectedStock() : std::nullopt;
    if (!stock) {
        co_return;
    }
    QPointer<WsSupplyPlanListController> c(_controller);
    // The id is captured by value, so the rename reaches this stock whatever is selected when the
    // user saves.
    const QString id = stock->id;
    std::function<QCoro::Task<bool>(QString)> save = [c, id](QString name) {
        return [](QPointer<WsSupplyPlanListController> c, QString id, QString name) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->updateStock(id, name);
        }(c, id, std::move(name));
    };
    // The leading :: is needed: the member of the same name hides the free function that opens the
    // dialog, and it takes no arguments.
    co_await ::showEditStockDialog(this, stock->name, save);
}

QCoro::Task<void> WsSupplyPlanListScreen::toggleBlockStock()
{
    const std::optional<Stock> stock = _controller ? _controller->selectedStock() : std::nullopt;
    if (!stock) {
        co_return;
    }
    // Blocking and unblocking start without a confirmation. No guard is needed after the await,
    // because nothing of the screen is touched once the request has been made.
    if (stock->isBlocked) {
        co_await _controller->unblockStock(stock->id);
    } else {
        co_await _controller->blockStock(stock->id);
    }
}

QCoro::Task<void> WsSupplyPlanListScreen::showDeleteStockDialog()
{
    const std::optional<Stock> stock = _controller ? _controller->selectedStock() : std::nullopt;
    if (!stock) {
        co_return;
    }
    QPointer<WsSupplyPlanListScreen> self(this);
    // For a stock named North the title is the translated delete caption followed by «North»?, so
    // the user sees which stock is meant.
    const QString title = kitTranslate(TR_KEY("ws_stock_delete")) + QStringLiteral(" «") + stock->name +
                          QStringLiteral("»?");
    const QString message = kitTranslate(TR_KEY("ws_stock_delete_warning"));
    const bool yes = co_await showDeleteConfirmDialog(this, title, message);
    // self has to be tested before _controller, which is a member of the screen and must not be
    // read once the screen is gone. The id comes from the copy made before the question, so the
    // stock deleted is the one named in the title.
    if (yes && self && _controller) {
        co_await _controller->deleteStock(stock->id);
    }
}

#include "moc_ws_supply_plan_list_screen.cpp"
