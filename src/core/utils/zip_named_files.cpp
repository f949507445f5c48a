/*
 * Builds the archive in memory with libarchive, whose writer hands its output to a callback that
 * appends it to a byte array. The files are taken in turn, with header, data and end of entry in
 * that order, and the set of used names keeps a later entry from colliding with an earlier one. A
 * failed step throws, and the smart pointers release the library's objects on the way out.
 */
#include "core/utils/zip_named_files.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDateTime>

#include <memory>

namespace {

// The part of a file name before its last ".", empty when the name starts
// with its only dot, the whole name when there is none.
QString filenameStem(const QString &name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    return name.left(dot);
}

// From the last "." to the end; empty when there is none or the name ends with it.
QString filenameExtension(const QString &name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot);
}

// clientData is the QByteArray given to archive_write_open2. The full length is reported back, as
// a smaller count would mean a partial write.
la_ssize_t appendToBuffer(struct archive *, void *clientData, const void *buffer, size_t length) {
    auto *out = static_cast<QByteArray *>(clientData);
    out->append(static_cast<const char *>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

struct ArchiveWriteDeleter {
    void operator()(struct archive *a) const { archive_write_free(a); }
};

struct EntryDeleter {
    void operator()(struct archive_entry *e) const { archive_entry_free(e); }
};

[[noreturn]] void fail(struct archive *a, const char *step) {
    const char *reason = a ? archive_error_string(a) : nullptr;
    // The reason is copied into the exception before unwinding frees the archive that owns the
    // text.
    throw ZipWriteError(std::string("ZIP ") + step + " failed" + (reason ? std::string(": ") + reason : std::string()));
}

} // namespace

QString uniqueArchiveEntryName(const QString &name, const QSet<QString> &used) {
    QString base = name.trimmed();
    if (!base.isEmpty()) {
        const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
        base = base.mid(cut + 1);
    }
    if (base.trimmed().isEmpty())
        base = QStringLiteral("file");
    if (!used.contains(base))
        return base;
    // With "a.txt" taken the first candidate is "a (2).txt"; with ".env" taken the stem is empty,
    // which gives "file (2).env".
    QString stem = filenameStem(base);
    if (stem.isEmpty())
        stem = QStringLiteral("file");
    const QString extension = filenameExtension(base);
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + extension;
        if (!used.contains(candidate))
            return candidate;
    }
}

QByteArray zipNamedFiles(const QList<NamedFile> &files) {
    // Declared before the archive so that it outlives it: freeing an archive that was not closed
    // can still write here.
    QByteArray out;
    std::unique_ptr<struct archive, ArchiveWriteDeleter> a(archive_write_new());
    if (!a)
        fail(nullptr, "set-up");
    // A block size of 0 turns off output blocking, so the bytes are not padded to a fixed block
    // length.
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_set_options(a.get(), "zip:compression=deflate,zip:hdrcharset=UTF-8") != ARCHIVE_OK ||
        archive_write_set_bytes_per_block(a.get(), 0) != ARCHIVE_OK)
        fail(a.get(), "set-up");
    if (archive_write_open2(a.get(), &out, nullptr, &appendToBuffer, nullptr, nullptr) != ARCHIVE_OK)
        fail(a.get(), "open");

    const time_t now = time_t(QDateTime::currentSecsSinceEpoch());
    QSet<QString> used;
    for (const NamedFile &file : files) {
        const QString entryName = uniqueArchiveEntryName(file.name, used);
        used.insert(entryName);
        std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
        const QByteArray utf8Name = entryName.toUtf8();
        archive_entry_set_pathname_utf8(entry.get(), utf8Name.constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), la_int64_t(file.bytes.size()));
        archive_entry_set_mtime(entry.get(), now, 0);
        // A warning is let through, as the entry can still be written; codes below ARCHIVE_WARN
        // mean a failed or fatal step.
        if (archive_write_header(a.get(), entry.get()) < ARCHIVE_WARN)
            fail(a.get(), "entry header");
        // One write may take fewer bytes than offered, so the loop resumes at the offset. An empty
        // file skips it, and a result of 0 counts as a failure because the loop would never
        // advance.
        qsizetype offset = 0;
        while (offset < file.bytes.size()) {
            const la_ssize_t written =
                archive_write_data(a.get(), file.bytes.constData() + offset, size_t(file.bytes.size() - offset));
            if (written <= 0)
                fail(a.get(), "entry data");
            offset += written;
        }
        if (archive_write_finish_entry(a.get()) < ARCHIVE_WARN)
            fail(a.get(), "entry end");
    }
    // Closing writes the central directory, so the buffer is a complete ZIP only after this call.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        fail(a.get(), "close");
    return out;
}
