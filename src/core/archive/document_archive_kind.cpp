/*
 * Decides which format an archive is read as. Each test returns at once, so an earlier source
 * outranks a later one: a GZIP stream named a.zip is read as GZIP, while bytes without a known
 * signature still take the kind their name suggests.
 */
#include "core/archive/document_archive_kind.h"

#include "core/files/document_filename.h"

namespace {

// Bytes are compared as unsigned because a signed char would make 0xBC negative and never equal to
// the magic value. Data shorter than the magic does not match.
bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> magic) {
    if (bytes.size() < qsizetype(magic.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char m : magic)
        if (static_cast<unsigned char>(bytes[i++]) != m)
            return false;
    return true;
}

} // namespace

bool hasTarMagic(const QByteArray &bytes) {
    // 262 is offset 257 plus the five letters, so the compared field is complete.
    return bytes.size() >= 262 && bytes.mid(257, 5) == "ustar";
}

std::optional<DocumentArchiveKind> documentArchiveKind(const QString &fileName, const QString &contentType,
                                                       const QByteArray &bytes) {
    if (bytes.size() >= 4 && startsWith(bytes, {0x50, 0x4B}))
        return DocumentArchiveKind::zip;
    // 7z is recognised by its signature alone; neither the name nor the content type leads to it.
    if (startsWith(bytes, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}))
        return DocumentArchiveKind::sevenZ;
    if (startsWith(bytes, {0x1F, 0x8B}))
        return DocumentArchiveKind::gzip;
    if (startsWith(bytes, {0x42, 0x5A, 0x68}))
        return DocumentArchiveKind::bzip2;
    if (startsWith(bytes, {0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00}))
        return DocumentArchiveKind::xz;
    if (hasTarMagic(bytes))
        return DocumentArchiveKind::tar;

    const QString ext = documentArchiveExtension(fileName);
    if (ext == u"zip")
        return DocumentArchiveKind::zip;
    if (ext == u"tar")
        return DocumentArchiveKind::tar;
    if (ext == u"tgz" || ext == u"tar.gz" || ext == u"gz")
        return DocumentArchiveKind::gzip;
    if (ext == u"tbz" || ext == u"tbz2" || ext == u"tar.bz2" || ext == u"bz2")
        return DocumentArchiveKind::bzip2;
    if (ext == u"txz" || ext == u"tar.xz" || ext == u"xz")
        return DocumentArchiveKind::xz;

    const QString type = contentType.toLower();
    // These flags keep "application/gzip" from matching the "zip" test below, and a type naming
    // both tar and a compression from being read as a bare TAR.
    const bool gzip = type.contains(u"gzip"), bzip = type.contains(u"bzip"), xz = type.contains(u"xz");
    if (type.contains(u"zip") && !gzip && !bzip)
        return DocumentArchiveKind::zip;
    if (type.contains(u"tar") && !gzip && !bzip && !xz)
        return DocumentArchiveKind::tar;
    if (gzip)
        return DocumentArchiveKind::gzip;
    if (bzip)
        return DocumentArchiveKind::bzip2;
    if (xz)
        return DocumentArchiveKind::xz;
    return std::nullopt;
}

QString documentArchiveExtension(const QString &fileName) {
    const QString name = fileName.trimmed().toLower();
    // Double endings are tried before the general helper, so " Logs.TAR.GZ" gives "tar.gz".
    for (const auto ending : {u".tar.gz", u".tar.bz2", u".tar.xz"}) {
        const QString e = QString::fromUtf16(ending);
        if (name.endsWith(e))
            return e.mid(1);
    }
    return documentFilenameExtension(name).mid(1);
}
