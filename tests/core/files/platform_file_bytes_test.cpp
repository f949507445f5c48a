#include "core/errors/platform_file_read_exception.h"
#include "core/files/local_picked_file.h"
#include "core/files/platform_file_bytes.h"

#include "support/coro.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picked file whose routes answer from a script, attempt by attempt.
class ScriptedFile : public PickedFile {
public:
    int calls = 0;
    int bytesFromCall = -1; // the read-all call (1-based) that gives bytes
    bool failWithFileSystem = false;

    QString name() const override { return QStringLiteral("x.bin"); }
    QUrl uri() const override { return QUrl(QStringLiteral("content://picker/1")); }
    QCoro::Task<QByteArray> readAllBytes() override {
        ++calls;
        if (failWithFileSystem)
            throw FileReadFailure(QStringLiteral("FileSystemException"), QStringLiteral("denied"));
        co_return calls == bytesFromCall ? QByteArray("data") : QByteArray();
    }
    QString handlePath() const override { return {}; }
    std::optional<QByteArray> handleBytes() const override {
        return failWithFileSystem ? std::nullopt : std::optional<QByteArray>(QByteArray());
    }
    QCoro::Task<QByteArray> readStream() override {
        if (failWithFileSystem)
            throw FileReadFailure(QStringLiteral("FileSystemException"), QStringLiteral("denied"));
        co_return QByteArray();
    }
};

struct Pauses {
    std::vector<int> ms;
    PlatformFileBytes::Pause pause() {
        return [this](std::chrono::milliseconds d) -> QCoro::Task<void> {
            ms.push_back(int(d.count()));
            co_return;
        };
    }
};

QString failureOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const PlatformFileReadException &e) {
        return e.message;
    }
    return QStringLiteral("no failure");
}

} // namespace

TEST(PlatformFileBytes, BytesOnTheFourthAttemptAfterGrowingPauses) {
    auto file = std::make_shared<ScriptedFile>();
    file->bytesFromCall = 4;
    Pauses pauses;
    const auto bytes = morlan::test::runSync(readPlatformFileBytes(file, pauses.pause()));
    EXPECT_EQ(bytes, QByteArray("data"));
    EXPECT_EQ(pauses.ms, (std::vector<int>{200, 400, 600}));
}

TEST(PlatformFileBytes, EmptyEverywhereIsNoneAndRequireFails) {
    auto file = std::make_shared<ScriptedFile>();
    Pauses pauses;
    EXPECT_EQ(morlan::test::runSync(readPlatformFileBytes(file, pauses.pause())), std::nullopt);
    EXPECT_EQ(pauses.ms, (std::vector<int>{200, 400, 600, 800}));
    EXPECT_EQ(failureOf([&] { (void)morlan::test::runSync(requirePlatformFileBytes(file, pauses.pause())); }),
              "Failed to read the selected file");
}

TEST(PlatformFileBytes, FailuresNameTheirKind) {
    auto file = std::make_shared<ScriptedFile>();
    file->failWithFileSystem = true;
    Pauses pauses;
    EXPECT_EQ(failureOf([&] { (void)morlan::test::runSync(readPlatformFileBytes(file, pauses.pause())); }),
              "Failed to read the selected file (FileSystemException)");
    EXPECT_EQ(file->calls, 5);
}

TEST(PlatformFileBytes, LocalFilesAndTheirLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
    f.close();
    auto file = std::make_shared<LocalPickedFile>(path);
    EXPECT_EQ(file->name(), "scan.pdf");
    EXPECT_EQ(morlan::test::runSync(requirePlatformFileBytes(file)).size(), 3000);
    EXPECT_EQ(morlan::test::runSync(readFilePathBytes(path))->size(), 3000);
    EXPECT_EQ(morlan::test::runSync(readFilePathBytes(path, 2999)), std::nullopt);
    EXPECT_EQ(morlan::test::runSync(readFilePathBytes(QString())), std::nullopt);
    EXPECT_EQ(morlan::test::runSync(readFilePathBytes(dir.filePath("missing"))), std::nullopt);
    // Past the limit the read stops with its own kind of failure.
    auto big = std::make_shared<LocalPickedFile>(path, 100);
    try {
        (void)morlan::test::runSync(big->readAllBytes());
        ADD_FAILURE() << "read past the limit";
    } catch (const FileReadFailure &e) {
        EXPECT_EQ(e.typeName, "FileTooLargeException");
    }
}
