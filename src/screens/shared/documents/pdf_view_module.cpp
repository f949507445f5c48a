/*
 * Creates the PDF pages view through a function looked up by name in a separately loaded library.
 */
#include "screens/shared/documents/pdf_view_module.h"

#include "core/platform/program_module.h"

namespace {

using CreateView = QWidget *(*)(const QByteArray &, bool *);

ProgramModule &module()
{
    static ProgramModule m(QStringLiteral("morlan_screens_pdf_view"));
    return m;
}

} // namespace

QString PdfViewModule::path()
{
    return module().path();
}

void PdfViewModule::setPath(const QString &path)
{
    module().setPath(path);
}

QWidget *PdfViewModule::createView(const QByteArray &bytes, bool *readable)
{
    // The cast is unchecked, so the library's function must match `CreateView` exactly. Without an
    // entry `*readable` is left untouched.
    const auto create = reinterpret_cast<CreateView>(module().entry("morlanCreatePdfView"));
    return create ? create(bytes, readable) : nullptr;
}
