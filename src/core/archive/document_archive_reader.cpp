/*
 * Turns archive bytes into a sorted list of file entries. After the emptiness and depth checks the
 * kind selects a path: TAR and unencrypted ZIP are only listed, and their entries share a cursor
 * that extracts on demand; GZIP, BZIP2 and XZ are decompressed whole and then listed as a TAR or
 * returned as one file; encrypted ZIPs are decoded in full and their contents held in memory. For
 * listed items the index is the only link between entry and content, so listing and cursor must
 * count headers alike.
 */
#include "core/archive/document_archive_reader.h"

#include "core/archive/archive_entry_path.h"
#include "core/archive/document_archive_exception.h"
#include "core/archive/document_archive_kind.h"
#include "core/archive/zip_central_directory.h"
#include "core/archive/zip_crypto_reader.h"

#include <QLoggingCategory>

#include <archive.h>
#include <archive_entry.h>

#ifdef Q_OS_UNIX
#include <clocale>
#include <locale.h>
#endif

#include <algorithm>
#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcArchive, "morlan.archive", QtInfoMsg)

namespace {

using Entries = QList<DocumentArchiveEntry>;

[[noreturn]] void fail(const QString &key) { throw DocumentArchiveException(key); }

// libarchive converts entry names to the C library's character set. Under a
// UTF-8 character set it leaves names as the archive stores them (UTF-8
// when flagged, raw bytes otherwise), so while it runs this thread uses
// one, whatever the process locale is; decodeArchiveEntryName then decodes
// them exactly as the program's own ZIP parser does.
class Utf8NamesScope {
public:
    Utf8NamesScope() {
#ifdef Q_OS_UNIX
        // Created once and shared by all threads. If neither locale exists it stays zero and names
        // are converted under the locale already in force.
        static const locale_t utf8 = [] {
            locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
            return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
        }();
        // uselocale changes the calling thread only and returns a non-zero previous value, so a
        // zero _previous means there is nothing to restore. The scope must therefore end on the
        // thread it began on.
        if (utf8)
            _previous = uselocale(utf8);
#endif
    }
    ~Utf8NamesScope() {
#ifdef Q_OS_UNIX
        if (_previous)
            uselocale(_previous);
#endif
    }
    // A copy would restore the locale a second time.
    Utf8NamesScope(const Utf8NamesScope &) = delete;
    Utf8NamesScope &operator=(const Utf8NamesScope &) = delete;

private:
#ifdef Q_OS_UNIX
    locale_t _previous = locale_t(0);
#endif
};

// `raw` presents the filtered data as a single item with no container structure, which is how a
// compressed stream is unpacked whole.
enum class Container { zip, tar, raw };
enum class Filter { none, gzip, bzip2, xz };

struct ArchiveReadDeleter {
    void operator()(archive *a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveReadDeleter>;

// A libarchive reader over memory for exactly the formats asked for: never
// the program-based filters, never a format the kind did not name.
ArchivePtr openReader(const QByteArray &bytes, Container container, Filter filter,
                      const QByteArray &passphrase = {}) {
    ArchivePtr a(archive_read_new());
    if (!a)
        fail(DocumentArchiveException::failed);
    switch (container) {
    case Container::zip:
        archive_read_support_format_zip(a.get());
        break;
    case Container::tar:
        archive_read_support_format_tar(a.get());
        break;
    case Container::raw:
        archive_read_support_format_raw(a.get());
        break;
    }
    switch (filter) {
    case Filter::none:
        break;
    case Filter::gzip:
        archive_read_support_filter_gzip(a.get());
        break;
    case Filter::bzip2:
        archive_read_support_filter_bzip2(a.get());
        break;
    case Filter::xz:
        archive_read_support_filter_xz(a.get());
        break;
    }
    if (!passphrase.isEmpty() && archive_read_add_passphrase(a.get(), passphrase.constData()) != ARCHIVE_OK)
        fail(DocumentArchiveException::failed);
    // libarchive reads straight from this memory without copying it, so `bytes` must outlive the
    // returned reader.
    if (archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        qCDebug(lcArchive) << "open failed:" << archive_error_string(a.get());
        fail(DocumentArchiveException::failed);
    }
    return a;
}

// ARCHIVE_OK, or a warning the item can still be read after.
bool headerOk(int rc) { return rc == ARCHIVE_OK || rc == ARCHIVE_WARN; }

// Reads the current item's content, counting it against the budget.
QByteArray readContent(archive *a, ArchiveOutputBudget &budget) {
    QByteArray out;
    constexpr qsizetype kChunk = 64 * 1024;
    qsizetype used = 0;
    while (true) {
        const qint64 room = budget.room(used);
        // One byte past the room shows whether the item is larger than it.
        const qsizetype step = qsizetype(qMin<qint64>(qMax<qint64>(kChunk, used), room + 1));
        // A read may return less than asked, so the buffer can already have enough space left from
        // the round before.
        if (out.size() < used + step)
            out.resize(used + step);
        const la_ssize_t n = archive_read_data(a, out.data() + used, size_t(out.size() - used));
        if (n < 0) {
            qCDebug(lcArchive) << "read failed:" << archive_error_string(a);
            fail(DocumentArchiveException::failed);
        }
        if (n == 0)
            break;
        // With a room of 10 the first read asks for 11 bytes: up to 10 are accepted, and 11 prove
        // the item too large.
        if (n > room)
            fail(DocumentArchiveException::tooLarge);
        used += qsizetype(n);
        // The total stays in the caller's budget, so items read with the same budget add up.
        budget.commit(n);
    }
    out.resize(used);
    // The result may be held for as long as its entry lives, so spare capacity is given back.
    out.squeeze();
    return out;
}

// The name of the current item as the archive stores it, decoded the way
// the program's own ZIP parser decodes names.
QString itemName(archive_entry *e) {
#ifdef Q_OS_WIN
    // On Windows libarchive itself reads unflagged ZIP names as the OEM
    // code page (CP866 on Russian systems).
    if (const wchar_t *wide = archive_entry_pathname_w(e))
        return QString::fromWCharArray(wide);
#endif
    // The stored bytes are preferred; the UTF-8 form is a fallback for when libarchive cannot
    // supply them, and an item with neither gets an empty name.
    if (const char *raw = archive_entry_pathname(e))
        return decodeArchiveEntryName(QByteArray(raw));
    if (const char *utf8 = archive_entry_pathname_utf8(e))
        return QString::fromUtf8(utf8);
    return {};
}

bool isListedFile(archive_entry *e) {
    if (archive_entry_filetype(e) != AE_IFREG)
        return false;
    // An item can be typed as a regular file and still carry a symlink target; it counts as a
    // link.
    const char *link = archive_entry_symlink(e);
    return !(link && *link);
}

void sortEntries(Entries &entries) {
    // Paths that differ only in case, such as A.txt and a.txt, compare equal and keep their
    // archive order.
    std::stable_sort(entries.begin(), entries.end(), [](const DocumentArchiveEntry &a, const DocumentArchiveEntry &b) {
        return a.path.toLower() < b.path.toLower();
    });
}

// Extracts items of one archive on demand, keeping one reader open and
// moving forward; a request for an earlier item opens it again.
class ItemCursor {
public:
    ItemCursor(QByteArray bytes, Container container, ArchiveLimits limits)
        : _bytes(std::move(bytes)), _container(container), _limits(limits) {}

    QByteArray read(int index) {
        // All entries of one listing share this cursor, so simultaneous reads wait for each other.
        std::lock_guard lock(_mutex);
        const Utf8NamesScope names;
        // _position is the index of the last header read. After read(5), read(7) steps over two
        // more headers, but a second read(5) has to reopen, because that item's data has already
        // been consumed.
        if (!_reader || index <= _position) {
            _reader = openReader(_bytes, _container, Filter::none);
            _position = -1;
        }
        archive_entry *e = nullptr;
        while (_position < index) {
            const int rc = archive_read_next_header(_reader.get(), &e);
            if (!headerOk(rc)) {
                // A reader that failed is dropped, so the next request starts again from the first
                // item.
                _reader.reset();
                fail(DocumentArchiveException::failed);
            }
            ++_position;
        }
        // Each extraction gets a new budget, so reading many entries one after another, or the
        // same one twice, does not add up to the total cap.
        ArchiveOutputBudget budget(_limits, _bytes.size());
        try {
            return readContent(_reader.get(), budget);
        } catch (...) {
            _reader.reset();
            throw;
        }
    }

private:
    std::mutex _mutex;
    // Must stay declared before _reader: members are destroyed in reverse order, and the reader
    // points into these bytes.
    QByteArray _bytes;
    Container _container;
    ArchiveLimits _limits;
    ArchivePtr _reader;
    int _position = -1;
};

// Lists a TAR or a ZIP read without a password; contents come on demand.
Entries listItems(const QByteArray &bytes, Container container, int depth, const ArchiveLimits &limits) {
    const Utf8NamesScope names;
    ArchivePtr a = openReader(bytes, container, Filter::none);
    // Each entry's readBytes holds a share of the cursor, so the archive bytes live until the last
    // entry is gone.
    auto cursor = std::make_shared<ItemCursor>(bytes, container, limits);
    // No content is read while listing, so this budget only counts items.
    ArchiveOutputBudget budget(limits, bytes.size());
    Entries entries;
    archive_entry *e = nullptr;
    int index = -1;
    while (true) {
        const int rc = archive_read_next_header(a.get(), &e);
        if (rc == ARCHIVE_EOF)
            break;
        if (!headerOk(rc)) {
            qCDebug(lcArchive) << "header failed:" << archive_error_string(a.get());
            fail(DocumentArchiveException::failed);
        }
        // Counted before any `continue`, because the cursor counts directories, links and refused
        // paths too. Counting only listed files would make entries return another item's content.
        ++index;
        if (!budget.takeItem())
            fail(DocumentArchiveException::tooLarge);
        if (!isListedFile(e))
            continue;
        const auto path = sanitizeArchiveEntryPath(itemName(e));
        if (!path)
            continue;
        DocumentArchiveEntry entry;
        entry.path = *path;
        // This is the size the archive records, 0 when absent or negative; the content read later
        // may have a different length.
        entry.size = archive_entry_size_is_set(e) ? qMax<la_int64_t>(0, archive_entry_size(e)) : 0;
        entry.nestingDepth = depth + 1;
        entry.readBytes = [cursor, index] { return cursor->read(index); };
        entries.append(std::move(entry));
    }
    if (entries.isEmpty())
        fail(DocumentArchiveException::empty);
    sortEntries(entries);
    return entries;
}

// Decompresses a whole GZIP, BZIP2 or XZ input within the limits.
QByteArray decompressWhole(const QByteArray &bytes, Filter filter, const ArchiveLimits &limits) {
    const Utf8NamesScope names;
    ArchivePtr a = openReader(bytes, Container::raw, filter);
    archive_entry *e = nullptr;
    // The raw reader needs its one header read before it gives any data.
    if (!headerOk(archive_read_next_header(a.get(), &e)))
        fail(DocumentArchiveException::failed);
    ArchiveOutputBudget budget(limits, bytes.size());
    return readContent(a.get(), budget);
}

Entries decodeCompressed(const QByteArray &bytes, Filter filter, const QString &fileName, int depth,
                         const ArchiveLimits &limits) {
    // Decompression comes first because the TAR check looks at the decoded bytes. A TAR found
    // there is listed at the same depth, so tar.gz costs one nesting level, not two.
    const QByteArray data = decompressWhole(bytes, filter, limits);
    static const QStringList tarExtensions{"tar", "tgz", "tbz", "tbz2", "txz", "tar.gz", "tar.bz2", "tar.xz"};
    // A name such as a.tgz forces the TAR reading even without the magic, while for data.gz the
    // magic decides.
    if (tarExtensions.contains(documentArchiveExtension(fileName)) || hasTarMagic(data))
        return listItems(data, Container::tar, depth, limits);
    DocumentArchiveEntry entry;
    entry.path = strippedArchiveName(fileName);
    entry.size = data.size();
    entry.nestingDepth = depth + 1;
    // The entry shares the decoded array, so repeated reads cost no further decompression.
    entry.readBytes = [data] { return data; };
    return {entry};
}

// The password forms tried with libarchive after the program's own reader.
QList<QByteArray> codecPasswordCandidates(const QString &password) {
    QList<QByteArray> out;
    auto add = [&out](const QByteArray &candidate) {
        // The passphrase goes to libarchive as a C string, so an embedded NUL would cut it short,
        // and an empty one would open the archive without any password. Repeats are dropped
        // because each attempt may decode the whole archive.
        if (!candidate.isEmpty() && !candidate.contains('\0') && !out.contains(candidate))
            out.append(candidate);
    };
    auto lowBytes = [](const QString &text) {
        QByteArray b;
        b.reserve(text.size());
        // Keeps the low eight bits of each UTF-16 unit: U+00E9 becomes E9, and U+044F becomes 4F.
        for (const QChar c : text)
            b.append(char(c.unicode() & 0xFF));
        return b;
    };
    const QString trimmed = password.trimmed();
    const bool trimChanged = trimmed != password;
    // The password as typed goes before its trimmed form, so spaces that belong to it are tried
    // first.
    add(lowBytes(password));
    if (trimChanged)
        add(lowBytes(trimmed));
    for (const QByteArray &k : zipCryptoPasswordKeys(password))
        add(k);
    if (trimChanged)
        for (const QByteArray &k : zipCryptoPasswordKeys(trimmed))
            add(k);
    return out;
}

// Reads every file of an encrypted ZIP with one candidate; none when it
// does not unlock them all.
std::optional<Entries> unlockedListing(const QByteArray &bytes, const QByteArray &candidate, int depth,
                                       const ArchiveLimits &limits) {
    const Utf8NamesScope names;
    try {
        ArchivePtr a = openReader(bytes, Container::zip, Filter::none, candidate);
        // One budget covers all files of this attempt, and the next candidate starts from zero.
        ArchiveOutputBudget budget(limits, bytes.size());
        Entries entries;
        archive_entry *e = nullptr;
        while (true) {
            const int rc = archive_read_next_header(a.get(), &e);
            if (rc == ARCHIVE_EOF)
                break;
            if (!headerOk(rc))
                return std::nullopt;
            if (!budget.takeItem())
                fail(DocumentArchiveException::tooLarge);
            if (!isListedFile(e))
                continue;
            const auto path = sanitizeArchiveEntryPath(itemName(e));
            if (!path)
                continue;
            // Every listed file is read to its end here, because a wrong password may only show up
            // as a read error.
            const QByteArray content = readContent(a.get(), budget);
            DocumentArchiveEntry entry;
            entry.path = *path;
            entry.size = content.size();
            entry.nestingDepth = depth + 1;
            entry.readBytes = [content] { return content; };
            entries.append(std::move(entry));
        }
        // Without a single listed file nothing has confirmed the candidate, so it does not count
        // as unlocked.
        if (entries.isEmpty())
            return std::nullopt;
        sortEntries(entries);
        return entries;
    } catch (const DocumentArchiveException &e) {
        // A size refusal must reach the caller; swallowed here, it would end up reported as a
        // wrong password. Other failures just rule out this candidate.
        if (e.messageKey == DocumentArchiveException::tooLarge)
            throw;
        return std::nullopt;
    }
}

Entries decodeZip(const QByteArray &bytes, const std::optional<QString> &password, int depth,
                  const ArchiveLimits &limits) {
    if (!zipArchiveRequiresPassword(bytes))
        return listItems(bytes, Container::zip, depth, limits);
    // An empty password is treated like a missing one.
    if (!password || password->isEmpty())
        fail(DocumentArchiveException::passwordRequired);
    const auto decoded = zipArchiveUsesAes(bytes) ? decodeWinZipAesArchive(bytes, *password, limits)
                                                   : decodeZipCryptoArchive(bytes, *password, limits);
    if (decoded) {
        Entries entries;
        for (const ZipCryptoEntry &file : *decoded) {
            const auto path = sanitizeArchiveEntryPath(file.name);
            if (!path)
                continue;
            DocumentArchiveEntry entry;
            entry.path = *path;
            entry.size = file.bytes.size();
            entry.nestingDepth = depth + 1;
            // `file` refers into `decoded`, which ends with this function, so the entry captures
            // the content itself.
            entry.readBytes = [content = file.bytes] { return content; };
            entries.append(std::move(entry));
        }
        // Decryption succeeded but no path was accepted, which is reported as an empty archive and
        // not as a wrong password.
        if (entries.isEmpty())
            fail(DocumentArchiveException::empty);
        sortEntries(entries);
        return entries;
    }
    // The first candidate that unlocks every listed file wins.
    for (const QByteArray &candidate : codecPasswordCandidates(*password))
        if (auto entries = unlockedListing(bytes, candidate, depth, limits))
            return *entries;
    fail(DocumentArchiveException::passwordWrong);
}

} // namespace

QList<DocumentArchiveEntry> decodeDocumentArchive(const QByteArray &bytes, const QString &fileName,
                                                  const QString &contentType, const std::optional<QString> &password,
                                                  int depth, const ArchiveLimits &limits) {
    if (bytes.isEmpty())
        fail(DocumentArchiveException::empty);
    // With the default of 4, depth 3 is still read and its files get nestingDepth 4; opening one
    // of those as an archive is refused.
    if (depth >= limits.maxNestingDepth)
        fail(DocumentArchiveException::tooLarge);
    const auto kind = documentArchiveKind(fileName, contentType, bytes);
    if (!kind)
        fail(DocumentArchiveException::failed);
    try {
        switch (*kind) {
        case DocumentArchiveKind::zip:
            return decodeZip(bytes, password, depth, limits);
        case DocumentArchiveKind::tar:
            return listItems(bytes, Container::tar, depth, limits);
        case DocumentArchiveKind::gzip:
            return decodeCompressed(bytes, Filter::gzip, fileName, depth, limits);
        case DocumentArchiveKind::bzip2:
            return decodeCompressed(bytes, Filter::bzip2, fileName, depth, limits);
        case DocumentArchiveKind::xz:
            return decodeCompressed(bytes, Filter::xz, fileName, depth, limits);
        case DocumentArchiveKind::sevenZ:
            fail(DocumentArchiveException::unsupportedFormat);
        }
    } catch (const DocumentArchiveException &) {
        // This handler has to precede the std::exception one, its base class, or every specific
        // key would turn into the general failure.
        throw;
    } catch (const std::bad_alloc &) {
        fail(DocumentArchiveException::tooLarge);
    } catch (const std::exception &e) {
        qCDebug(lcArchive) << "decoding failed:" << e.what();
    }
    // Reached after the handler above has logged an unexpected exception.
    fail(DocumentArchiveException::failed);
}
