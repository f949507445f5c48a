#pragma once

#include "ui/kit/table/generic_table_row.h"

#include <QList>

#include <optional>

class GenericTableStateManager;

// A check box changed: one row, or all rows through the header check box.
struct GenericTableRowCheckedEvent
{
    bool allRows = false;
    bool checked = false;
    std::optional<GenericTableRow> row{}; // one-row events; the row with its new state
    int rowIndex = -1;                  // one-row events; the row's display index
};

// A cell was activated (a click on a row). The table clears its current
// cell right after the callback, so a second click is reported again.
struct GenericTableActiveCellEvent
{
    int rowIndex = -1;
    int columnIndex = -1;
    QString field{};
    GenericTableRow row;
};

// The grid is shown; carries its state manager.
struct GenericTableLoadedEvent
{
    GenericTableStateManager* stateManager = nullptr;
};

// One page of a grid-paged table.
struct GenericTablePage
{
    QList<GenericTableRow> rows{};
    bool isLast = false;
};
