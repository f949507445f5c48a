#pragma once

#include <QString>

class QByteArray;
class QWidget;

// The PDF pages view lives in a library of its own beside the program
// ("morlan_screens_pdf_view"), loaded when a PDF is first previewed: Qt Pdf,
// which it needs, is then not loaded at start-up. The library is only
// looked for at its one path, never along a search path.
class PdfViewModule {
public:
    // The library's path without prefix or suffix: the program's own
    // folder unless set.
    static QString path();
    static void setPath(const QString &path);

    // A new view of the pages of `bytes`, a PDF file; `*readable` tells
    // whether the file could be read. None when the library cannot be
    // loaded (the reason is logged).
    static QWidget *createView(const QByteArray &bytes, bool *readable);
};
