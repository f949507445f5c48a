#pragma once

#include <functional>

class FormOutlinedButton;
class QVBoxLayout;
class QWidget;

// The row above a list of files, then a 12 px gap: "download all"
// ("downloadAll") and, when there is an `addLabel`, "add" ("add") beside
// it, the two in equal halves.
struct DocumentsTopRow
{
    FormOutlinedButton* downloadAll = nullptr;
    FormOutlinedButton* add = nullptr;
};
DocumentsTopRow addDocumentsTopRow(QVBoxLayout* column, QWidget* downloadAllLabel,
                                   std::function<void()> onDownloadAll, QWidget* addLabel,
                                   std::function<void()> onAdd);
