/*
 * Maps document kinds and document actions to standard icons of the application's current QStyle,
 * so the pictures follow whatever style is in use. Both functions keep no state and ask the style
 * again on each call, which needs the QApplication to exist.
 */
#include "screens/documents/document_kind_icon.h"

#include <QApplication>
#include <QStyle>

QIcon documentKindIcon(std::optional<DocumentPreviewKind> kind)
{
    QStyle* style = QApplication::style();
    if (!kind) {
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    switch (*kind) {
    case DocumentPreviewKind::image:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case DocumentPreviewKind::archive:
        return style->standardIcon(QStyle::SP_DirIcon);
    // Kinds without a case of their own share this icon; an absent kind has already returned the
    // plain file icon above.
    default:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

QIcon documentActionIcon(DocumentAction action)
{
    QStyle* style = QApplication::style();
    switch (action) {
    case DocumentAction::preview:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case DocumentAction::download:
    case DocumentAction::downloadAll:
        return style->standardIcon(QStyle::SP_ArrowDown);
    case DocumentAction::rename:
        return style->standardIcon(QStyle::SP_FileDialogListView);
    case DocumentAction::remove:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case DocumentAction::add:
        return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case DocumentAction::rotateCw:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case DocumentAction::rotateCcw:
        return style->standardIcon(QStyle::SP_ArrowBack);
    }
    // Reached only by a value outside the cases above; the caller then gets a null icon.
    return {};
}
