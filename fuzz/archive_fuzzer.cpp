// libFuzzer target: any bytes through the archive reader, under every kind
// of name, with and without a password, every entry read.
#include "core/archive/document_archive_exception.h"
#include "core/archive/document_archive_reader.h"
#include "core/archive/zip_central_directory.h"
#include "core/archive/zip_crypto_reader.h"

#include <QLoggingCategory>

#include <cstdint>

namespace {

// Built on the first call and then shared by the three decoders below. The shifts give 8 MiB, 32
// MiB and 4 MiB, for example 8 << 20 = 8,388,608.
const ArchiveLimits &fuzzLimits() {
    static const ArchiveLimits limits = [] {
        ArchiveLimits l;
        l.maxEntryBytes = 8 << 20;
        l.maxTotalBytes = 32 << 20;
        l.ratioFloorBytes = 4 << 20;
        l.maxEntries = 2000;
        return l;
    }();
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The static initializer sets the log filter once for the process, not once per input.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("morlan.archive.debug=false"));
        return true;
    }();
    (void)quiet;
    // The first byte chooses the settings, so an empty input has none, and size - 1 below would
    // wrap around.
    if (size < 1)
        return 0;
    static const char *names[] = {"x.zip", "x.tar", "x.tar.gz", "x.gz", "x.tbz2", "x.xz", "x.bin", "x.tar.xz"};
    // Bits of one byte pick both settings: 0x82 is 130, 130 % 8 = 2 gives "x.tar.gz", and the set
    // top bit adds the password.
    const QString name = QString::fromLatin1(names[data[0] % 8]);
    const std::optional<QString> password =
        data[0] & 0x80 ? std::optional<QString>(QStringLiteral("пароль")) : std::nullopt;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        for (const DocumentArchiveEntry &e : decodeDocumentArchive(bytes, name, {}, password, 0, fuzzLimits())) {
            // The inner try lets the loop go on to the next entry after one fails to read.
            try {
                (void)e.readBytes();
            } catch (const DocumentArchiveException &) {
            }
        }
    } catch (const DocumentArchiveException &) {
    }
    // A try of its own, so these decoders run even when the one above threw.
    try {
        (void)zipArchiveRequiresPassword(bytes);
        (void)decodeZipCryptoArchive(bytes, QStringLiteral("secret"), fuzzLimits());
        (void)decodeWinZipAesArchive(bytes, QStringLiteral("secret"), fuzzLimits());
    } catch (const DocumentArchiveException &) {
    }
    return 0;
}
