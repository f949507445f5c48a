// AvatarCache: memory and disk, one fetch per id at a time, keys that are
// never paths.

#include "app/session/avatar_cache.h"
#include "support/read_file.h"

#include "support/coro.h"

#include <QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using morlan::test::pause;
using morlan::test::runSync;

using morlan::test::readFile;

namespace {

// Has the form of a SHA-256 digest in hex, 64 digits, so the cache accepts it as a key. The tests
// store unrelated bytes such as "png" under it: the key is not compared with the content.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

QString sha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Each test gets a fresh folder and its own count of the fetches that were started, which shows
// whether the cache answered by itself.
class AvatarCacheTest : public ::testing::Test {
protected:
    // A fetch that counts its runs and answers after a moment.
    AvatarStore::Fetch fetching(QByteArray bytes) {
        // The lambda only calls slowFetch, which takes the bytes by value and so keeps them in its
        // own coroutine frame. Were the lambda itself a coroutine, its captures would be gone if
        // it was destroyed while suspended.
        return [this, bytes]() -> QCoro::Task<QByteArray> { return slowFetch(bytes); };
    }
    QCoro::Task<QByteArray> slowFetch(QByteArray bytes) {
        ++fetches;
        // Suspends after counting, so a request made in the meantime finds this fetch still
        // pending.
        co_await pause(20);
        co_return bytes;
    }
    QCoro::Task<QByteArray> failingFetch() {
        ++fetches;
        co_await pause(20);
        throw std::runtime_error("offline");
    }

    QTemporaryDir dir;
    int fetches = 0;
};

// Both requests have already started when they arrive here, so awaiting them one after the other
// still lets them overlap.
QCoro::Task<std::pair<QByteArray, QByteArray>> both(QCoro::Task<QByteArray> a, QCoro::Task<QByteArray> b) {
    QByteArray x = co_await a;
    QByteArray y = co_await b;
    co_return std::pair{x, y};
}

} // namespace

TEST_F(AvatarCacheTest, ConcurrentRequestsShareOneFetchAndTheResultIsKept) {
    AvatarCache cache(dir.path());
    // The second id differs by a leading space and upper case. Both forms normalise to kDigest, so
    // the requests meet on one key and one fetch serves them.
    const auto [a, b] = runSync(both(cache.getOrFetch(kDigest, fetching("png")),
                                     cache.getOrFetch(QStringLiteral(" ") + kDigest.toUpper(), fetching("png"))));
    EXPECT_EQ(a, "png");
    EXPECT_EQ(b, "png");
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(readFile(dir.filePath(kDigest)), "png");

    // A new cache on the same folder serves it from disk.
    AvatarCache again(dir.path());
    EXPECT_EQ(runSync(again.getOrFetch(kDigest, fetching("other"))), "png");
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(again.peek(kDigest), QByteArray("png"));
}

TEST_F(AvatarCacheTest, FailuresAndEmptyResultsAreNotKept) {
    AvatarCache cache(dir.path());
    auto failing = [this]() { return failingFetch(); };
    // Both requests are made before either is awaited, so the second joins the pending fetch and
    // receives the same exception.
    QCoro::Task<QByteArray> first = cache.getOrFetch(kDigest, failing);
    QCoro::Task<QByteArray> second = cache.getOrFetch(kDigest, failing);
    EXPECT_THROW(runSync(std::move(first)), std::runtime_error);
    EXPECT_THROW(runSync(std::move(second)), std::runtime_error);
    EXPECT_EQ(fetches, 1);

    EXPECT_EQ(runSync(cache.getOrFetch(kDigest, fetching(QByteArray()))), QByteArray());
    EXPECT_EQ(runSync(cache.getOrFetch(kDigest, fetching("jpg"))), "jpg");
    // One shared failing fetch, one with an empty answer and one with "jpg" make 3. Had the
    // failure or the empty answer been kept, a later request would not have fetched again.
    EXPECT_EQ(fetches, 3);
}

TEST_F(AvatarCacheTest, PutKeysByDigestOrByTheBytes) {
    AvatarCache cache(dir.path());
    // The id is trimmed and lower-cased before it becomes the file name.
    runSync(cache.put(QStringLiteral(" ") + kDigest.toUpper() + QStringLiteral(" "), "a"));
    EXPECT_EQ(readFile(dir.filePath(kDigest)), "a");
    EXPECT_EQ(cache.peek(kDigest), QByteArray("a"));

    // Not a digest: the bytes' own digest names them.
    runSync(cache.put(QStringLiteral("avatar-7"), "b"));
    EXPECT_EQ(readFile(dir.filePath(sha256("b"))), "b");
    EXPECT_EQ(cache.peek(sha256("b")), QByteArray("b"));

    // Empty bytes are ignored, so the picture stored earlier stays.
    runSync(cache.put(kDigest, QByteArray()));
    EXPECT_EQ(cache.peek(kDigest), QByteArray("a"));
}

TEST_F(AvatarCacheTest, IdsThatAreNotDigestsNeverBecomePaths) {
    QTemporaryDir outer;
    const QString cacheDir = outer.filePath(QStringLiteral("cache"));
    AvatarCache cache(cacheDir);
    // Joined to cacheDir, this id would name a file in outer, beside the cache folder, which is
    // where the check below looks.
    const QString hostile = QStringLiteral("../escaped");

    EXPECT_EQ(runSync(cache.getOrFetch(hostile, fetching("x"))), "x");
    // Kept under the digest of the bytes only: the hostile id finds nothing.
    EXPECT_EQ(runSync(cache.getOrFetch(hostile, fetching("x"))), "x");
    EXPECT_EQ(fetches, 2);
    EXPECT_FALSE(QFile::exists(outer.filePath(QStringLiteral("escaped"))));
    EXPECT_EQ(QDir(cacheDir).entryList(QDir::Files), QStringList{sha256("x")});
}

TEST_F(AvatarCacheTest, WithoutAnIdTheBytesAreKeptUnderTheirDigest) {
    AvatarCache cache(dir.path());
    EXPECT_EQ(runSync(cache.getOrFetch(std::nullopt, fetching("own"))), "own");
    EXPECT_EQ(runSync(cache.getOrFetch(QStringLiteral("  "), fetching("own"))), "own");
    // Without an id there is nothing to look up beforehand, so each request made after the last
    // one finished fetches again. Both answers have the same digest and leave one file.
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{sha256("own")});
    EXPECT_EQ(cache.peek(sha256("own")), QByteArray("own"));
}

TEST_F(AvatarCacheTest, RequestsWithoutAnIdShareOneFetch) {
    AvatarCache cache(dir.path());
    // A missing id and a null string both count as no id and share one pending fetch. The second
    // fetch function is not run, so both callers get "own".
    QCoro::Task<QByteArray> first = cache.getOrFetch(std::nullopt, fetching("own"));
    QCoro::Task<QByteArray> second = cache.getOrFetch(QString(), fetching("other"));
    const auto [a, b] = runSync(both(std::move(first), std::move(second)));
    EXPECT_EQ(a, "own");
    EXPECT_EQ(b, "own");
    EXPECT_EQ(fetches, 1);
}

TEST_F(AvatarCacheTest, WithoutAFolderTheCacheWorksFromMemory) {
    // The folder would have to be made inside a file: it cannot be.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto disk = std::make_shared<FileAvatarDiskStore>(dir.filePath(QStringLiteral("blocker/avatars")));
    AvatarCache cache(disk);
    runSync(cache.put(kDigest, "a"));
    EXPECT_EQ(cache.peek(kDigest), QByteArray("a"));
    // An empty directory shows that the store has no usable folder. The earlier put is still
    // served from memory, so the request below returns "a" without fetching.
    EXPECT_TRUE(disk->directory().isEmpty());
    EXPECT_EQ(runSync(cache.getOrFetch(kDigest, fetching("b"))), "a");
    EXPECT_EQ(fetches, 0);
}
