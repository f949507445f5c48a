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

Q_SIGNALS:
    void cellClicked(const QModelIndex& index);
    // The user moved the current cell down past the last row.
    void movedPastLastRow();

protected:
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

    GenericTableModel* _model = nullptr;
    GenericTableHeaderView* _header;
    GenericTableItemDelegate* _delegate;
    Scroll _scroll;
    bool _clickable = false;
    QList<QPersistentModelIndex> _widgetIndexes;
    KitDeferredCall _cellWidgetsCall;
    QList<QMetaObject::Connection> _modelConnections;
};
