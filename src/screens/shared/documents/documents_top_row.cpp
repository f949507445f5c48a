/*
 * Builds the row of buttons above a file list, puts it into the caller's column and returns
 * pointers to the buttons.
 */
#include "screens/shared/documents/documents_top_row.h"

#include "ui/kit/form_outlined_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DocumentsTopRow addDocumentsTopRow(QVBoxLayout* column, QWidget* downloadAllLabel,
                                   std::function<void()> onDownloadAll, QWidget* addLabel,
                                   std::function<void()> onAdd)
{
    DocumentsTopRow row;
    auto* top = new QHBoxLayout;
    row.downloadAll = new FormOutlinedButton(downloadAllLabel, std::move(onDownloadAll));
    row.downloadAll->setObjectName(QStringLiteral("downloadAll"));
    // The two share the row in equal halves.
    row.downloadAll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    top->addWidget(row.downloadAll, 1);
    // Without a label `onAdd` is dropped and `row.add` stays null, which a caller has to check;
    // the first button then fills the row alone.
    if (addLabel) {
        top->addSpacing(8);
        row.add = new FormOutlinedButton(addLabel, std::move(onAdd));
        row.add->setObjectName(QStringLiteral("add"));
        row.add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        top->addWidget(row.add, 1);
    }
    // The column takes over the row here, and the widget it is set on becomes the buttons' parent.
    column->addLayout(top);
    column->addSpacing(12);
    return row;
}
