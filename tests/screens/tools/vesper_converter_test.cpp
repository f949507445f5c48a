// A converter round trip: two files dropped on the upload dialog (only the
// first counts), converted by the test service and saved, then renamed and
// deleted from the history.
#include "../../data/account/repository_fixture.h"

#include "data/converter/vesper_repository_impl.h"
#include "domain/converter/vesper_use_cases.h"
#include "screens/documents/document_file_saver.h"
#include "screens/tools/vesper_converter_controller.h"
#include "screens/tools/vesper_upload_dialog.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using morlan::test::runSync;

namespace {

class VesperConverterTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        useCases = std::make_shared<VesperUseCases>(std::make_shared<VesperRepositoryImpl>(authorized, tokens));
    }
    void TearDown() override {
        DocumentFileSaver::choosePathForTests() = nullptr;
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

    // Two files dropped: only the first is looked at.
    const QString first = writeFile(QStringLiteral("EXPORT.JSON"), R"({"items":[{"sku":"A-1","qty":5}]})");
    const QString second = writeFile(QStringLiteral("other.json"), R"({"items":[]})");
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Outside a real drag Qt does not route a synthetic drop; hand it to
    // the zone's filter as the event loop would.
    EXPECT_TRUE(static_cast<QObject *>(dialog)->eventFilter(dialog->dropZone(), &drop));
    ASSERT_EQ(controller.fileName(), QStringLiteral("EXPORT.JSON"));
    EXPECT_FALSE(dialog->dragging());

    // A text file is ignored.
    EXPECT_FALSE(dialog->acceptDroppedFiles({writeFile(QStringLiteral("data.txt"), "x")}));
    EXPECT_EQ(controller.fileName(), QStringLiteral("EXPORT.JSON"));

    QString saved;
    DocumentFileSaver::choosePathForTests() = [&](const QString &proposed) {
        saved = dir.filePath(proposed);
        return saved;
    };
    runSync(dialog->convertAndSave());
    ASSERT_FALSE(saved.isEmpty());
    QFile workbook(saved);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(workbook.read(2) == "PK");
    EXPECT_TRUE(saved.endsWith(QLatin1String(".xlsx")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.total() == 1 && !controller.historyLoading(); }, 5000));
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

TEST(VesperConverterNames, ResultFileName) {
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("Export.json"), QStringLiteral("result.xlsx")),
              QStringLiteral("Export.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("Export.json"), QStringLiteral("report.xlsx")),
              QStringLiteral("report.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QString(), QString()), QStringLiteral("result.xlsx"));
    EXPECT_EQ(VesperConverterController::resultFileName(QStringLiteral("noext"), QString()), QStringLiteral("noext"));
}
