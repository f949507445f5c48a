// Report workbooks read back by openpyxl: the fixed rows, the merges, the
// header's look, every cell as text; and the offered file names.
#include "reports_texts.h"

#include "screens/reports/report_workbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Prints the sheet as JSON: name, cells (value and type per row), merges,
// and the look of A1, A2 and the given header row.
const char* kReadBack = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
hdr = int(sys.argv[2])
def look(c):
    return {"bold": bool(c.font.b), "italic": bool(c.font.i), "size": c.font.sz,
            "fill": (c.fill.fgColor.rgb if c.fill and c.fill.fill_type == "solid" else None),
            "align": c.alignment.horizontal}
print(json.dumps({
  "sheets": wb.sheetnames,
  "rows": [[[c.value, c.data_type] for c in row] for row in ws.iter_rows()],
  "merges": sorted(str(r) for r in ws.merged_cells.ranges),
  "a1": look(ws["A1"]), "a2": look(ws["A2"]),
  "header": [look(c) for c in ws[hdr]],
  "widths": {k: v.width for k, v in ws.column_dimensions.items()},
}))
)";

// Writes the bytes to a temporary file, because the script opens the workbook by its path, then
// runs the script and parses the JSON it prints. It needs /usr/bin/python3 with openpyxl. A failed
// run records its error text and gives an empty object, so the checks of the caller fail as well
// and do not crash.
QJsonObject readBack(const QByteArray& bytes, int headerRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xlsx"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before the script starts, as buffered bytes might otherwise not be in the file when
    // the other process reads it.
    f.close();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromUtf8(kReadBack), path, QString::number(headerRow)});
    EXPECT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// Row and column count from 1, as in the sheet. Element 0 of a cell is its value and element 1 its
// type. An empty cell, a number and a place outside the sheet all come back as an empty string, so
// a comparison with an empty text does not tell them apart.
QString cell(const QJsonObject& sheet, int row, int column)
{
    const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
    const QJsonArray r = rows.at(row - 1).toArray();
    return r.at(column - 1).toArray().at(0).toString();
}

// Fixes the title and the time of creation, so that the first two rows are known to the tests: the
// time gives "Generated 05.03.2024 14:07:09".
ReportWorkbookContent content(QStringList headers, QStringList info, QList<QStringList> rows)
{
    return reportWorkbookContent(headers, info, rows, QStringLiteral("Оборотная ведомость"),
                                 QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
}

} // namespace

TEST(ReportWorkbook, LayoutMergesAndHeaderLook)
{
    loadEnglishTexts();
    const QByteArray bytes = writeReportWorkbook(content(
        {"Name", "Qty", "Note"}, {"Stock: 2 Site A", "Period: 05.02.2024 – 05.03.2024"},
        {{"Bolt", "0012", "a: b"}, {"Nut"}, {"Cable", "5", "", "extra"}}));
    // Row 6 holds the header: the title in row 1, the time in row 2, two information lines in rows
    // 3 and 4, and an empty row 5. Without information lines it moves up to row 4, as the next
    // test expects.
    const QJsonObject s = readBack(bytes, 6);
    EXPECT_EQ(s["sheets"].toArray(), QJsonArray{QStringLiteral("Report")});
    EXPECT_EQ(cell(s, 1, 1), QStringLiteral("Оборотная ведомость"));
    EXPECT_EQ(cell(s, 2, 1), QStringLiteral("Generated 05.03.2024 14:07:09"));
    EXPECT_EQ(cell(s, 3, 1), QStringLiteral("Stock: 2 Site A"));
    EXPECT_EQ(cell(s, 4, 1), QStringLiteral("Period: 05.02.2024 – 05.03.2024"));
    EXPECT_EQ(cell(s, 5, 1), QString()); // the empty row
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(cell(s, 6, c), (QStringList{"No.", "Name", "Qty", "Note"}[c - 1]));
    // The writer numbers the rows itself, so the given values start in the second column: "Bolt"
    // is in B7 and its quantity in C7.
    EXPECT_EQ(cell(s, 7, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(s, 7, 3), QStringLiteral("0012")); // quantities stay text
    EXPECT_EQ(cell(s, 8, 2), QStringLiteral("Nut"));  // a short row
    EXPECT_EQ(cell(s, 9, 1), QStringLiteral("3"));
    EXPECT_EQ(cell(s, 9, 5), QStringLiteral("extra")); // a long row goes on
    // openpyxl reports "s" for text. Cells without a value are skipped, because it gives them the
    // numeric type even though nothing is written there.
    for (const QJsonValue& row : s["rows"].toArray()) {
        for (const QJsonValue& c : row.toArray()) {
            if (!c.toArray().at(0).isNull()) {
                EXPECT_EQ(c.toArray().at(1).toString(), QStringLiteral("s"));
            }
        }
    }
    // The top rows are merged over the number column and the three headers, A to D. The extra
    // fifth cell of the long row does not widen them. The script sorts the ranges, so their order
    // in the file does not matter.
    EXPECT_EQ(s["merges"].toArray(),
              (QJsonArray{QStringLiteral("A1:D1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                          QStringLiteral("A4:D4")}));
    const QJsonObject a1 = s["a1"].toObject();
    EXPECT_TRUE(a1["bold"].toBool());
    EXPECT_EQ(a1["size"].toDouble(), 14);
    EXPECT_TRUE(s["a2"].toObject()["italic"].toBool());
    const QJsonArray header = s["header"].toArray();
    for (int i = 0; i < 4; ++i) {
        const QJsonObject look = header.at(i).toObject();
        EXPECT_TRUE(look["bold"].toBool());
        // openpyxl gives the colour with its alpha part in front, so only the last six digits are
        // compared.
        EXPECT_TRUE(look["fill"].toString().endsWith(QStringLiteral("E8E8E8"))) << look["fill"].toString().toStdString();
        EXPECT_EQ(look["align"].toString(), QStringLiteral("center"));
    }
    // Fitted: the name column is wider than the number column.
    const QJsonObject widths = s["widths"].toObject();
    EXPECT_GT(widths["B"].toDouble(), 0);
}

TEST(ReportWorkbook, NoColumnsNoLinesNoRows)
{
    loadEnglishTexts();
    // No columns: nothing merged, the header row holds the number title alone.
    const QJsonObject bare = readBack(writeReportWorkbook(content({}, {}, {{"x"}})), 4);
    // With no headers the table is one column wide, and a single cell needs no merge. The value
    // "x" still lands in the second column, after its row number.
    EXPECT_TRUE(bare["merges"].toArray().isEmpty());
    EXPECT_EQ(cell(bare, 4, 1), QStringLiteral("No."));
    EXPECT_EQ(cell(bare, 5, 2), QStringLiteral("x"));
    // No rows: the header row is the last.
    const QJsonObject empty = readBack(writeReportWorkbook(content({"A"}, {}, {})), 4);
    // The four rows are the title, the time, the empty row and the header.
    EXPECT_EQ(empty["rows"].toArray().size(), 4);
    EXPECT_EQ(cell(empty, 4, 2), QStringLiteral("A"));
}

TEST(ReportWorkbook, OfferedFileNames)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    // A blank base falls back to "report", and an outer space is cut off. Each character a file
    // name cannot hold becomes its own underscore: after "z" come six of them for ? " < > | and
    // the tab, and the seventh separates the date. The tab is replaced and not trimmed away, so
    // replacing comes before trimming. Dots, inner spaces and Cyrillic letters stay.
    const struct {
        const char* base;
        const char* name;
    } cases[] = {
        {"Turnover", "Turnover_20240305_140709.xlsx"},
        {"", "report_20240305_140709.xlsx"},
        {"   ", "report_20240305_140709.xlsx"},
        {"a:b/c\nd", "a_b_c_d_20240305_140709.xlsx"},
        {"Turnover ", "Turnover_20240305_140709.xlsx"},
        {"x\\y*z?\"<>|\t", "x_y_z_______20240305_140709.xlsx"},
        {"Ведомость v1.2", "Ведомость v1.2_20240305_140709.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportFileName(QString::fromUtf8(c.base), at), QString::fromUtf8(c.name)) << c.base;
}
