/*
 * Resolves asset paths against one base folder, and lists or reads the files there. Every lookup
 * asks baseDir again, so a call to setBaseDir takes effect from the next one, while absolute paths
 * handed out earlier stay as they were.
 */
#include "core/config/app_assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Set at start-up or by tests, before anything is loaded.
QString customBaseDir;

} // namespace

QString AppAssets::baseDir() {
    if (!customBaseDir.isEmpty())
        return customBaseDir;
    const QString fromEnvironment = qEnvironmentVariable(baseDirVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath();
}

void AppAssets::setBaseDir(const QString &dir) {
    customBaseDir = dir;
}

QString AppAssets::absolutePath(const QString &assetPath) {
    return QDir(baseDir()).filePath(assetPath);
}

QStringList AppAssets::list(const QString &dirPrefix, const QString &suffix) {
    const QDir base(baseDir());
    QStringList result;
    // A missing folder yields no files, and so an empty list.
    QDirIterator it(base.filePath(dirPrefix), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = base.relativeFilePath(it.next());
        // The prefix is compared as text, so it must be written as relativeFilePath writes paths,
        // with forward slashes.
        if (rel.startsWith(dirPrefix) && rel.endsWith(suffix))
            result << rel;
    }
    result.sort();
    result.removeDuplicates();
    return result;
}

std::optional<QByteArray> AppAssets::read(const QString &assetPath) {
    QFile f(absolutePath(assetPath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
