// The converter through VesperUseCases over "authorizedClient".

#include "../account/repository_fixture.h"
#include "../log_capture.h"

#include "core/errors/api_exception.h"
#include "data/converter/vesper_conversion_model.h"
#include "data/converter/vesper_repository_impl.h"
#include "domain/converter/vesper_use_cases.h"

#include "vesper.pb.h"
#include "vesper_state.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::VesperState;

namespace {

// Runs JSON exports through the conversion use cases, the repository and the authorized client
// against a test service, and checks what comes back. The fixture tests sign in first, then judge
// the outcome by the returned value, the requests the service recorded or a later listing. One
// workbook is written to disk and read by a separate Python process, so its cells are judged by an
// independent reader. The closing test needs no service: it turns a proto record straight into a
// model to check the date rules.
const QByteArray kExport = R"json({
  "items": [
    {"sku": "A-1", "qty": 5, "ok": true, "name": "Болт M8"},
    {"sku": "=HYPERLINK(\"http://x\")", "qty": 2.5, "note": null, "tags": ["a", "b"]}
  ],
  "warehouse": "Main"
})json";

class VesperRepositoryTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        // Built after the base set-up, so that the repository takes authorized and tokens as the
        // fixture leaves them for this test.
        vesper = std::make_shared<VesperUseCases>(std::make_shared<VesperRepositoryImpl>(authorized, tokens));
    }

    // The cells of a workbook's first sheet as openpyxl reads them, one row a
    // line, cells as their Python repr joined by "|".
    QStringList cellsOf(const QByteArray &xlsx) {
        // The directory and the workbook in it go away when this object leaves scope, so the
        // Python process has to finish before the method returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xlsx);
        // Closing flushes the buffered bytes; without it Python could open a truncated archive.
        f.close();
        QProcess python;
        // Sheet names are printed before the rows, so entry 0 of the result is the name line and
        // entry 1 the header. The path travels as an argument and needs no quoting inside the
        // script.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, openpyxl\n"
                                     "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                     "print(','.join(wb.sheetnames))\n"
                                     "for row in wb.worksheets[0].iter_rows(values_only=True):\n"
                                     "    print('|'.join(repr(c) for c in row))\n"),
                      path});
        // The exit code and the output are complete once the process has ended. The EXPECT form is
        // needed because gtest's ASSERT macros return void, which a method with a result can't do.
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // print ends its last line with a newline, which would add an empty last entry if empty
        // parts were kept. A newline inside a text cell can't split a row, as repr escapes it.
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::shared_ptr<VesperUseCases> vesper;
};

} // namespace

TEST_F(VesperRepositoryTest, ConvertedWorkbookOpensWithTheExpectedCells) {
    signIn();
    LogCapture log;
    const VesperConvertResult result = runSync(vesper->convert(kExport, QStringLiteral("stock.json")));
    EXPECT_EQ(result.filename, QStringLiteral("stock.xlsx"));
    // A workbook is a zip archive, which begins with "PK". The check is fatal because the rest of
    // the test reads these bytes.
    ASSERT_TRUE(result.bytes.startsWith("PK"));
    // The upload runs under the ordinary deadline.
    EXPECT_LT(*service.recorder().last("/morlan.VesperService/Convert")->deadline, std::chrono::seconds(30));

    const QStringList lines = cellsOf(result.bytes);
    // One line of sheet names, one header and two items make 4; the lines are indexed below, so a
    // wrong count must stop the test.
    ASSERT_EQ(lines.size(), 4);
    // The sheet is named after the key that holds the array. Since the script lists every sheet,
    // this also shows that "warehouse" gets none of its own.
    EXPECT_EQ(lines[0], QStringLiteral("items"));
    // Columns in key order; numbers, booleans and texts keep their types, a
    // text that looks like a formula stays text.
    EXPECT_EQ(lines[1], QStringLiteral("'name'|'note'|'ok'|'qty'|'sku'|'tags'"));
    // The columns are the union of both items' keys, so this item has empty cells for note and
    // tags, which it lacks.
    EXPECT_EQ(lines[2], QStringLiteral("'Болт M8'|None|True|5|'A-1'|None"));
    // The null note and the missing name and ok all read as None. The array becomes compact JSON
    // text in one cell.
    EXPECT_EQ(lines[3], QStringLiteral("None|None|None|2.5|'=HYPERLINK(\"http://x\")'|'[\"a\",\"b\"]'"));

    // Neither the export nor the workbook reaches the network log.
    EXPECT_FALSE(log.all().contains(QStringLiteral("Болт")));
    EXPECT_FALSE(log.all().contains(QStringLiteral("warehouse")));
    // Thirty bytes divide evenly by three, so their base64 form is 40 characters without padding
    // and would be an exact prefix of the whole workbook's base64 text.
    EXPECT_FALSE(log.all().contains(QString::fromLatin1(result.bytes.left(30).toBase64())));
}

TEST_F(VesperRepositoryTest, HistoryIsTheNewestTwentyAndCanBeRenamedDownloadedAndDeleted) {
    signIn();
    // One more than a page holds, so that the total (21) and the page size (20) can be told apart.
    // The number in each name and row identifies the newest entry later.
    for (int i = 1; i <= 21; ++i)
        runSync(vesper->convert(R"([{"n": )" + QByteArray::number(i) + "}]", QStringLiteral("file%1.json").arg(i)));
    const PaginatedVesperConversions history = runSync(vesper->listConversions());
    EXPECT_EQ(history.total, 21);
    ASSERT_EQ(history.items.size(), 20);
    EXPECT_EQ(history.items.front().sourceFilename, QStringLiteral("file21.json"));
    EXPECT_TRUE(history.items.front().createdAt.has_value());
    // The request as the service received it: the call above passes no arguments, so paging,
    // sorting and the user id are filled in on the client side.
    const auto *asked = service.recorder()
                            .last("/morlan.VesperService/ListConversions")
                            ->requestAs<morlan::ListVesperConversionsRequest>();
    EXPECT_EQ(asked->page(), 1);
    EXPECT_EQ(asked->limit(), 20);
    EXPECT_EQ(asked->sortby(), "created_at");
    EXPECT_EQ(asked->sortorder(), "desc");
    EXPECT_TRUE(asked->has_userid());

    const QString id = history.items.front().id;
    EXPECT_EQ(runSync(vesper->updateConversionName(id, QStringLiteral("March stock"))).name,
              QStringLiteral("March stock"));
    const VesperFileData source = runSync(vesper->downloadSource(id));
    // The source comes back byte for byte, with the space after the colon, and the rename above
    // has not touched its file name.
    EXPECT_EQ(source.bytes, QByteArray(R"([{"n": 21}])"));
    EXPECT_EQ(source.filename, QStringLiteral("file21.json"));
    EXPECT_TRUE(runSync(vesper->downloadResult(id)).bytes.startsWith("PK"));

    EXPECT_EQ(runSync(vesper->deleteConversion(id)), QStringLiteral("Conversion deleted"));
    EXPECT_EQ(runSync(vesper->listConversions()).total, 20);
    // Deleting the conversion takes its source file with it, so this has to be the last use of the
    // id.
    EXPECT_EQ(failureOf<ApiException>(vesper->downloadSource(id)).httpStatus, 404);
}

TEST_F(VesperRepositoryTest, ABadExportFailsWithTheServiceError) {
    signIn();
    const ApiException notJson = failureOf<ApiException>(vesper->convert("{ not json", QStringLiteral("a.json")));
    EXPECT_EQ(notJson.code, 40001);
    EXPECT_EQ(notJson.httpStatus, 400);
    // Readable JSON without an array of rows is refused with the same code as text that is not
    // JSON.
    EXPECT_EQ(failureOf<ApiException>(vesper->convert(R"({"a": 1})", QStringLiteral("a.json"))).code, 40001);
    // Neither refused export leaves an entry in the history.
    EXPECT_EQ(runSync(vesper->listConversions()).total, 0);
}

TEST_F(VesperRepositoryTest, FileNamesFromTheServiceArePlainNames) {
    signIn();
    const VesperConvertResult made = runSync(vesper->convert(R"([{"a": 1}])", QStringLiteral("a.json")));
    // Edits the stored record directly, so that the listing and both downloads have to deal with
    // these values. One name uses forward slashes and the other backslashes; both must count as
    // separators.
    service.state().with<VesperState>([](VesperState &s) {
        s.conversions.front().record.set_resultfilename("../../x");
        s.conversions.front().record.set_sourcefilename("..\\..\\evil.json");
        s.conversions.front().record.set_createdat("not a date");
    });
    const VesperConversion entry = runSync(vesper->listConversions()).items.front();
    EXPECT_EQ(entry.resultFilename, QStringLiteral("x"));
    EXPECT_EQ(entry.sourceFilename, QStringLiteral("evil.json"));
    // An unreadable date leaves the field empty and does not fail the listing.
    EXPECT_FALSE(entry.createdAt.has_value());
    EXPECT_EQ(runSync(vesper->downloadResult(entry.id)).filename, QStringLiteral("x"));
    EXPECT_EQ(runSync(vesper->downloadSource(entry.id)).filename, QStringLiteral("evil.json"));
    EXPECT_EQ(made.filename, QStringLiteral("a.xlsx"));
}

TEST(VesperConversionModel, DatesAndJsonForm) {
    morlan::VesperConversion c;
    c.set_id("c1");
    c.set_createdat("1700000000.5");
    c.set_updatedat("");
    const VesperConversionModel m = VesperConversionModel::fromProto(c);
    ASSERT_TRUE(m.createdAt.has_value());
    // Numeric text counts seconds, with a fraction: 1700000000.5 gives 1700000000500 milliseconds.
    EXPECT_EQ(m.createdAt->toMSecsSinceEpoch(), 1700000000500);
    EXPECT_FALSE(m.updatedAt.has_value());
    const QVariantMap json = m.toJson();
    EXPECT_TRUE(json.contains(QStringLiteral("created_at")));
    EXPECT_FALSE(json.contains(QStringLiteral("updated_at")));

    c.set_createdat("2025-03-01T10:00:00+02:00");
    // 10:00 at +02:00 is 08:00 UTC; comparing in UTC keeps the machine's zone out of the result.
    EXPECT_EQ(VesperConversionModel::fromProto(c).createdAt->toUTC(),
              QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC));
    // This reads as a number, but its milliseconds fit no 64-bit count, so the date is left empty.
    c.set_createdat("1e300");
    EXPECT_FALSE(VesperConversionModel::fromProto(c).createdAt.has_value());
}
