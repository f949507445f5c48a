#pragma once

#include "ui/kit/kit_deferred_call.h"
#include "ui/kit/table/table_scroll_controller.h"

#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>

class GenericTableHeaderView;
class GenericTableItemDelegate;
class GenericTableModel;

// The grid of a data table: a read-only QTableView with fixed row heights
// and pixel scrolling (ten thousand rows scroll smoothly), one current cell
// at a time, the hand cursor over clickable cells, and the widgets of
// widget-rendered columns built only for the rows in view.
//
// From the keyboard the grid is one stop of the window's Tab chain: arrow
// keys move the current cell, Tab and Shift+Tab move on to the window's
// next or previous control (fields typed into inside cells stay stops of
// their own; the buttons of cells do not). Enter or Space on a cell that
// holds buttons runs its button, or offers its buttons in a menu at the
// cell when it holds several.
class GenericTableView : public QTableView
{
    Q_OBJECT

public:
    explicit GenericTableView(QWidget* parent = nullptr);
    ~GenericTableView() override;

    void setTableModel(GenericTableModel* model);
    GenericTableModel* tableModel() const { return _model; }
    GenericTableHeaderView* header() const { return _header; }
    GenericTableItemDelegate* delegate() const { return _delegate; }
    TableScrollController* scrollController() { return &_scroll; }

    void setRowHeight(int height);
    // The tint of the current cell where the grid paints the cell itself
    // (a cell that holds widgets; the delegate paints the others).
    void setActiveCellColor(const QColor& color);
    // Whether cells show the hand cursor (a click handler is set); the
    // passive columns never do.
    void setClickable(bool clickable);
    bool isClickableCell(const QModelIndex& index) const;

    // Clears the current cell, so no cell stays marked and a second click
    // on the same cell is reported again.
    void clearCurrentCell();

    // Builds the cell widgets of the rows in view again (after the owner's
    // state changed without a change of the rows).
    void refreshCellWidgets();
    int cellWidgetCount() const { return int(_widgetIndexes.size()); }

    // Lays out pending changes now, so the scroll range is current.
    void ensureLayout();

    // The buttons of the cell at `index` in their order: the shown and
    // enabled buttons, and the widgets that show the pointing hand (the
    // kit's clickable glyphs), of its widget.
    QList<QWidget*> cellButtons(const QModelIndex& index) const;
    // Runs the cell's button, or opens the menu of its buttons; false when
    // the cell holds none.
    bool runCellButtons(const QModelIndex& index);

Q_SIGNALS:
    void cellClicked(const QModelIndex& index);
    // The user moved the current cell down past the last row.
    void movedPastLastRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Scroll : public TableScrollController
    {
    public:
        explicit Scroll(GenericTableView* view)
            : _view(view)
        {
        }
        bool hasPosition() const override;
        double pixels() const override;
        double maxScrollExtent() const override;
        double viewportDimension() const override;
        void jumpTo(double pixels) override;

    private:
        GenericTableView* _view;
    };

    void scheduleCellWidgets();
    void updateCellWidgets();
    void dropCellWidgets(int first, int last);
    // Keeps the buttons of a cell widget, also those added later, out of
    // the Tab chain.
    void keepButtonsOffTabChain(QWidget* widget);

    GenericTableModel* _model = nullptr;
    GenericTableHeaderView* _header;
    GenericTableItemDelegate* _delegate;
    Scroll _scroll;
    bool _clickable = false;
    QList<QPersistentModelIndex> _widgetIndexes;
    KitDeferredCall _cellWidgetsCall;
    QList<QMetaObject::Connection> _modelConnections;
};
