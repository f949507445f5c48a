#pragma once

#include "screens/pdf_view/pdf_view_export.h"

class QByteArray;
class QWidget;

// The entry the program looks up after loading this library: the pages of
// the PDF file `bytes` in a scrolling view (a QPdfView), one below the other
// at the view's width. `*readable` tells whether the file could be read; the
// view is made either way. Only Qt types cross it, so the program needs
// nothing of this library at build time.
extern "C" MORLAN_PDF_VIEW_EXPORT QWidget *morlanCreatePdfView(const QByteArray &bytes, bool *readable);
