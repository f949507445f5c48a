/*
 * Writes a report as an XLSX file into a temporary folder with libxlsxwriter and returns its
 * bytes, and prepares the content and file name for that. reportWorkbookContent does the
 * translating, so that writeReportWorkbook works from the plain struct alone. Column widths are
 * gathered while cells are written, applied after the last row, and only then is the workbook
 * closed and read back. Library error codes become exceptions through check(), and the local
 * objects clean up on the way out.
 */
#include "screens/reports/report_workbook.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Excel's limits.
constexpr qsizetype kMaxRows = 1'048'576;
constexpr qsizetype kMaxColumns = 16'384;

// The width of a text in character units of the default font: wide (East
// Asian) characters count twice.
int textUnits(const QString& text)
{
    int units = 0;
    // Works on UTF-16 units: "Ab" gives 2 and two Chinese characters give 4. A character outside
    // the basic plane is a surrogate pair whose halves count 1 each, so it also comes to 2.
    for (const QChar c : text)
        units += c.unicode() >= 0x2E80 && !c.isSurrogate() ? 2 : 1;
    return units;
}

// libxlsxwriter reports failure only through return codes, so wrap its writing calls in this or a
// failed one goes unnoticed.
void check(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

// Releases the workbook on every path; close() writes it.
class Workbook {
public:
    explicit Workbook(const QByteArray& path)
    {
        lxw_workbook_options options{};
        // With constant memory off the library keeps the cells in memory until the workbook is
        // closed, so memory use grows with the report.
        options.constant_memory = LXW_FALSE;
        _book = workbook_new_opt(path.constData(), &options);
        if (!_book)
            throw std::runtime_error("cannot create the workbook");
    }
    ~Workbook()
    {
        if (_book)
            lxw_workbook_free(_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return _book; }
    void close()
    {
        // workbook_close frees the workbook even when it fails. The pointer is cleared first, so
        // that the destructor does not free it again when check() throws. After this get() returns
        // null.
        lxw_workbook* book = std::exchange(_book, nullptr);
        check(workbook_close(book), "cannot write the workbook");
    }

private:
    lxw_workbook* _book;
};

} // namespace

QByteArray writeReportWorkbook(const ReportWorkbookContent& content)
{
    const qsizetype n = content.headers.size();
    const qsizetype lineRows = 2 + content.infoLines.size();
    // With 2 information lines, rows 0 to 3 hold lines, row 4 is empty, the header is row 5 and
    // the data starts at row 6. That leaves room for 1,048,570 data rows.
    const qsizetype headerRow = lineRows + 1; // 0-based: the empty row sits between
    if (headerRow + 1 + content.rows.size() > kMaxRows)
        throw std::runtime_error("the report has more rows than a worksheet holds");
    // The extra column is the row number, so at most 16,383 headers fit.
    if (n + 1 > kMaxColumns)
        throw std::runtime_error("the report has more columns than a worksheet holds");

    // Declared before the workbook and the file because locals are destroyed in reverse order:
    // both are released before the folder is removed.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the workbook");
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));

    Workbook book(QFile::encodeName(path));
    const QByteArray sheetName = content.sheetName.toUtf8();
    // The library returns null for a name Excel refuses, for example one longer than 31 characters
    // or one containing a slash.
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName.constData());
    if (!sheet)
        throw std::runtime_error("the sheet name is not allowed");

    lxw_format* titleFormat = workbook_add_format(book.get());
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    lxw_format* italic = workbook_add_format(book.get());
    format_set_italic(italic);
    lxw_format* header = workbook_add_format(book.get());
    format_set_bold(header);
    format_set_bg_color(header, 0xE8E8E8);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_align(header, LXW_ALIGN_CENTER);

    // Column widths in character units, over the cells that are not merged.
    std::vector<int> widths(std::size_t(n + 1), 0);
    // A row may hold more cells than there are headers. Such cells are written too, but have no
    // slot in `widths` and keep the default width.
    const auto fit = [&](qsizetype column, const QString& text, int extra = 0) {
        if (column <= n)
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], textUnits(text) + extra);
    };

    // A merge needs at least two cells, so with no headers the line is a plain cell and counts
    // towards the width of column 0. Merged lines are left out of the fitting, otherwise a long
    // title would stretch the number column.
    const auto lineRow = [&](lxw_row_t row, const QString& text, lxw_format* format) {
        const QByteArray utf8 = text.toUtf8();
        if (n > 0) {
            check(worksheet_merge_range(sheet, row, 0, row, lxw_col_t(n), utf8.constData(), format),
                  "cannot merge a line");
        } else {
            check(worksheet_write_string(sheet, row, 0, utf8.constData(), format), "cannot write a line");
            fit(0, text);
        }
    };
    lineRow(0, content.title, titleFormat);
    lineRow(1, content.generatedLine, italic);
    for (qsizetype i = 0; i < content.infoLines.size(); ++i)
        lineRow(lxw_row_t(2 + i), content.infoLines[i], nullptr);

    // The header row: bold text counts a little wider.
    check(worksheet_write_string(sheet, lxw_row_t(headerRow), 0, content.numberTitle.toUtf8().constData(), header),
          "cannot write the header");
    fit(0, content.numberTitle, 1);
    for (qsizetype c = 0; c < n; ++c) {
        check(worksheet_write_string(sheet, lxw_row_t(headerRow), lxw_col_t(c + 1),
                                     content.headers[c].toUtf8().constData(), header),
              "cannot write the header");
        fit(c + 1, content.headers[c], 1);
    }

    // One buffer for every cell's UTF-8 form: most cells are short, and a
    // conversion per cell into a fresh QByteArray costs as much as the write.
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::vector<char> utf8(256);
    // The returned pointer is good only until the next call, which overwrites or moves the buffer,
    // so pass it straight to the write.
    const auto toUtf8 = [&](const QString& text) {
        // One UTF-16 unit takes at most 3 bytes in UTF-8, plus the closing zero: 85 units need 256
        // bytes and still fit the first buffer, 86 make it grow.
        const std::size_t need = std::size_t(text.size()) * 3 + 1;
        if (utf8.size() < need)
            utf8.resize(need);
        char* end = encoder.appendToBuffer(utf8.data(), text);
        *end = '\0';
        return utf8.data();
    };
    // A text cannot widen its column when even two units a character stay
    // within the width found so far.
    const auto fitCell = [&](qsizetype column, const QString& text) {
        // With a width of 20 so far, a text of 10 units is skipped and one of 11 is measured.
        if (column <= n && text.size() * 2 > widths[std::size_t(column)])
            fit(column, text);
    };
    for (qsizetype r = 0; r < content.rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(headerRow + 1 + r);
        char number[24];
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(r + 1));
        check(worksheet_write_string(sheet, row, 0, number, nullptr), "cannot write a row");
        widths[0] = std::max(widths[0], int(std::strlen(number)));
        const QStringList& cells = content.rows[r];
        // Column 0 is taken by the row number, so cells past the 16,383rd are dropped here instead
        // of failing the write.
        const qsizetype count = std::min<qsizetype>(cells.size(), kMaxColumns - 1);
        for (qsizetype c = 0; c < count; ++c) {
            const QString& text = cells[c];
            // An empty cell without a format would leave nothing in the sheet, so the conversion
            // and the write are saved.
            if (text.isEmpty())
                continue;
            check(worksheet_write_string(sheet, row, lxw_col_t(c + 1), toUtf8(text), nullptr), "cannot write a row");
            fitCell(c + 1, text);
        }
    }

    for (qsizetype c = 0; c <= n; ++c) {
        // 10 units give 13.0; an empty column is raised from 2.0 to 4.0, and 100 units are cut
        // from 112 to 100.
        const double width = std::clamp(widths[std::size_t(c)] * 1.1 + 2.0, 4.0, 100.0);
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr), "cannot size a column");
    }

    // The file is complete only after closing, so this must follow the last write and column width
    // and come before the read.
    book.close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the written workbook back");
    return file.readAll();
}

// Qt's lists are implicitly shared, so filling the struct does not copy the cell texts.
ReportWorkbookContent reportWorkbookContent(const QStringList& headers, const QStringList& infoLines,
                                            const QList<QStringList>& rows, const QString& title,
                                            const QDateTime& moment)
{
    ReportWorkbookContent c;
    c.sheetName = Translator::translate(TR_KEY("rpt_sheet_name"));
    c.title = title;
    c.generatedLine = Translator::translate(
        TR_KEY("rpt_generated_at"), {{QStringLiteral("ts"), moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))}});
    c.infoLines = infoLines;
    c.numberTitle = Translator::translate(TR_KEY("rpt_col_num"));
    c.headers = headers;
    c.rows = rows;
    return c;
}

// Characters are replaced before trimming, so a leading tab survives as "_" while a leading space
// goes. A name of three slashes becomes "___", not "report".
QString reportSafeFileName(const QString& name)
{
    static const QString kReplaced = QStringLiteral("\\/:*?\"<>|\r\n\t");
    QString out = name;
    for (QChar& c : out)
        if (kReplaced.contains(c))
            c = u'_';
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("report") : out;
}

// The time stamp uses `moment` as given, without converting its time zone. A base name of "a/b"
// yields "a_b_" followed by the stamp.
QString reportFileName(const QString& baseName, const QDateTime& moment)
{
    return reportSafeFileName(baseName) + u'_' + moment.toString(QStringLiteral("yyyyMMdd")) + u'_'
        + moment.toString(QStringLiteral("HHmmss")) + QStringLiteral(".xlsx");
}
