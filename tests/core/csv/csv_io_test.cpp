#include "core/csv/csv_header_controller.h"
#include "core/csv/csv_io.h"
#include "support/read_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QStringList kCanonical{"name", "article", "unit"};
const QHash<QString, QString> kAliases =
    CsvIo::buildHeaderAliases(kCanonical, {QString::fromUtf8("Наименование"), QString::fromUtf8("Артикул"),
                                           QString::fromUtf8("Ед. изм.")});

QByteArray dataFile(const char *name) {
    return morlan::test::readFile(QStringLiteral(MORLAN_TEST_DATA_DIR "/csv/") + QString::fromLatin1(name));
}

QString normalized(const QByteArray &bytes) {
    return QString::fromUtf8(CsvIo::normalizeImport(kCanonical, kAliases, bytes).bytes);
}

QString errorOf(const QByteArray &bytes) {
    try {
        (void)CsvIo::normalizeImport(kCanonical, kAliases, bytes);
    } catch (const CsvFormatException &e) {
        return e.messageKey;
    }
    return QStringLiteral("no error");
}

// The rows Python's csv module reads from a file in the given encoding and
// with the given separator.
QJsonArray pythonRows(const QByteArray &csv, const char *encoding = "utf-8", char separator = ',') {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, io, json, sys\n"
                                 "text = sys.stdin.buffer.read().decode(sys.argv[1])\n"
                                 "print(json.dumps(list(csv.reader(io.StringIO(text, newline=''), "
                                 "delimiter=sys.argv[2]))))"),
                  QString::fromLatin1(encoding), QString(QLatin1Char(separator))});
    python.write(csv);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

} // namespace

TEST(CsvExport, LineEndsAndByteOrderMark) {
    EXPECT_EQ(CsvIo::encodeForDownload("a\rb\nc\r\nd"), QByteArray("\xEF\xBB\xBF" "a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(CsvIo::encodeForDownload(QString::fromUtf8("я\n")), QByteArray("\xEF\xBB\xBF\xD1\x8F\r\n"));
}

TEST(CsvExport, CellsNeverRunAsFormulas) {
    const std::pair<QString, QString> cases[] = {
        {"=1+2", "'=1+2"},          {"+7 900", "'+7 900"},      {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},            {"\rx", "\"'\rx\""},        {"-5", "-5"},
        {"-1,5", "-1,5"},           {"-2.5e3", "-2.5e3"},       {"-cmd|' /C calc'!A0", "'-cmd|' /C calc'!A0"},
        {"-", "'-"},                {"a;b", "\"a;b\""},         {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"", ""},                   {"plain", "plain"},         {"=a;b", "\"'=a;b\""},
    };
    for (const auto &[cell, expected] : cases)
        EXPECT_EQ(CsvIo::exportCell(cell), expected) << cell.toStdString();
    EXPECT_EQ(CsvIo::exportRow({"a", "=b", "c;d"}), "a;'=b;\"c;d\"");
}

TEST(CsvImport, SpreadsheetFileWithSepLineBomAndMultiLineCell) {
    // BOM, "sep=;", CR LF, Russian captions, a quoted ";" and a cell that
    // spans two lines.
    const QByteArray out = CsvIo::normalizeImport(kCanonical, kAliases, dataFile("bom_sep_multiline.csv")).bytes;
    EXPECT_FALSE(out.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(out.contains('\r'));
    const QJsonArray rows = pythonRows(out);
    ASSERT_EQ(rows.size(), 3) << out.toStdString();
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"name", "article", "unit"}));
    EXPECT_EQ(rows[1].toArray(), (QJsonArray{QString::fromUtf8("Болт"), "a;b", QString::fromUtf8("шт")}));
    EXPECT_EQ(rows[2].toArray(), (QJsonArray{QString::fromUtf8("многострочная\nячейка"), "x,y", "q\"q"}));
    EXPECT_TRUE(out.endsWith('\n'));
}

// A header that goes on with the extra columns: their cells are read (a
// quoted one over two lines, one with the separator) and left out, in
// UTF-8 and in Windows-1251 alike; a header with only some of them is
// refused. The result says on which line of the file the header stands.
TEST(CsvImport, ExtraColumnsAreReadAndLeftOut) {
    const QStringList extra{"qty", "note"};
    QHash<QString, QString> aliases = kAliases;
    aliases.insert(CsvIo::buildHeaderAliases(kCanonical + extra, {"Name", "Article", "Unit", "Qty", "Note"}));
    const auto normalize = [&](const QByteArray &bytes) {
        return CsvIo::normalizeImport(kCanonical, aliases, bytes, extra);
    };
    const QByteArray wide = "sep=;\r\n\r\nName;Article;Unit;Qty;Note\r\n"
                            "Bolt;a,1;pcs;5;\"two\r\nlines; here\"\r\n"
                            "Nut;;pcs;;\r\n";
    const CsvImportResult out = normalize(wide);
    EXPECT_EQ(out.bytes, "name,article,unit\nBolt,\"a,1\",pcs\nNut,,pcs\n");
    EXPECT_EQ(out.headerLine, 3);
    const QByteArray cyrillic = QByteArray("Name;Article;Unit;Qty;Note\n") + "\xc1\xee\xeb\xf2;1;\xf8\xf2;2;\xe4\xe0\n";
    EXPECT_EQ(QString::fromUtf8(normalize(cyrillic).bytes), QString::fromUtf8("name,article,unit\nБолт,1,шт\n"));
    // The own header still passes; a row shorter than the header is left as it is.
    EXPECT_EQ(normalize("name,article,unit\na,b,c\nd\n").bytes, "name,article,unit\na,b,c\nd\n");
    EXPECT_EQ(normalize("name,article,unit\n").headerLine, 1);
    // One extra column of two: not the file's header.
    EXPECT_THROW(normalize("Name;Article;Unit;Qty\n1;2;3;4\n"), CsvFormatException);
    // Without extra columns asked for, the wide header is refused as before.
    EXPECT_THROW(CsvIo::normalizeImport(kCanonical, aliases, wide), CsvFormatException);
}

TEST(CsvImport, Windows1251File) {
    EXPECT_EQ(normalized(dataFile("windows1251.csv")), QString::fromUtf8("name,article,unit\nБолт,1,шт\n"));
}

TEST(CsvImport, SeparatorAndHeaderRules) {
    // A declared separator other than ";" or "," is left out and counting decides.
    EXPECT_EQ(normalized("sep=|\nname;article;unit\na;b;c"), "name,article,unit\na,b,c");
    // "sep=" and a tab trims to four characters: it is the header line.
    EXPECT_EQ(errorOf("sep=\t\nname,article,unit\n"), "invalid_csv_header");
    // As many semicolons as commas outside quotes: ",".
    EXPECT_EQ(CsvIo::normalizeImport({"a;b", "c"}, {}, "a;b,c\n1;2,3").bytes, "a;b,c\n1;2,3");
    // Quoted semicolons do not count: "," wins here.
    EXPECT_EQ(CsvIo::normalizeImport({"a;b;c", "d"}, {}, "\"a;b;c\",d\n").bytes, "a;b;c,d\n");
}

TEST(CsvImport, Failures) {
    EXPECT_EQ(errorOf(""), "empty_csv");
    EXPECT_EQ(errorOf("\n  \r\n\t\n"), "empty_csv");
    EXPECT_EQ(errorOf("sep=;"), "empty_csv");
    EXPECT_EQ(errorOf("name,article"), "invalid_csv_header");
    EXPECT_EQ(errorOf("name,article,unit,extra"), "invalid_csv_header");
    EXPECT_EQ(errorOf("article,name,unit"), "invalid_csv_header");
    EXPECT_EQ(normalized(" NAME , Article ,UNIT\r\n\r\nx,y,z"), "name,article,unit\n\nx,y,z");
}

TEST(CsvImport, CellsReadAsPythonsCsvReadsThem) {
    // Each file's rows after its header (and "sep=" line), as Python's csv
    // module reads them, must be the rows of the normalised file. Line
    // breaks inside cells become LF.
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *encoding;
        char separator;
        int headerRows;
    };
    const QByteArray cp1251 = QByteArray("\xCD\xE0\xE8\xEC\xE5\xED\xEE\xE2\xE0\xED\xE8\xE5;\xC0\xF0\xF2\xE8\xEA\xF3\xEB;"
                                         "\xC5\xE4. \xE8\xE7\xEC.\r\n"
                                         "\xD2\xF0\xF3\xE1\xE0 3/4\";T-1;\xF8\xF2\r\n"
                                         "\"\xCA\xF0\xE0\xED \"\"\xC4\xF3\"\"\";K-2;\xF8\xF2\r\n");
    const Case cases[] = {
        {"inch marks", "name;article;unit\r\nТруба 1/2\";T-1;шт\r\nКран;K-2;шт\r\nШланг 1\" x 2\";S;м\r\n",
         "utf-8-sig", ';', 1},
        {"quotes inside quoted cells", "name;article;unit\n\"Болт \"\"М8\"\"\";\"a;b\";\"\"\"\"\n\"\"\n", "utf-8-sig", ';',
         1},
        {"text after a closing quote", "name;article;unit\n\"Nut\" M6;\"a\"b\"c;\"x\"  \n", "utf-8-sig", ';', 1},
        {"line breaks inside quoted cells, CR LF",
         "name;article;unit\r\n\"two\r\nlines\";\"a\nb\";\"c\rd\"\r\nx;y;z\r\n", "utf-8-sig", ';', 1},
        {"byte-order mark and sep= line",
         "\xEF\xBB\xBF" "sep=;\r\n" "Наименование;Артикул;Ед. изм.\r\nБолт;\"x,y\";шт\r\n", "utf-8-sig", ';', 2},
        {"Windows-1251", cp1251, "cp1251", ';', 1},
        {"comma file", "name,article,unit\n5\" pipe,A,pcs\nend,B,\"x, y\"", "utf-8-sig", ',', 1},
        {"lone CR line ends, empty lines", "name;article;unit\ra;b;c\r\r  ;\"\";\r", "utf-8-sig", ';', 1},
        {"a quote opening a cell runs to the end unclosed", "name,article,unit\n\"a,b\nc", "utf-8-sig", ',', 1},
        // Cells whose rewritten form is as long as it can get.
        {"cells that grow the most", "name;article;unit\n" + QByteArray("a\";,;").repeated(500) + ",", "utf-8-sig",
         ';', 1},
        {"Windows-1251 cells that grow the most", "name;article;unit\n" + QByteArray("\x88\";,\xFF;").repeated(500) + ",",
         "cp1251", ';', 1},
    };
    for (const Case &c : cases) {
        QJsonArray expected{QJsonArray{"name", "article", "unit"}};
        const QJsonArray read = pythonRows(c.bytes, c.encoding, c.separator);
        for (qsizetype i = c.headerRows; i < read.size(); ++i) {
            QJsonArray row;
            for (const QJsonValue cell : read[i].toArray())
                row.append(cell.toString().replace("\r\n", "\n").replace('\r', '\n'));
            expected.append(row);
        }
        const QByteArray out = CsvIo::normalizeImport(kCanonical, kAliases, c.bytes).bytes;
        EXPECT_EQ(QJsonDocument(pythonRows(out)).toJson(QJsonDocument::Compact).toStdString(),
                  QJsonDocument(expected).toJson(QJsonDocument::Compact).toStdString())
            << c.name;
    }
}

TEST(CsvImport, InchMarkStaysInItsCell) {
    EXPECT_EQ(normalized("name;article;unit\nТруба 1/2\";T;шт\nКран;K;шт"),
              QString::fromUtf8("name,article,unit\n\"Труба 1/2\"\"\",T,шт\nКран,K,шт"));
    // A quote inside a header cell does not hide the separators after it.
    EXPECT_EQ(CsvIo::normalizeImport({"a\"", "b", "c"}, {}, "a\";b;c\n1;2;3").bytes, "\"a\"\"\",b,c\n1,2,3");
}

TEST(CsvHeaderController, ColumnKeys) {
    EXPECT_EQ(CsvHeaderController::productColumns().keys().size(), 7);
    EXPECT_EQ(CsvHeaderController::stockAndPlanColumns().keys().size(), 9);
    EXPECT_EQ(CsvHeaderController::stockAndPlanColumns().keys().last(), "csv_header_note");
}
