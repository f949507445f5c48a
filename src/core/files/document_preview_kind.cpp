/*
 * Chooses a preview kind from the lower-cased extension and content type. The checks run in a
 * fixed order and the first match wins, so moving one can change the result for files whose name
 * and type disagree.
 */
#include "core/files/document_preview_kind.h"

#include "core/archive/document_archive_kind.h"
#include "core/files/document_filename.h"

#include <QStringDecoder>

std::optional<DocumentPreviewKind> documentPreviewKind(const QString &fileName, const QString &contentType)
{
    QString ext = documentFilenameExtension(fileName).toLower();
    // The extension arrives with its dot, while the names compared below have none.
    if (ext.startsWith(u'.')) {
        ext.remove(0, 1);
    }
    const QString type = contentType.toLower();
    const auto extIn = [&ext](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (ext == QLatin1String(name)) {
                return true;
            }
        }
        return false;
    };
    const auto typeHasAny = [&type](std::initializer_list<const char *> parts) {
        for (const char *part : parts) {
            if (type.contains(QLatin1String(part))) {
                return true;
            }
        }
        return false;
    };
    // Either sign is enough: "a.txt" with the type "application/pdf" is a PDF.
    if (ext == u"pdf" || type.contains(u"pdf")) {
        return DocumentPreviewKind::pdf;
    }
    // An image type counts only with one of the listed formats, so "image/webp" on a name without
    // a listed extension falls through.
    if (extIn({"jpg", "jpeg", "gif", "png", "bmp"})
        || (type.startsWith(u"image/") && typeHasAny({"jpeg", "jpg", "png", "gif", "bmp"}))) {
        return DocumentPreviewKind::image;
    }
    // Must come before the text check, where "readme.md" sent as "text/plain" would otherwise
    // match.
    if (ext == u"md" || ext == u"markdown" || type.contains(u"markdown")) {
        return DocumentPreviewKind::markdown;
    }
    if (extIn({"txt", "csv", "json", "log"})
        || (!type.contains(u"markdown") && (type.startsWith(u"text/") || typeHasAny({"json", "csv", "plain"})))) {
        return DocumentPreviewKind::text;
    }
    const auto archive = documentArchiveKind(fileName, contentType);
    // A 7z archive is recognised but gets no preview, so it ends as none.
    if (archive && *archive != DocumentArchiveKind::sevenZ) {
        return DocumentPreviewKind::archive;
    }
    return std::nullopt;
}

bool isDocumentPreviewable(const QString &fileName, const QString &contentType)
{
    return documentPreviewKind(fileName, contentType).has_value();
}

QString decodeDocumentPreviewText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}
