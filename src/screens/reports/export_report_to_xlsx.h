#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Writes a report into a one-sheet XLSX workbook (built off the UI thread)
// and offers it in the save dialog under "<base>_yyyyMMdd_HHmmss.xlsx".
// True when the user chose a file, false when the dialog was cancelled;
// throws std::runtime_error when the workbook cannot be built or saved.
// `context` only parents the dialog; callers check their own lifetime.
QCoro::Task<bool> exportReportToXlsx(QWidget* context, QStringList headers, QStringList infoLines,
                                     QList<QStringList> rows, QString fileBaseName, QString title);
