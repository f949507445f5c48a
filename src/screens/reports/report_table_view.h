#pragma once

#include "screens/reports/report_table_result.h"

#include <QWidget>

class GenericTable;

// The read-only grid of a report: the row-number column, then the report's
// columns, no toolbar and no paging; the report's information lines above
// the grid where the report shows them. Column widths are kept per table id.
// A value of no known report type shows its text alone.
class ReportTableView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportTableView(const ReportTableResult& result, QWidget* parent = nullptr);

    GenericTable* table() const { return _table; }
    QSize sizeHint() const override;

private:
    GenericTable* _table = nullptr;
    int _preferredHeight;
};
