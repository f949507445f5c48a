/*
 * Shows the stock tree as a column of row widgets built from the controller's state. The panel
 * keeps no tree state itself: rebuild() picks one of three pages (progress ring, rows, failed
 * load) and makes the rows anew from the controller's visible nodes. Taps, arrows and check boxes
 * go back to the controller, and the rows show their effect once rebuild() runs again. The
 * callbacks hold guarded pointers to the controller, so they do nothing once it is gone.
 */
#include "screens/supply_plans/supply_plan_tree_panel.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/detach_task.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/supply_plans/supply_plan_colors.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/my_text.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr char32_t kWarehouseIcon = 0xE3E6;
constexpr char32_t kSupplyPlanIcon = 0xE194;
constexpr char32_t kOrganisationIcon = 0xE290;
const QColor kBlockedRed(0xD3, 0x2F, 0x2F);
using SupplyPlanColors::kOrange;

// A row of the tree: a tap anywhere outside its controls runs the action;
// selected rows get a light blue background and a thin line below.
class TreeRow : public QWidget
{
public:
    TreeRow(bool selected, std::function<void()> onTap) : _selected(selected), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const KitPalette palette = KitPalette::current();
        // Selection wins over hover, so a selected row looks the same under the mouse.
        if (_selected) {
            p.fillRect(rect(), kitWithAlpha(QColor(0x1E, 0x88, 0xE5), 0x22));
        } else if (underMouse()) {
            p.fillRect(rect(), kitWithAlpha(palette.onSurface, 0x0C));
        }
        p.setPen(palette.divider);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
    // A left release counts only inside the row, so dragging out before letting go cancels the
    // tap.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap) {
            _onTap();
        }
    }
    // The hover tint is read from underMouse() while painting, so entering and leaving must each
    // ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    bool _selected;
    std::function<void()> _onTap;
};

// The colour is set as the palette's WindowText, the role a QLabel draws its text with; the fixed
// width keeps the names in line whatever the glyph.
QLabel* iconLabel(char32_t codePoint, const QColor& color)
{
    auto* l = new QLabel(AppFonts::icon(codePoint));
    l->setFont(AppFonts::icons(18));
    l->setFixedWidth(22);
    l->setAlignment(Qt::AlignCenter);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// An empty square the size of the expander: it keeps rows without an arrow aligned and holds the
// ring of a loading row.
QWidget* slot28()
{
    auto* w = new QWidget;
    w->setFixedSize(28, 28);
    return w;
}

} // namespace

SupplyPlanTreePanel::SupplyPlanTreePanel(WsSupplyPlanListController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller)
{
    setObjectName(QStringLiteral("SupplyPlanTreePanel"));
    _stack = new QStackedLayout(this);
    _loading = new QWidget;
    auto* centre = new QVBoxLayout(_loading);
    centre->addStretch();
    auto* ring = new KitProgressRing(28, 3);
    centre->addWidget(ring, 0, Qt::AlignHCenter);
    centre->addStretch();
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    QPointer<WsSupplyPlanListController> c(_controller);
    _failed = new KitLoadFailed(TR_KEY("ws_stock_picker_failed"), [c] {
        if (c) {
            detachTask(c->loadTree());
        }
    });
    _failed->setObjectName(QStringLiteral("supplyPlanTreeFailed"));
    _stack->addWidget(_loading);
    _stack->addWidget(_scroll);
    _stack->addWidget(_failed);
    // Needs the three pages above in place, since it switches between them.
    rebuild();
    // The rows' colours and texts follow a change of theme or language.
    new ThemeRebuildMixin(this, [this] { rebuild(); });
}

// Lists the widgets of the layout in order, which includes the failed-level lines rebuild() puts
// between stocks. The stretch at the end has no widget and is skipped; before the first build the
// list is empty.
QList<QWidget*> SupplyPlanTreePanel::rows() const
{
    QList<QWidget*> out;
    if (_rows) {
        for (int i = 0; i < _rows->count(); ++i) {
            if (QWidget* w = _rows->itemAt(i)->widget()) {
                out << w;
            }
        }
    }
    return out;
}

// Finds a row by the object name stockRow() gave it. A stock that was not visible at the last
// build, for example under a collapsed parent, has no row and answers nullptr.
QWidget* SupplyPlanTreePanel::rowFor(const QString& stockId) const
{
    for (QWidget* w : rows()) {
        if (w->objectName() == QStringLiteral("stockRow:") + stockId) {
            return w;
        }
    }
    return nullptr;
}

void SupplyPlanTreePanel::rebuild()
{
    if (!_controller) {
        return;
    }
    // Rows already built stay in their hidden page, so the next build can still read the scroll
    // position.
    if (_controller->treeLoading()) {
        _stack->setCurrentWidget(_loading);
        return;
    }
    // A tree that could not be loaded is no empty one: said so, with a retry.
    if (_controller->tree().loadFailed() && _controller->nodes().isEmpty()) {
        _stack->setCurrentWidget(_failed);
        return;
    }
    // Read before the new list replaces the old one; on the first build there is no list and the
    // position is 0.
    const int scrollValue = _list ? _scroll->verticalScrollBar()->value() : 0;
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("SupplyPlanTreeRows"));
    _list->setAttribute(Qt::WA_TranslucentBackground);
    _list->setStyleSheet(QStringLiteral("#SupplyPlanTreeRows { background: transparent; }"));
    _rows = new QVBoxLayout(_list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    _rows->addWidget(rootRow());
    QPointer<WsSupplyPlanListController> c(_controller);
    for (const StockTreeNodePtr& node : _controller->flatVisibleNodes()) {
        _rows->addWidget(stockRow(node));
        // Hidden while the node loads, so the line goes away during a retry and returns only if
        // that fails too.
        if (node->childrenFailed && !node->loading) {
            _rows->addWidget(makeStockLevelFailedLine(node->level(), [c, node] {
                if (c) {
                    detachTask(c->loadChildrenAgain(node));
                }
            }));
        }
    }
    _rows->addStretch();
    // The scroll area owns its widget: setWidget deletes the previous list with its rows, so
    // pointers from an earlier rows() or rowFor() end here.
    _scroll->setWidget(_list);
    _scroll->verticalScrollBar()->setValue(scrollValue);
    _stack->setCurrentWidget(_scroll);
}

QWidget* SupplyPlanTreePanel::rootRow()
{
    QPointer<WsSupplyPlanListController> c(_controller);
    const bool selected = _controller->rootSelected();
    auto* row = new TreeRow(selected, [c] {
        if (c) {
            c->selectRoot();
        }
    });
    row->setObjectName(QStringLiteral("rootRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(8);
    line->addWidget(slot28());
    const KitPalette palette = KitPalette::current();
    line->addWidget(iconLabel(kWarehouseIcon, selected ? palette.primary : kitWithAlpha(palette.onSurface, 150)));
    auto* label = new MyText(TR_KEY("ws_nav_warehouses"));
    if (selected) {
        label->setFontWeight(700);
    }
    line->addWidget(label, 1);
    return row;
}

QWidget* SupplyPlanTreePanel::stockRow(const StockTreeNodePtr& node)
{
    QPointer<WsSupplyPlanListController> c(_controller);
    const Stock& stock = node->stock;
    const StockTreeNodePtr selectedNode = _controller->selectedNode();
    // Compared by stock id and not by node, so the mark holds even if the selected node is another
    // object for the same stock.
    const bool selected = !_controller->rootSelected() && selectedNode && selectedNode->stock.id == stock.id;
    auto* row = new TreeRow(selected, [c, node] {
        if (c) {
            detachTask(c->selectNode(node));
        }
    });
    row->setObjectName(QStringLiteral("stockRow:") + stock.id);
    auto* line = new QHBoxLayout(row);
    // Each level indents by 24 px: level 1 starts at 32 px, level 2 at 56 px.
    line->setContentsMargins(node->level() * 24 + 8, 6, 8, 6);
    line->setSpacing(8);

    // Loading is tested first, so a node cannot be toggled again until its children have arrived.
    if (node->loading) {
        auto* holder = slot28();
        auto* ring = new KitProgressRing(16, 2, holder);
        // Centres the ring in the square: (28 - 16) / 2 = 6.
        ring->move(6, 6);
        line->addWidget(holder);
    } else if (node->hasChildren()) {
        auto* arrow = new QToolButton;
        arrow->setObjectName(QStringLiteral("expander"));
        arrow->setFixedSize(28, 28);
        arrow->setAutoRaise(true);
        arrow->setArrowType(node->expanded ? Qt::DownArrow : Qt::RightArrow);
        connect(arrow, &QToolButton::clicked, row, [c, node] {
            if (c) {
                detachTask(c->toggleNode(node));
            }
        });
        line->addWidget(arrow);
    } else {
        line->addWidget(slot28());
    }

    auto* check = new QCheckBox;
    check->setObjectName(QStringLiteral("check"));
    // The mark comes from the controller's set of ids. Setting it here does not emit clicked,
    // which answers only to the user, so a rebuild never toggles a check.
    check->setChecked(_controller->checkedStockIds().contains(stock.id));
    connect(check, &QCheckBox::clicked, row, [c, node] {
        if (c) {
            detachTask(c->toggleCheck(node));
        }
    });
    line->addWidget(check);

    const KitPalette palette = KitPalette::current();
    // The level decides before the provider flag: a provider at level 1 keeps the organisation
    // glyph and is told apart by its badge.
    const char32_t glyph = node->level() <= 1 ? kOrganisationIcon : (stock.isProvider ? kSupplyPlanIcon : kWarehouseIcon);
    // Blocked outranks selected: a blocked stock stays red even while it is the selected row.
    const QColor iconColor =
        stock.isBlocked ? kBlockedRed : (selected ? palette.primary : kitWithAlpha(palette.onSurface, 150));
    line->addWidget(iconLabel(glyph, iconColor));

    auto* name = MyText::data(
        stock.isBlocked ? Translator::translate(TR_KEY("ws_stock_blocked_name"), {{QStringLiteral("name"), stock.name}})
                        : stock.name);
    name->setMaxLines(1);
    if (selected) {
        name->setFontWeight(700);
    }
    if (stock.isBlocked) {
        name->setColor(kBlockedRed);
    }
    line->addWidget(name, 1);
    if (node->level() <= 1 && !stock.inn.isEmpty()) {
        auto* inn = MyText::data(stock.inn, MyTextType::bodySmall);
        inn->setMuted(true);
        line->addWidget(inn);
    }
    if (stock.isProvider) {
        line->addWidget(new LinkedItemBadge(TR_KEY("ws_stock_provider"), kOrange));
    }
    return row;
}

#include "moc_supply_plan_tree_panel.cpp"
