// The low-level SHA-1 interface gives PBKDF2 with the HMAC pads hashed once
// per derivation instead of once per iteration: about 2.4 times faster than
// PKCS5_PBKDF2_HMAC_SHA1 here, and it runs once per AES file.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "core/archive/zip_crypto_reader.h"

#include "core/archive/capped_decompress.h"
#include "core/archive/zip_central_directory.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <zlib.h>

#include "core/archive/document_archive_exception.h"
#include <cstring>

#include <array>
#include <limits>
#include <memory>

namespace {

// 64 MiB; payloadCandidates guesses a size from the distance to the next header only below this.
constexpr quint64 kMaxGap = quint64(64) << 20;

// The byte-wise CRC-32 table, built on the first call; the language makes that initialisation
// thread-safe. The cipher needs single table steps, while whole outputs are checked through zlib
// in crc32Of.
const std::array<quint32, 256> &crcTable() {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// PKWARE's traditional cipher (APPNOTE 6.1).
class ZipCryptoEngine {
public:
    // The password bytes stir the three keys in order. From then on the engine is a running state:
    // each entry needs a new one, and its bytes must be decrypted in sequence from the first.
    explicit ZipCryptoEngine(const QByteArray &password) {
        for (const char c : password)
            update(quint8(c));
    }

    void decrypt(char *data, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i) {
            // The key byte comes from the low 16 bits of _k2. With _k2 at its starting value, t is
            // 0x7892 and the key byte 0xAB. The product of two 16-bit values still fits in 32
            // bits.
            const quint32 t = (_k2 | 2) & 0xFFFF;
            const auto plain = quint8(quint8(data[i]) ^ quint8((t * (t ^ 1)) >> 8));
            data[i] = char(plain);
            // The keys advance on the decrypted byte, not the encrypted one, so a wrong byte
            // spoils those after it.
            update(plain);
        }
    }

private:
    void update(quint8 c) {
        const auto &t = crcTable();
        // Each key feeds the next, so these three lines cannot change places.
        _k0 = t[(_k0 ^ c) & 0xFF] ^ (_k0 >> 8);
        _k1 = (_k1 + (_k0 & 0xFF)) * 134775813u + 1;
        _k2 = t[(_k2 ^ (_k1 >> 24)) & 0xFF] ^ (_k2 >> 8);
    }

    quint32 _k0 = 0x12345678u, _k1 = 0x23456789u, _k2 = 0x34567890u;
};

quint32 crc32Of(const QByteArray &bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // zlib counts in uInt, so larger buffers go through in pieces of at most 1 GiB. Empty
        // input gives 0.
        const auto n = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(p), n);
        p += n;
        left -= n;
    }
    return quint32(crc);
}

std::optional<QByteArray> decompress(const char *data, qsizetype size, quint16 method, quint64 uncompressedSize,
                                     qint64 limit) {
    switch (method) {
    case 0:
        // A recorded size of 0 counts as unknown and skips the comparison, here and for DEFLATE.
        // BZIP2 output is not compared with the size at all; the callers' CRC test covers it when
        // a CRC is recorded.
        if (uncompressedSize >= 1 && uncompressedSize != quint64(size))
            return std::nullopt;
        if (size > limit)
            throw DocumentArchiveException(DocumentArchiveException::tooLarge);
        return QByteArray(data, size);
    case 8: {
        auto out = inflateRawCapped(data, size, limit);
        if (out && uncompressedSize >= 1 && quint64(out->size()) != uncompressedSize)
            return std::nullopt;
        return out;
    }
    case 12:
        return bunzip2Capped(data, size, limit);
    default:
        return std::nullopt;
    }
}

// Where a record's data starts, after its local header; none when the
// local header is not where the record says.
std::optional<quint64> localDataStart(const QByteArray &data, quint64 offset, const char **header = nullptr) {
    const quint64 length = quint64(data.size());
    if (!zipWithin(offset, 30, length))
        return std::nullopt;
    const char *h = data.constData() + offset;
    if (!(h[0] == 'P' && h[1] == 'K' && h[2] == 3 && h[3] == 4))
        return std::nullopt;
    // The name and extra lengths come from the local header, as its extra field can differ in
    // length from the directory's. Offset 100 with a name of 8 and an extra of 20 gives 158.
    const quint64 start = offset + 30 + zipU16(h + 26) + zipU16(h + 28);
    if (start > length)
        return std::nullopt;
    if (header)
        *header = h;
    return start;
}

struct Range {
    quint64 start = 0;
    quint64 length = 0;
};

// Gives the ranges worth trying as an entry's data, in order of preference; all begin at the same
// byte and differ only in length. Recorded sizes come first, and distances between headers are
// used only when neither size is usable. The list is empty when the local header is not in its
// place.
QList<Range> payloadCandidates(const QByteArray &data, const QList<ZipCdRecord> &records, qsizetype index) {
    const ZipCdRecord &r = records[index];
    const quint64 length = quint64(data.size());
    const char *local = nullptr;
    const auto start = localDataStart(data, r.localHeaderOffset, &local);
    if (!start)
        return {};
    QList<Range> out;
    // Drops zero, overlong and repeated lengths, so that unlockPlain does not decrypt the same
    // range twice.
    auto add = [&](quint64 size) {
        if (size == 0 || !zipWithin(*start, size, length))
            return;
        for (const Range &c : out)
            if (c.length == size)
                return;
        out.append({*start, size});
    };
    // All ones here means that no Zip64 value replaced the field, so it is not a size.
    if (r.compressedSize > 0 && r.compressedSize != 0xFFFFFFFFu)
        add(r.compressedSize);
    const quint64 localSize = zipU32(local + 18);
    if (localSize > 0 && localSize != 0xFFFFFFFFu)
        add(localSize);
    if (out.isEmpty()) {
        // Without a size, the data can reach at most to a following local header or, after the
        // last entry, to the directory.
        quint64 bound = r.directoryOffset;
        for (qsizetype i = index + 1; i < records.size(); ++i) {
            if (records[i].localHeaderOffset > r.localHeaderOffset) {
                bound = records[i].localHeaderOffset;
                break;
            }
        }
        if (bound > *start) {
            const quint64 gap = bound - *start;
            if (gap > 12 && gap < kMaxGap) {
                add(gap);
                // Flag bit 3 announces a descriptor after the data, 12 bytes long or 16 with a
                // signature. Data from 140 and a next header at 656 give a gap of 516, so 516, 504
                // and 500 are tried. For a gap below 16 the last subtraction wraps to a huge
                // number, which `add` refuses.
                if (r.flags & 8) {
                    add(gap - 12);
                    add(gap - 16);
                }
            }
        }
    }
    return out;
}

// `scratch` holds decrypted data between records, so that its memory is
// reused instead of taken afresh for every file.
std::optional<QByteArray> unlockPlain(const QByteArray &data, const QList<ZipCdRecord> &records, qsizetype index,
                                      const QByteArray &password, qint64 limit, QByteArray &scratch) {
    const ZipCdRecord &r = records[index];
    // The first range that passes every test wins; a failed test moves on to the next length.
    // Unencrypted entries take the same path without touching the password.
    for (const Range &c : payloadCandidates(data, records, index)) {
        const char *payload = data.constData() + c.start;
        qsizetype size = qsizetype(c.length);
        if (r.encrypted()) {
            if (size < 12)
                continue;
            // A new engine for each range, because decrypting has already moved the keys of the
            // last one.
            ZipCryptoEngine engine(password);
            char header[12];
            std::memcpy(header, payload, 12);
            engine.decrypt(header, 12);
            const auto check = quint8(header[11]);
            // The last header byte repeats the high byte of the CRC or of the time; the date is
            // accepted too. Up to three of 256 values pass, so a wrong password can get through
            // here and has to be caught by the decompression and CRC below.
            if (check != quint8(r.crc >> 24) && check != quint8(r.time >> 8) && check != quint8(r.date >> 8))
                continue;
            scratch.resize(size - 12);
            std::memcpy(scratch.data(), payload + 12, size_t(size - 12));
            // The same engine goes on where the 12 header bytes left its keys.
            engine.decrypt(scratch.data(), scratch.size());
            payload = scratch.constData();
            size = scratch.size();
        }
        auto out = decompress(payload, size, r.method, r.uncompressedSize, limit);
        if (!out)
            continue;
        // A CRC of 0 is taken as not recorded.
        if (r.crc != 0 && crc32Of(*out) != r.crc)
            continue;
        return out;
    }
    return std::nullopt;
}

// PBKDF2-HMAC-SHA1 (RFC 8018).
void pbkdf2HmacSha1(const QByteArray &password, const char *salt, int saltLength, int iterations, char *out,
                    int outLength) {
    unsigned char key[SHA_CBLOCK] = {};
    // HMAC wants a key of exactly one 64-byte block: longer passwords are replaced by their SHA-1
    // digest, shorter ones are filled up with the zeros set above.
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char *>(password.constData()), size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), size_t(password.size()));
    unsigned char inner[SHA_CBLOCK], outer[SHA_CBLOCK];
    for (int i = 0; i < SHA_CBLOCK; ++i) {
        inner[i] = key[i] ^ 0x36;
        outer[i] = key[i] ^ 0x5C;
    }
    SHA_CTX innerPad, outerPad;
    SHA1_Init(&innerPad);
    SHA1_Update(&innerPad, inner, sizeof inner);
    SHA1_Init(&outerPad);
    SHA1_Update(&outerPad, outer, sizeof outer);
    // Blocks count from 1 and give 20 bytes each. AES-256 asks for 66 bytes, which takes four
    // blocks, the last one cut to 6.
    for (quint32 block = 1, done = 0; int(done) < outLength; ++block) {
        const unsigned char index[4] = {quint8(block >> 24), quint8(block >> 16), quint8(block >> 8), quint8(block)};
        unsigned char u[SHA_DIGEST_LENGTH], t[SHA_DIGEST_LENGTH];
        // Assigning the context brings back the state just after the pad was hashed. An inner pass
        // followed by an outer pass over its digest makes one HMAC.
        SHA_CTX c = innerPad;
        SHA1_Update(&c, salt, size_t(saltLength));
        SHA1_Update(&c, index, 4);
        SHA1_Final(u, &c);
        c = outerPad;
        SHA1_Update(&c, u, sizeof u);
        SHA1_Final(u, &c);
        std::memcpy(t, u, sizeof t);
        // Starts at 1 because the HMAC above was the first iteration. Each round hashes the
        // previous digest, and `t` gathers the XOR of them all.
        for (int i = 1; i < iterations; ++i) {
            c = innerPad;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            c = outerPad;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            for (int j = 0; j < SHA_DIGEST_LENGTH; ++j)
                t[j] ^= u[j];
        }
        const int n = qMin(outLength - int(done), SHA_DIGEST_LENGTH);
        std::memcpy(out + done, t, size_t(n));
        done += quint32(n);
    }
    OPENSSL_cleanse(key, sizeof key);
}

// WinZip's counter mode: AES of a little-endian counter starting at 1.
bool aesCtrDecrypt(const QByteArray &key, char *data, qsizetype size) {
    // ECB serves only to encrypt the counter blocks made below; OpenSSL's own CTR mode counts
    // big-endian and would give another key stream. A key of neither 16 nor 24 bytes is taken as
    // AES-256.
    const EVP_CIPHER *cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                                                  : EVP_aes_256_ecb();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                   nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    constexpr int kBlocks = 1024;
    std::array<unsigned char, 16 * kBlocks> counters{};
    std::array<unsigned char, 16 * kBlocks> stream{};
    quint64 counter = 1;
    qsizetype done = 0;
    while (done < size) {
        const qsizetype chunk = qMin<qsizetype>(size - done, qsizetype(counters.size()));
        // Rounded up to whole blocks: 20 bytes need two blocks, and the last 12 stream bytes go
        // unused. Only the final chunk can be partial, so the counter stays in step with the data;
        // the second chunk starts at 1025.
        const int blocks = int((chunk + 15) / 16);
        counters.fill(0);
        for (int b = 0; b < blocks; ++b, ++counter)
            for (int i = 0; i < 8; ++i)
                counters[size_t(b) * 16 + size_t(i)] = quint8(counter >> (8 * i));
        int outLength = 0;
        if (EVP_EncryptUpdate(ctx.get(), stream.data(), &outLength, counters.data(), blocks * 16) != 1)
            return false;
        qsizetype i = 0;
        // Eight bytes at a time for speed. memcpy avoids unaligned access, and byte order does not
        // matter to XOR.
        for (; i + 8 <= chunk; i += 8) {
            quint64 word, key;
            std::memcpy(&word, data + done + i, 8);
            std::memcpy(&key, stream.data() + i, 8);
            word ^= key;
            std::memcpy(data + done + i, &word, 8);
        }
        for (; i < chunk; ++i)
            data[done + i] = char(quint8(data[done + i]) ^ stream[size_t(i)]);
        done += chunk;
    }
    return true;
}

// The data is laid out as salt, two check bytes, encrypted bytes and a ten-byte authentication
// code. The tests run from cheap to costly: check bytes, code, decryption, decompression, CRC.
// Only the recorded compressed size is used; there is no search for it as in unlockPlain.
std::optional<QByteArray> unlockAes(const QByteArray &data, const ZipCdRecord &r, const QByteArray &password,
                                    qint64 limit, QByteArray &scratch) {
    const char *local = nullptr;
    const auto start = localDataStart(data, r.localHeaderOffset, &local);
    if (!start || r.compressedSize == 0 || !zipWithin(*start, r.compressedSize, quint64(data.size())))
        return std::nullopt;
    auto aes = r.aes;
    // When the directory record has no usable AES block, the local header's extra field may still
    // have one.
    if (!aes) {
        const quint64 extraAt = r.localHeaderOffset + 30 + zipU16(local + 26);
        const quint64 extraLength = zipU16(local + 28);
        if (zipWithin(extraAt, extraLength, quint64(data.size())))
            aes = zipAesExtraOf(data.constData() + extraAt, qsizetype(extraLength));
    }
    if (!aes)
        return std::nullopt;
    const int saltLength = aes->strength == 1 ? 8 : aes->strength == 2 ? 12 : 16;
    const int keyLength = aes->strength == 1 ? 16 : aes->strength == 2 ? 24 : 32;
    const qsizetype total = qsizetype(r.compressedSize);
    // 12 is the two check bytes and the ten-byte code, so `encryptedLength` below cannot go
    // negative.
    if (total < saltLength + 12)
        return std::nullopt;
    const char *p = data.constData() + *start;
    // Holds the AES key, the HMAC key and the two check bytes, in that order: bytes 0 to 31, 32 to
    // 63 and 64 to 65 for AES-256.
    QByteArray derived(2 * keyLength + 2, Qt::Uninitialized);
    pbkdf2HmacSha1(password, p, saltLength, 1000, derived.data(), int(derived.size()));
    // About one wrong password in 65536 passes this, so the authentication code below has the
    // final say.
    if (derived.mid(2 * keyLength, 2) != QByteArray(p + saltLength, 2))
        return std::nullopt;
    const char *encrypted = p + saltLength + 2;
    // For AES-256 and a total of 100 bytes this leaves 100 - 16 - 2 - 10 = 72.
    const qsizetype encryptedLength = total - saltLength - 2 - 10;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    // The code covers the encrypted bytes, so it is verified before anything is decrypted. Only
    // the first 10 of the 20 SHA-1 bytes are stored.
    if (!HMAC(EVP_sha1(), derived.constData() + keyLength, keyLength,
              reinterpret_cast<const unsigned char *>(encrypted), size_t(encryptedLength), mac, &macLength) ||
        macLength < 10 || CRYPTO_memcmp(mac, encrypted + encryptedLength, 10) != 0)
        return std::nullopt;
    scratch.resize(encryptedLength);
    std::memcpy(scratch.data(), encrypted, size_t(encryptedLength));
    if (!aesCtrDecrypt(derived.left(keyLength), scratch.data(), scratch.size()))
        return std::nullopt;
    // The method comes from the AES block, because the record itself shows 99 for such entries.
    // AE-2 leaves the CRC at 0, and the check below is then skipped.
    auto out = decompress(scratch.constData(), scratch.size(), aes->method, r.uncompressedSize, limit);
    if (!out || (r.crc != 0 && crc32Of(*out) != r.crc))
        return std::nullopt;
    return out;
}

std::optional<QList<ZipCryptoEntry>> decodeArchive(const QByteArray &data, const QString &password,
                                                   const ArchiveLimits &limits, bool aesArchive) {
    const auto location = locateZipCentralDirectory(data);
    if (!location)
        return std::nullopt;
    const QList<ZipCdRecord> records = readZipCentralDirectory(data, *location, limits.maxEntries);
    if (records.isEmpty())
        return std::nullopt;
    bool anyAes = false;
    for (const ZipCdRecord &r : records)
        anyAes = anyAes || r.usesAes();
    // Each public function accepts only its own kind of archive, and this is settled before a key
    // is tried.
    if (anyAes != aesArchive)
        return std::nullopt;
    QByteArray scratch;
    for (const QByteArray &variant : zipCryptoPasswordKeys(password)) {
        // Each variant gets a new budget and an empty list, so output from a failed variant
        // neither counts against the next nor mixes with it.
        ArchiveOutputBudget budget(limits, data.size());
        QList<ZipCryptoEntry> entries;
        bool unlocked = true;
        for (qsizetype i = 0; i < records.size() && unlocked; ++i) {
            const ZipCdRecord &r = records[i];
            if (r.isDirectory())
                continue;
            // Asked for again on each entry, after `commit` has reported the sizes of the earlier
            // ones.
            const qint64 limit = budget.room(0);
            auto bytes = r.usesAes() ? unlockAes(data, r, variant, limit, scratch)
                                     : unlockPlain(data, records, i, variant, limit, scratch);
            if (!bytes) {
                unlocked = false;
                break;
            }
            budget.commit(bytes->size());
            entries.append({r.name, std::move(*bytes)});
        }
        // An archive with nothing but directories gives none, whatever the password.
        if (unlocked && !entries.isEmpty())
            return entries;
    }
    return std::nullopt;
}

// Makes one byte from each UTF-16 unit, so a character outside the basic plane yields two.
QByteArray singleByteForm(const QString &password, char16_t (*map)(char16_t)) {
    QByteArray out;
    out.reserve(password.size());
    for (const QChar c : password)
        out.append(char(map(c.unicode())));
    return out;
}

// CP866 keeps these Cyrillic letters in two runs: U+0430 becomes 0xA0, while U+0440 jumps to 0xE0.
// Characters not covered fall back to their low byte, so the mapping always yields something.
char16_t cp866Byte(char16_t u) {
    if (u <= 0x7F)
        return u;
    if (u >= 0x0410 && u <= 0x043F)
        return char16_t(0x80 + (u - 0x0410));
    if (u >= 0x0440 && u <= 0x044F)
        return char16_t(0xE0 + (u - 0x0440));
    if (u == 0x0401)
        return 0xF0;
    if (u == 0x0451)
        return 0xF1;
    return u & 0xFF;
}

// Here the 64 letters form one run, so U+0430 becomes 0xE0.
char16_t cp1251Byte(char16_t u) {
    if (u <= 0x7F)
        return u;
    if (u >= 0x0410 && u <= 0x044F)
        return char16_t(0xC0 + (u - 0x0410));
    if (u == 0x0401)
        return 0xA8;
    if (u == 0x0451)
        return 0xB8;
    return u & 0xFF;
}

// Only the characters that CP1252 places between 0x80 and 0x9F need the table, as U+20AC to 0x80;
// those up to U+00FF keep their value.
char16_t cp1252Byte(char16_t u) {
    static constexpr std::pair<char16_t, char16_t> kHigh[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    if (u <= 0xFF)
        return u;
    for (const auto &[from, to] : kHigh)
        if (from == u)
            return to;
    return u & 0xFF;
}

char16_t lowByte(char16_t u) { return u & 0xFF; }

} // namespace

// The order is the order of trial in decodeArchive. A plain ASCII password gives one key, U+00E9
// alone gives two (C3 A9 and E9), and an empty password gives none, so that no archive decodes
// with it.
QList<QByteArray> zipCryptoPasswordKeys(const QString &password) {
    QList<QByteArray> out;
    for (const QByteArray &form : {password.toUtf8(), singleByteForm(password, cp866Byte),
                                   singleByteForm(password, cp1251Byte), singleByteForm(password, cp1252Byte),
                                   singleByteForm(password, lowByte)}) {
        if (!form.isEmpty() && !out.contains(form))
            out.append(form);
    }
    return out;
}

std::optional<QList<ZipCryptoEntry>> decodeZipCryptoArchive(const QByteArray &data, const QString &password,
                                                            const ArchiveLimits &limits) {
    return decodeArchive(data, password, limits, false);
}

std::optional<QList<ZipCryptoEntry>> decodeWinZipAesArchive(const QByteArray &data, const QString &password,
                                                            const ArchiveLimits &limits) {
    return decodeArchive(data, password, limits, true);
}

#undef OPENSSL_SUPPRESS_DEPRECATED
