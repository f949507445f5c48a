#pragma once

#include <QMap>
#include <QString>

// The column widths each table keeps in the preferences
// ("table_column_widths_" + table id). Reading never fails: a store that
// is not open, or a stored value that is not a JSON object of numbers,
// gives no widths. Writing is fire-and-forget.
class GenericTableWidthStore
{
public:
    static QMap<QString, double> read(const QString& tableId);
    static void write(const QString& tableId, const QMap<QString, double>& widths);
};
