/*
 * Creates the view without a parent, so the caller owns it; readable may be null.
 */
#include "screens/pdf_view/pdf_view_entry.h"

#include "screens/pdf_view/pdf_pages_view.h"

QWidget *morlanCreatePdfView(const QByteArray &bytes, bool *readable)
{
    auto *view = new PdfPagesView(bytes);
    if (readable)
        *readable = view->isReadable();
    return view;
}
