// A converter round trip: two files dropped on the upload dialog (only the
// first counts), converted by the test service and saved, then renamed and
// deleted from the history; picked files read with retries off the UI
// thread.
#include "../../data/account/repository_fixture.h"
#include "../list_picker.h"

#include "app/service_locator.h"
#include "core/files/file_picker.h"
#include "core/files/local_picked_file.h"
#include "core/messages/app_tooltip_notifier.h"

#include "data/converter/vesper_repository_impl.h"
#include "domain/converter/vesper_use_cases.h"
#include "screens/shared/documents/document_file_saver.h"
#include "screens/tools/vesper_converter_controller.h"
#include "screens/tools/vesper_upload_dialog.h"
#include "support/label_room.h"
#include "support/message_log.h"
#include "support/wait.h"
#include "ui/kit/form_outlined_button.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QMimeData>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

using morlan::test::MessageLog;
using morlan::test::picker;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// A picked file whose own read fails `failures` times (a file another
// program still holds) and whose other routes give nothing, then gives its
// bytes.
class FlakyFile : public PickedFile {
public:
    FlakyFile(QString name, QByteArray bytes, int failures)
        : _name(std::move(name)), _bytes(std::move(bytes)), _failures(failures) {}
    QString name() const override { return _name; }
    QUrl uri() const override { return QUrl(QStringLiteral("content://picked/") + _name); }
    QCoro::Task<QByteArray> readAllBytes() override {
        ++reads;
        if (reads <= _failures)
            throw FileReadFailure(QStringLiteral("FileSystemException"), QStringLiteral("locked"));
        co_return _bytes;
    }
    QString handlePath() const override { return {}; }
    QCoro::Task<QByteArray> readStream() override { co_return QByteArray(); }
    int reads = 0;

private:
    QString _name;
    QByteArray _bytes;
    int _failures;
};

class VesperConverterTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        useCases = std::make_shared<VesperUseCases>(std::make_shared<VesperRepositoryImpl>(authorized, tokens));
    }
    void TearDown() override {
        DocumentFileSaver::choosePathForTests() = nullptr;
        picker()->files.clear();
        RepositoryFixture::TearDown();
    }
    QString writeFile(const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    std::shared_ptr<VesperUseCases> useCases;
    QTemporaryDir dir;
};

} // namespace

TEST_F(VesperConverterTest, DropConvertSaveRenameAndDelete) {
    VesperConverterController controller(useCases);
    runSync(controller.loadHistory());
    EXPECT_EQ(controller.total(), 0);

    QWidget host;
    host.resize(1200, 800);
    host.show();
    auto *dialog = new VesperUploadDialog(&host, &controller);
    dialog->show();
    // The pick button's label keeps its distance from the border.
    auto *pick = dialog->findChild<FormOutlinedButton *>();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pick->isVisible() && pick->width() > 0; }, kWaitMs));
    const auto [left, right] = morlan::test::labelRoom(pick);
    EXPECT_GE(left, 8);
    EXPECT_GE(right, 8);

    // Two files dropped: only the first is looked at.
    const QString first = writeFile(QStringLiteral("EXPORT.JSON"), R"({"items":[{"sku":"A-1","qty":5}]})");
    const QString second = writeFile(QStringLiteral("other.json"), R"({"items":[]})");
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Outside a real drag Qt does not route a synthetic drop; hand it to
    // the zone's filter as the event loop would.
    EXPECT_TRUE(static_cast<QObject *>(dialog)->eventFilter(dialog->dropZone(), &drop));
    EXPECT_FALSE(dialog->dragging());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.fileName() == QStringLiteral("EXPORT.JSON"); }, kWaitMs));

    // A text file is ignored; so is a ".json" file that cannot be read.
    EXPECT_FALSE(dialog->acceptDroppedFiles({writeFile(QStringLiteral("data.txt"), "x")}));
    {
        MessageLog log;
        AppTooltipNotifier::instance().setSink(&log);
        const auto unset = qScopeGuard([&] { AppTooltipNotifier::instance().clearSink(&log); });
        EXPECT_TRUE(dialog->acceptDroppedFiles({dir.filePath(QStringLiteral("gone.json"))}));
        // The read has ended, failing (with its retries): the file kept stays.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.messages.isEmpty(); }, kWaitMs));
        EXPECT_EQ(log.messages.first().status, AppMessageStatus::error) << log.all().toStdString();
    }
    EXPECT_EQ(controller.fileName(), QStringLiteral("EXPORT.JSON"));

    QString saved;
    DocumentFileSaver::choosePathForTests() = [&](const QString &proposed, const QString &) {
        saved = dir.filePath(proposed);
        return saved;
    };
    runSync(dialog->convertAndSave());
    ASSERT_FALSE(saved.isEmpty());
    QFile workbook(saved);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(workbook.read(2) == "PK");
    EXPECT_TRUE(saved.endsWith(QLatin1String(".xlsx")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.total() == 1 && !controller.historyLoading(); }, kWaitMs));
    ASSERT_EQ(controller.conversions().size(), 1);
    const QString id = controller.conversions()[0].id;

    EXPECT_TRUE(runSync(controller.updateConversionName(id, QStringLiteral("March"))));
    EXPECT_EQ(controller.conversions()[0].name, QStringLiteral("March"));
    const auto source = runSync(controller.downloadSource(id));
    ASSERT_TRUE(source.has_value());
    EXPECT_TRUE(source->bytes.contains("A-1"));

    runSync(controller.deleteConversion(id));
    EXPECT_EQ(controller.total(), 0);
    EXPECT_TRUE(controller.conversions().isEmpty());
}

// A picked file is read as every picked file is: a file that fails its
// first reads arrives at a later attempt, and one that never reads keeps
// the chosen file and says why.
TEST_F(VesperConverterTest, PickedFilesAreReadWithRetriesAndAFailureOrAnEmptyFileIsShown) {
    if (!getIt().isRegistered<FilePicker>())
        getIt().registerLazySingleton<FilePicker>([] { return std::static_pointer_cast<FilePicker>(picker()); });
    MessageLog log;
    AppTooltipNotifier::instance().setSink(&log);
    VesperConverterController controller(useCases);
    QWidget host;
    host.resize(1200, 800);
    host.show();
    auto *dialog = new VesperUploadDialog(&host, &controller);
    dialog->show();

    auto flaky = std::make_shared<FlakyFile>(QStringLiteral("march.json"), QByteArray(R"({"items":[]})"), 2);
    picker()->files = {flaky};
    runSync(dialog->pickFile());
    EXPECT_EQ(controller.fileName(), QStringLiteral("march.json"));
    EXPECT_EQ(flaky->reads, 3); // two failed attempts, then the bytes
    EXPECT_TRUE(log.messages.isEmpty());

    picker()->files = {std::make_shared<FlakyFile>(QStringLiteral("locked.json"), QByteArray("{}"), 100)};
    runSync(dialog->pickFile());
    EXPECT_EQ(controller.fileName(), QStringLiteral("march.json"));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages.first().status, AppMessageStatus::error);

    // An empty file: said, and the file chosen before stays.
    QTemporaryDir dir;
    const QString emptyPath = dir.filePath(QStringLiteral("empty.json"));
    QFile(emptyPath).open(QIODevice::WriteOnly);
    picker()->files = {std::make_shared<LocalPickedFile>(emptyPath)};
    runSync(dialog->pickFile());
    EXPECT_EQ(controller.fileName(), QStringLiteral("march.json"));
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_EQ(log.messages.last().status, AppMessageStatus::error);
    EXPECT_EQ(log.messages.last().key, QStringLiteral("tools_converter_file_empty"));

    // Cancelled: nothing changes, nothing is said.
    picker()->files.clear();
    runSync(dialog->pickFile());
    EXPECT_EQ(controller.fileName(), QStringLiteral("march.json"));
    EXPECT_EQ(log.messages.size(), 2);
    AppTooltipNotifier::instance().clearSink(&log);
    delete dialog;
}

TEST(VesperConverterNames, ResultFileName) {
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("Export.json"), QStringLiteral("result.xlsx")),
              QStringLiteral("Export.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("Export.json"), QStringLiteral("report.xlsx")),
              QStringLiteral("report.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QString(), QString()), QStringLiteral("result.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("noext"), QString()), QStringLiteral("noext"));
}
