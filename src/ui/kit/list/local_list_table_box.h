#pragma once

#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_params.h"

#include <functional>
#include <optional>

// The table of a list whose search the client applies to the loaded rows
// (the notification lists, the support requests): the grid shows the
// controller's shown rows, pages come from its loadFirst and loadMore (a
// page the controller loads itself is appended too), the search reaches it
// at once (nothing is asked of the service), and a tap outside the check column
// opens the controller's row of the tapped row's key. A box supplies its
// columns and grid rows (`rowsFor`) and ends its constructor with
// finishTable().
template <typename Controller, typename Row>
class LocalListTableBox : public ListTableBox
{
public:
    using OnOpen = std::function<void(Row)>;

    virtual QList<GenericTableRow> rowsFor(const QList<Row>& items) const = 0;

protected:
    LocalListTableBox(Controller* controller, const QString& tableId, const QString& tableViewId, OnOpen onOpen,
                      QWidget* parent)
        : LocalListTableBox(controller, localOptions(tableId, tableViewId), std::move(onOpen), parent)
    {
    }
    // The counter of a list filtered here counts the rows the search
    // leaves of those loaded, over the service's total.
    static ListTableBoxOptions localOptions(const QString& tableId, const QString& tableViewId)
    {
        ListTableBoxOptions options{tableId, tableViewId, QString(), false, 600};
        options.counterCountsLoadedRows = true;
        return options;
    }
    LocalListTableBox(Controller* controller, ListTableBoxOptions options, OnOpen onOpen, QWidget* parent)
        : ListTableBox(controller, std::move(options), parent)
        , _controller(controller)
        , _onOpen(std::move(onOpen))
    {
    }

    // Builds the table with its empty-list text and, where given, the
    // rows' tint.
    void finishTable(const QString& emptyKey, GenericTableRowColor rowColor = {})
    {
        setUpTable();
        GenericTableParams p = table()->params();
        p.emptyText = emptyKey;
        if (rowColor) {
            p.rowColor = std::move(rowColor);
        }
        table()->setParams(std::move(p));
    }

    const Controller* controller() const { return _controller; }

    QList<GenericTableRow> shownRows() const override { return rowsFor(_controller->shownRows()); }
    std::optional<QList<GenericTableRow>> appendedRows(qsizetype first) const override
    {
        return rowsFor(_controller->shownRows(first));
    }

    QCoro::Task<GenericTablePage> fetchRows(bool reset) override
    {
        return localFilterPage(_controller, reset, [this](const QList<Row>& rows) { return rowsFor(rows); });
    }

    void searchChanged(const QString& text) override { _controller->setSearchQuery(text); }

    void rowTapped(const GenericTableRow& row) override
    {
        const QString key = row.key().toString();
        if (key.isEmpty() || !_onOpen) {
            return;
        }
        if (const std::optional<Row> found = _controller->findRow(key)) {
            _onOpen(*found);
        }
    }

private:
    Controller* _controller;
    OnOpen _onOpen;
};
