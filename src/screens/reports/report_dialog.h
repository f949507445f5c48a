#pragma once

#include "screens/reports/report_table_result.h"
#include "ui/kit/report_modal_template.h"

class FormOutlinedButton;
class FormPrimaryButton;
class QBoxLayout;
class QSpacerItem;
class ReportTableView;

// The report window: the run's context lines, the report table and the
// buttons "save" (exports the XLSX file; the window stays open) and
// "cancel". Enter closes it. A failed export is shown through the notifier.
class ReportDialog : public ReportModalTemplate
{
    Q_OBJECT

public:
    ReportDialog(QWidget* context, const QString& title, const QStringList& contextLines, ReportTableResult table);

    ReportTableView* tableView() const { return _tableView; }
    FormOutlinedButton* saveButton() const { return _save; }
    FormPrimaryButton* cancelButton() const { return _cancel; }
    bool isExporting() const { return _exporting; }
    // The lines written under the title of the file: the context lines,
    // then the table's own information lines.
    QStringList exportLines() const;

    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeButtons();

    QString _reportTitle;
    QStringList _contextLines;
    ReportTableResult _table;
    ReportTableView* _tableView;
    FormOutlinedButton* _save;
    FormPrimaryButton* _cancel;
    QBoxLayout* _buttons;
    QWidget* _gap;
    QWidget* _content = nullptr;
    bool _exporting = false;
};
