/*
 * Cleans a proposed file name, obtains a target path and writes the bytes to it. The path comes
 * from the test hook when one is set, otherwise from the file dialog. Both ways meet at the same
 * check for an empty path, so the writing code is shared.
 */
#include "screens/shared/documents/document_file_saver.h"

#include "ui/kit/kit_file_dialog.h"

#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

std::function<QString(const QString&, const QString&)>& DocumentFileSaver::choosePathForTests()
{
    static std::function<QString(const QString&, const QString&)> hook;
    return hook;
}

QString DocumentFileSaver::plainFileName(const QString& name)
{
    QString base = name;
    // For "a/b\c.txt" the last separators are at 1 and 3, so cut is 3 and "c.txt" remains; without
    // separators cut is -1.
    const qsizetype cut = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    if (cut >= 0) {
        base = base.mid(cut + 1);
    }
    QString clean;
    for (const QChar c : base) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("<>:\"|?*").contains(c)) {
            continue;
        }
        clean.append(c);
    }
    clean = clean.trimmed();
    // A name of dots alone, such as "..", is dropped and becomes "file", while ".profile" has one
    // dot in eight characters and stays.
    while (clean.startsWith(u'.') && clean.count(u'.') == clean.size()) {
        clean.clear();
    }
    return clean.isEmpty() ? QStringLiteral("file") : clean;
}

QCoro::Task<bool> DocumentFileSaver::save(QWidget* parent, QByteArray bytes, QString proposedName, QString title)
{
    const QString proposed = plainFileName(proposedName);
    QString path;
    if (const auto& hook = choosePathForTests()) {
        path = hook(proposed, title);
    } else {
        KitFileDialog::Options options;
        options.title = title;
        options.directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        options.proposedName = proposed;
        path = co_await KitFileDialog::chooseToSave(parent, options);
    }
    if (path.isEmpty()) {
        co_return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure too; without commit() QSaveFile leaves the target
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    co_return true;
}
