/*
 * Splits a trimmed file name at its last dot and uses both parts to check a typed rename against
 * the current name. Only the stem is returned, so a rename cannot change the extension.
 */
#include "core/files/document_filename.h"

QString documentFilenameExtension(const QString &fileName) {
    const QString name = fileName.trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot);
}

QString documentFilenameStem(const QString &fileName) {
    const QString name = fileName.trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    return name.left(dot);
}

std::optional<QString> documentFilenameUpdatePayload(const QString &typed, const QString &currentFileName) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString ext = documentFilenameExtension(text);
    // With "report.pdf" as the current name, "notes.PDF" gives "notes", but "v1.2" gives none
    // because ".2" counts as another extension.
    if (!ext.isEmpty() && ext.compare(documentFilenameExtension(currentFileName), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString stem = documentFilenameStem(text);
    if (stem.isEmpty())
        return std::nullopt;
    return stem;
}
