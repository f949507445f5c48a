/*
 * Shows the table model in a grid and keeps real widgets only for the cells near the visible rows.
 * Scrolling, resizing and model changes request a deferred pass, which drops the widgets that left
 * the range and builds the ones that are absent. The list of persistent indexes records which
 * cells hold a widget and has to change together with the view's index widgets. Buttons inside
 * cells are kept out of the Tab chain and are pressed from the keyboard through the current cell
 * instead. A small scroll adapter exposes the vertical scroll bar as a position in pixels.
 */
#include "ui/kit/table/generic_table_view.h"

#include "ui/kit/table/generic_table_header_view.h"
#include "ui/kit/table/generic_table_item_delegate.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/kit_invoke.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace {
constexpr int kWidgetRowBuffer = 4;

// Presses a cell's button as a click would: a button by its click, any
// other clickable widget by a press and a release at its centre.
void pressCellButton(QWidget* button)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button)) {
        b->click();
        return;
    }
    // The press may delete the widget, so the release is sent only if it is still there.
    QPointer<QWidget> guard(button);
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(guard, &release);
    }
}

// What names a cell's button in the menu of the cell's buttons.
QString cellButtonName(const QWidget* button)
{
    if (!button->toolTip().isEmpty()) {
        return button->toolTip();
    }
    if (!button->accessibleName().isEmpty()) {
        return button->accessibleName();
    }
    const auto* b = qobject_cast<const QAbstractButton*>(button);
    return b ? b->text() : QString();
}

} // namespace

GenericTableView::GenericTableView(QWidget* parent)
    : QTableView(parent)
    , _header(new GenericTableHeaderView(this))
    , _delegate(new GenericTableItemDelegate(this))
    , _scroll(this)
    , _cellWidgetsCall(this, [this] { updateCellWidgets(); })
{
    setHorizontalHeader(_header);
    setItemDelegate(_delegate);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets setRowHeight() go below the minimum section size that the style would impose.
    verticalHeader()->setMinimumSectionSize(1);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid (arrow keys move within it), as in the lists of
    // desktop programs: with Tab moving cell by cell a long list held the
    // focus for hundreds of presses.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not follow the pointer.
    setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setActiveCellColor(palette().color(QPalette::Highlight));

    connect(this, &QAbstractItemView::clicked, this, &GenericTableView::cellClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GenericTableView::scheduleCellWidgets);
}

GenericTableView::~GenericTableView() = default;

void GenericTableView::setTableModel(GenericTableModel* model)
{
    // The old model may live on, and its signals must no longer reach this view. Its indexes are
    // forgotten too, before the new model is set.
    for (const auto& c : _modelConnections) {
        disconnect(c);
    }
    _modelConnections.clear();
    _widgetIndexes.clear();
    _model = model;
    setModel(model);
    if (!model) {
        return;
    }
    _modelConnections << connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The view discards its index widgets itself on a reset, so only the list is cleared here.
        _widgetIndexes.clear();
        scheduleCellWidgets();
    });
    _modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this, &GenericTableView::scheduleCellWidgets);
    _modelConnections << connect(model, &QAbstractItemModel::rowsRemoved, this, &GenericTableView::scheduleCellWidgets);
    _modelConnections << connect(model, &QAbstractItemModel::dataChanged, this,
                                 [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                     // The deferred pass skips cells that already have a widget,
                                     // so the changed rows must lose theirs to be built again.
                                     dropCellWidgets(topLeft.row(), bottomRight.row());
                                     scheduleCellWidgets();
                                 });
}

void GenericTableView::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    _header->setFixedHeight(height);
}

void GenericTableView::setActiveCellColor(const QColor& color)
{
    // The selected cell is the current one (one cell at a time); the full
    // highlight would hide the buttons of a cell that holds them.
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none;"
                                 " selection-background-color: rgba(%1, %2, %3, %4); }"
                                 "QHeaderView { background: transparent; border: none; }")
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue())
                      .arg(color.alpha()));
}

void GenericTableView::setClickable(bool clickable)
{
    _clickable = clickable;
    if (!clickable) {
        viewport()->unsetCursor();
    }
}

bool GenericTableView::isClickableCell(const QModelIndex& index) const
{
    if (!_clickable || !index.isValid() || !_model) {
        return false;
    }
    // value() gives a default column when the index is out of range, and an empty field counts as
    // not clickable.
    const QString field = _model->columns().value(index.column()).field;
    return !field.isEmpty() && !genericTableColumnIsPassive(field);
}

void GenericTableView::clearCurrentCell()
{
    // There is no selection model until a model has been set.
    if (selectionModel()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    viewport()->update();
}

void GenericTableView::ensureLayout()
{
    // Runs the pending layout now and then brings the scroll bar ranges up to date, so that
    // callers can read rows and extents at once.
    executeDelayedItemsLayout();
    updateGeometries();
}

void GenericTableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if (isClickableCell(indexAt(event->position().toPoint()))) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void GenericTableView::focusInEvent(QFocusEvent* event)
{
    // Read before the base handler, which makes a cell current when there is none.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // The grid marks its first cell for a keyboard user who comes in with
    // Tab; the focus coming back with the window (a dialog closed over a
    // click on a row's button) marks none.
    const Qt::FocusReason reason = event->reason();
    if (!hadCurrent && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason
        && reason != Qt::ShortcutFocusReason) {
        clearCurrentCell();
    }
}

void GenericTableView::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    viewport()->unsetCursor();
}

QList<QWidget*> GenericTableView::cellButtons(const QModelIndex& index) const
{
    QList<QWidget*> buttons;
    QWidget* cell = index.isValid() ? indexWidget(index) : nullptr;
    if (!cell) {
        return buttons;
    }
    // The cell widget may itself be the button, so it is tested along with its descendants.
    QList<QWidget*> candidates{cell};
    candidates << cell->findChildren<QWidget*>();
    for (QWidget* w : std::as_const(candidates)) {
        // Widgets other than buttons count when they set a pointing hand themselves. The attribute
        // test matters because cursor() also reports an inherited cursor, and the viewport shows
        // the same hand over clickable cells.
        const bool clickable = qobject_cast<QAbstractButton*>(w)
                               || (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
        if (clickable && w->isVisibleTo(cell) && w->isEnabled()) {
            buttons << w;
        }
    }
    return buttons;
}

bool GenericTableView::runCellButtons(const QModelIndex& index)
{
    const QList<QWidget*> buttons = cellButtons(index);
    if (buttons.isEmpty()) {
        return false;
    }
    // A single button is pressed directly; with two or more, a menu with one entry for each lets
    // the user choose.
    if (buttons.size() == 1) {
        pressCellButton(buttons.constFirst());
        return true;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cellButtonsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget* button : buttons) {
        // The menu stays open after this call returns, and the cell widget may be dropped
        // meanwhile, for example when its row is updated.
        QPointer<QWidget> guard(button);
        QAction* action = menu->addAction(cellButtonName(button));
        connect(action, &QAction::triggered, this, [guard] {
            if (guard) {
                pressCellButton(guard);
            }
        });
    }
    // The first entry starts out active, so a second Enter runs it.
    menu->setActiveAction(menu->actions().constFirst());
    menu->popup(viewport()->mapToGlobal(visualRect(index).bottomLeft()));
    return true;
}

bool GenericTableView::eventFilter(QObject* watched, QEvent* event)
{
    // Catches widgets that a cell adds after it was built, so their buttons leave the Tab chain as
    // well.
    if (event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            keepButtonsOffTabChain(static_cast<QWidget*>(child));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void GenericTableView::keepButtonsOffTabChain(QWidget* widget)
{
    // Tab is meant to leave the grid, but a button that accepts focus would stop it in each row.
    // Only the focus policy of buttons is changed, so an editor inside a cell can still take the
    // focus.
    if (qobject_cast<QAbstractButton*>(widget)) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    // Installing the same filter again does not double it, so a widget may pass through here more
    // than once.
    widget->installEventFilter(this); // hears of the children polished later
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            keepButtonsOffTabChain(static_cast<QWidget*>(child));
        }
    }
}

void GenericTableView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The Enter key of the keypad carries KeypadModifier, so that one is let through; with Ctrl,
    // Shift or Alt the cell's buttons are not run.
    if (press && !(event->modifiers() & ~Qt::KeypadModifier) && runCellButtons(currentIndex())) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore(); // Enter does nothing on a cell without buttons
        return;
    }
    // Tested before the base handler moves the current cell: with 50 rows, Down on row 49 raises
    // the signal, while Down from row 48 to row 49 does not.
    if (event->key() == Qt::Key_Down && _model && currentIndex().isValid()
        && currentIndex().row() == _model->rowCount() - 1) {
        QTableView::keyPressEvent(event);
        Q_EMIT movedPastLastRow();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GenericTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    scheduleCellWidgets();
}

void GenericTableView::refreshCellWidgets()
{
    if (_model) {
        // With no rows the range is 0 to -1, which matches nothing, and only invalid indexes are
        // cleared out.
        dropCellWidgets(0, _model->rowCount() - 1);
    }
    scheduleCellWidgets();
}

void GenericTableView::scheduleCellWidgets()
{
    _cellWidgetsCall.request();
}

void GenericTableView::dropCellWidgets(int first, int last)
{
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = _widgetIndexes.size() - 1; i >= 0; --i) {
        const QPersistentModelIndex& index = _widgetIndexes.at(i);
        if (!index.isValid()) {
            _widgetIndexes.removeAt(i);
            continue;
        }
        if (index.row() >= first && index.row() <= last) {
            // The widget goes first: index refers into the list and is no longer usable after
            // removeAt().
            setIndexWidget(index, nullptr);
            _widgetIndexes.removeAt(i);
        }
    }
}

void GenericTableView::updateCellWidgets()
{
    if (!_model) {
        return;
    }
    QList<int> widgetColumns;
    for (int c = 0; c < _model->columns().size(); ++c) {
        if (_model->columns().at(c).cellWidget) {
            widgetColumns << c;
        }
    }
    const int rows = _model->rowCount();
    if (widgetColumns.isEmpty() || rows == 0) {
        // The upper bound lies far beyond the last row, so all recorded widgets go, as is needed
        // when no column builds widgets any more.
        dropCellWidgets(0, std::max(0, rows) + 1000000);
        return;
    }
    // rowAt() below reads the row positions, which may still wait for a delayed layout after rows
    // were added.
    ensureLayout();
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0) {
        first = 0;
    }
    // rowAt() gives -1 where no row lies, so when the rows end above the viewport's bottom the
    // last row is taken.
    if (last < 0) {
        last = rows - 1;
    }
    // The margin has widgets ready just before their rows scroll in. With 100 rows and rows 10 to
    // 20 in view the range is 6 to 24; with row 2 at the top it starts at 0 instead of -2.
    first = std::max(0, first - kWidgetRowBuffer);
    last = std::min(rows - 1, last + kWidgetRowBuffer);

    // Drop the widgets of rows out of view.
    for (qsizetype i = _widgetIndexes.size() - 1; i >= 0; --i) {
        const QPersistentModelIndex& index = _widgetIndexes.at(i);
        if (!index.isValid() || index.row() < first || index.row() > last) {
            if (index.isValid()) {
                setIndexWidget(index, nullptr);
            }
            _widgetIndexes.removeAt(i);
        }
    }
    for (int r = first; r <= last; ++r) {
        for (int c : widgetColumns) {
            const QModelIndex index = _model->index(r, c);
            // A widget still in range is kept, so whatever state it holds survives small scrolls.
            if (indexWidget(index)) {
                continue;
            }
            const GenericTableColumn& column = _model->columns().at(c);
            const GenericTableRow& row = _model->rowAt(r);
            QWidget* widget = nullptr;
            kitInvoke([&] {
                widget = column.cellWidget(GenericTableRendererContext{row, column, r, row.cell(column.field)},
                                           viewport());
            });
            // A cell for which no widget came back is not recorded, so the next pass asks its
            // column again.
            if (widget) {
                widget->setAutoFillBackground(false);
                keepButtonsOffTabChain(widget);
                setIndexWidget(index, widget);
                // A persistent index moves along when rows are inserted or removed above it, so
                // the entry keeps naming the same cell.
                _widgetIndexes << QPersistentModelIndex(index);
            }
        }
    }
}

bool GenericTableView::Scroll::hasPosition() const
{
    // A hidden or flattened view has no position worth reading, so callers should ask this first.
    return _view->isVisible() && _view->viewport()->height() > 0;
}

double GenericTableView::Scroll::pixels() const
{
    return _view->verticalScrollBar()->value();
}

double GenericTableView::Scroll::maxScrollExtent() const
{
    // The maximum is stale until the layout has run, for example right after rows were appended.
    _view->ensureLayout();
    return _view->verticalScrollBar()->maximum();
}

double GenericTableView::Scroll::viewportDimension() const
{
    return _view->viewport()->height();
}

void GenericTableView::Scroll::jumpTo(double pixels)
{
    // Fractions are cut off, so 120.9 becomes 120, and the scroll bar limits the value to its own
    // range.
    _view->verticalScrollBar()->setValue(int(pixels));
}

#include "moc_generic_table_view.cpp"
