#include "screens/shared/catalogue/catalogue_files.h"

#include "core/files/platform_file_bytes.h"
#include "screens/shared/documents/document_file_saver.h"

#include <QFileDialog>
#include <QPointer>

namespace CatalogueFiles {

std::function<QString(const QString&)>& choosePathForTests()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

QCoro::Task<std::optional<QByteArray>> pickFileBytes(QWidget* parent, QString extension)
{
    QString path;
    if (choosePathForTests()) {
        path = choosePathForTests()(extension);
    } else {
        path = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("*.%1").arg(extension));
    }
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return co_await readFilePathBytes(path);
}

bool saveBytes(QWidget* parent, const QByteArray& bytes, const QString& proposedName)
{
    return DocumentFileSaver::save(parent, bytes, DocumentFileSaver::plainFileName(proposedName));
}

} // namespace CatalogueFiles
