/*
 * Shows a tree of stocks in a window and returns the one selected or the several ticked.
 * StockPickerTree holds the loaded nodes and the choice; the dialog only draws them. Row callbacks
 * act on the tree, its changed signal leads to rebuild, and rebuild derives the rows, footer and
 * buttons afresh. confirm writes the choice into a shared Result, which the show functions take
 * hold of before running the dialog and read once it has closed. Without a confirm the Result
 * stays empty, and so does their answer.
 */
#include "screens/shared/stocks/stock_picker_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

ReportModalSizing pickerSizing()
{
    ReportModalSizing s;
    s.initialWidth = 400;
    s.initialHeight = 470;
    s.minWidth = 280;
    s.minHeight = 260;
    s.fillPhone = true;
    return s;
}

} // namespace

StockPickerDialog::StockPickerDialog(QWidget* context, const QString& title, StockPickerTree::Options options)
    : ReportModalTemplate(context, title.isEmpty() ? kitTranslate(TR_KEY("ws_stock_picker_title")) : title,
                          new QWidget, pickerSizing())
    , _several(options.several)
{
    setObjectName(QStringLiteral("StockPickerDialog"));
    // The options are moved away here, which is why `_several` was copied in the initialiser list.
    _tree = new StockPickerTree(std::move(options), this);
    auto* column = kitBareColumn(body());
    column->setContentsMargins(12, 4, 12, 12);
    _spinner = new KitProgressRing(28, 2.6);
    _empty = new MyText(TR_KEY("ws_stock_empty"), MyTextType::bodyMedium);
    _empty->setMuted(true);
    _empty->setTextAlign(Qt::AlignCenter);
    // A top level that could not be loaded: said so, with a retry.
    QPointer<StockPickerDialog> guard(this);
    auto* failed = new KitLoadFailed(TR_KEY("ws_stock_picker_failed"), [guard] {
        if (guard)
            detachTask(guard->_tree->load());
    });
    failed->setObjectName(QStringLiteral("stockPickerFailed"));
    _failed = failed;
    _retry = failed->retryButton();
    _retry->setObjectName(QStringLiteral("stockPickerRetry"));
    _list = new StockTreeRowList(480);
    column->addWidget(_spinner, 1, Qt::AlignCenter);
    column->addWidget(_empty, 1, Qt::AlignCenter);
    column->addWidget(_failed, 1, Qt::AlignCenter);
    column->addWidget(_list, 1);
    column->addSpacing(8);
    _footer = MyText::data(QString(), MyTextType::bodyMedium);
    _footer->setFontWeight(600);
    _footer->setMaxLines(1);
    _footer->setOverflow(MyTextOverflow::ellipsis);
    column->addWidget(_footer);
    column->addSpacing(8);
    _buttons = new StockSaveCancelButtons(TR_KEY("ok"));
    column->addWidget(_buttons);
    connect(_tree, &StockPickerTree::changed, this, [this] { rebuild(); });
    rebuild();
    // Comes last because a QCoro task runs at once up to its first suspension: the signal must be
    // connected and the widgets rebuild touches must exist by then.
    detachTask(_tree->load());
}

StockPickerDialog::~StockPickerDialog()
{
    // Called while the dialog's members are still intact; the tree was created with this dialog as
    // its parent and is not deleted here.
    _tree->close();
}

// Exactly one of spinner, failure view, empty text and list is visible: loading outranks failure,
// and failure outranks empty, so a failed load is not shown as having no stocks.
void StockPickerDialog::rebuild()
{
    const bool loading = _tree->loading();
    const bool failed = !loading && _tree->loadFailed();
    const bool empty = !loading && !failed && _tree->roots().isEmpty();
    _spinner->setVisible(loading);
    _empty->setVisible(empty);
    _failed->setVisible(failed);
    _list->setVisible(!loading && !empty && !failed);

    // The callbacks below may outlive the dialog, so they hold this guarded pointer and do nothing
    // once it is gone.
    QPointer<StockPickerDialog> self(this);
    QList<QWidget*> rows;
    // While loading, `rows` stays empty and still goes to setLines below, so no rows from an
    // earlier state are passed on.
    if (!loading) {
        for (const StockTreeNodePtr& node : _tree->flatVisible()) {
            StockTreeRow::Look look;
            look.level = node->level();
            look.showExpander = _several || _tree->showsExpander();
            look.expandable = node->hasChildren();
            look.expanded = node->expanded;
            look.loading = node->loading;
            look.showCheck = _several;
            // Ticks are looked up by stock id, while the single selection is compared by node.
            // Each applies in its own mode only, so a row is never both checked and selected.
            look.checked = _several && _tree->isTicked(node->stock.id);
            look.selected = !_several && _tree->selected() == node;
            look.provider = node->stock.isProvider;
            look.providerBadge = !_several;
            // A top-level stock stands for its organisation: its mark and tax number.
            look.icon = look.level <= 1 ? StockGlyph::organisation
                                        : (node->stock.isProvider ? StockGlyph::provider : StockGlyph::stock);
            look.name = node->stock.name;
            look.subtitle = look.level <= 1 ? node->stock.inn : QString();
            look.badge = kitTranslate(TR_KEY("ws_stock_provider"));
            auto* row = new StockTreeRow(look);
            row->setOnToggle([self, node] {
                if (self)
                    detachTask(self->_tree->toggleNode(node));
            });
            if (_several) {
                // With several stocks, a tap on the row does the same as its check box; opening a
                // branch is left to the expander.
                const auto tick = [self, node] {
                    if (self)
                        detachTask(self->_tree->toggleTick(node));
                };
                row->setOnCheck(tick);
                row->setOnTap(tick);
            } else {
                row->setOnTap([self, node] {
                    if (self)
                        self->_tree->select(node);
                });
            }
            rows.append(row);
            // The failure line goes directly below its node's row. It is left out while the
            // children are loading again, when the row itself shows the loading state.
            if (node->childrenFailed && !node->loading) {
                rows.append(makeStockLevelFailedLine(look.level, [self, node] {
                    if (self)
                        detachTask(self->_tree->loadChildrenAgain(node));
                }));
            }
        }
    }
    _list->setLines(rows);

    bool canConfirm = false;
    if (_several) {
        // With three ticked the footer ends in ": 3"; with none it is hidden and there is no
        // confirm action.
        const int n = _tree->tickedCount();
        _footer->setVisible(n > 0);
        _footer->setText(kitTranslate(TR_KEY("ws_stock_selected")) + QStringLiteral(": ") + QString::number(n));
        canConfirm = n > 0;
    } else {
        // The footer follows the selection, but the button follows canConfirmSingle, which is a
        // separate question to the tree.
        const StockTreeNodePtr& sel = _tree->selected();
        _footer->setVisible(bool(sel));
        _footer->setText(sel ? sel->stock.name : QString());
        canConfirm = _tree->canConfirmSingle();
    }
    // An empty function stands for no confirm action; cancel is handed over in every state,
    // loading and failure included.
    _buttons->set(canConfirm ? std::function<void()>([self] {
        if (self)
            self->confirm();
    })
                             : std::function<void()>(),
                  [self] {
                      if (self)
                          self->reject();
                  },
                  false);
}

// Public, so it repeats the conditions rebuild used for the button and returns without closing
// when there is nothing to confirm. The result is stored before accept, because the show functions
// read it as soon as the dialog's run has ended.
void StockPickerDialog::confirm()
{
    if (_several) {
        if (_tree->tickedCount() == 0)
            return;
        _result->several = _tree->tickedInTreeOrder();
    } else {
        if (!_tree->canConfirmSingle())
            return;
        const Stock stock = _tree->selected()->stock;
        // Keeps the branch names beside the stock, so both single pickers can be served from the
        // same field.
        _result->one = StockWithPath{_tree->pathName(stock), stock};
    }
    accept();
}

QCoro::Task<std::optional<Stock>> showStockPickerDialog(QWidget* context, StockLevelLoader loadTopLevel,
                                                        StockPickerOptions options)
{
    StockPickerTree::Options tree;
    tree.loadTopLevel = std::move(loadTopLevel);
    tree.loadChildren = std::move(options.loadChildren);
    tree.canSelect = std::move(options.canSelect);
    tree.filter = std::move(options.filter);
    tree.topLevelOnly = options.topLevelOnly;
    tree.autoExpandTopLevel = options.autoExpandTopLevel;
    auto* dialog = new StockPickerDialog(context, options.title, std::move(tree));
    // Sharing the result before the run means the answer can be read afterwards without touching
    // the dialog.
    const std::shared_ptr<StockPickerDialog::Result> result = dialog->result();
    co_await KitDialogRunner::run(dialog);
    std::optional<Stock> out;
    // Only confirm sets `one`, so a cancelled or closed picker leaves `out` empty; the path is
    // dropped here.
    if (result->one)
        out = result->one->stock;
    co_return out;
}

QCoro::Task<std::optional<StockWithPath>> showStockPickerDialogWithPath(QWidget* context,
                                                                        StockLevelLoader loadTopLevel, QString title,
                                                                        StockChildrenLoader loadChildren,
                                                                        bool topLevelOnly)
{
    // Neither canSelect nor filter is set for this picker, so the tree gets them as its options'
    // defaults.
    StockPickerTree::Options tree;
    tree.loadTopLevel = std::move(loadTopLevel);
    tree.loadChildren = std::move(loadChildren);
    tree.topLevelOnly = topLevelOnly;
    auto* dialog = new StockPickerDialog(context, title, std::move(tree));
    const std::shared_ptr<StockPickerDialog::Result> result = dialog->result();
    co_await KitDialogRunner::run(dialog);
    std::optional<StockWithPath> out = result->one;
    co_return out;
}

QCoro::Task<std::optional<QList<StockWithPath>>> showMultiStockPickerDialog(QWidget* context,
                                                                           StockChildrenLoader loadChildren,
                                                                           StockSubtreeLoader loadSubtree,
                                                                           StockLevelLoader loadTopLevel,
                                                                           QString title)
{
    StockPickerTree::Options tree;
    tree.loadTopLevel = std::move(loadTopLevel);
    tree.loadChildren = std::move(loadChildren);
    tree.loadSubtree = std::move(loadSubtree);
    // This makes confirm fill `several` instead of `one`, so the two must be changed together with
    // the field read below.
    tree.several = true;
    auto* dialog = new StockPickerDialog(context, title, std::move(tree));
    const std::shared_ptr<StockPickerDialog::Result> result = dialog->result();
    co_await KitDialogRunner::run(dialog);
    // confirm refuses zero ticks, so choosing nothing cannot be confirmed as an answer; an empty
    // optional means cancelled or closed.
    std::optional<QList<StockWithPath>> out = result->several;
    co_return out;
}

#include "moc_stock_picker_dialog.cpp"
