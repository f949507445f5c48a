#pragma once

#include <QPdfView>

class QPdfDocument;

// The pages of one PDF file, one below the other at the view's width. The
// view owns its document.
class PdfPagesView : public QPdfView {
    Q_OBJECT
public:
    explicit PdfPagesView(const QByteArray &bytes, QWidget *parent = nullptr);
    ~PdfPagesView() override;

    bool isReadable() const;

private:
    QPdfDocument *_document;
};
