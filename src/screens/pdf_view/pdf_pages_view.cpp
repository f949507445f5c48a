/*
 * Loads a PDF from memory and shows it; the view lets go of the document before the document is
 * deleted.
 */
#include "screens/pdf_view/pdf_pages_view.h"

#include <QBuffer>
#include <QPdfDocument>

PdfPagesView::PdfPagesView(const QByteArray &bytes, QWidget *parent)
    : QPdfView(parent)
    , _document(new QPdfDocument)
{
    // As a child of the document, the buffer lives as long as the document that reads from it.
    auto *buffer = new QBuffer(_document);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    _document->load(buffer);
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
    setDocument(_document);
}

PdfPagesView::~PdfPagesView()
{
    // The document announces its closing; the view must no longer listen
    // by then.
    setDocument(nullptr);
    delete _document;
}

bool PdfPagesView::isReadable() const
{
    return _document->status() == QPdfDocument::Status::Ready;
}

#include "moc_pdf_pages_view.cpp"
