// Writing a report workbook of 10,000 rows and 12 columns:
// - BM_ReportWorkbook: the program's writer (layout, merges, header look,
//   column fitting, the file read back into memory);
// - BM_RawXlsxwriter: libxlsxwriter writing the same cells and formats with
//   the texts already in UTF-8, nothing else;
// - BM_Openpyxl/0: the same cells through Python's openpyxl as a plain
//   script would write them; BM_Openpyxl/1: its write_only mode, which
//   streams rows the way libxlsxwriter does. Each iteration starts the
//   interpreter twice, once with openpyxl imported only (BM_PythonStart's
//   work) and once writing the workbook, and counts the difference: the
//   workbook's own time.
// Both sides are timed by the same clock, the wall clock (a child's work is
// not this process's CPU time); the process-based ones fail when the child
// fails.
// Ratios of interest: raw / ours (goal >= 0.8) and openpyxl / ours (goal >= 5).
#include "screens/reports/report_workbook.h"
#include "interleaved_benchmarks.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10'000;
constexpr int kColumns = 12;

// The cell text of row r, column c (0-based), the same in C++ and Python.
QString cellText(int r, int c)
{
    switch (c % 4) {
    case 0:
        return QStringLiteral("Товар %1 / item").arg(r);
    case 1:
        return QStringLiteral("M-%1").arg(r * 7 + c);
    case 2:
        return QString::number(r % 997) + QStringLiteral(".") + QString::number(c * 125);
    default:
        return QStringLiteral("05.03.2024 14:%1").arg(r % 60, 2, 10, QLatin1Char('0'));
    }
}

const ReportWorkbookContent& content()
{
    static const ReportWorkbookContent c = [] {
        ReportWorkbookContent out;
        out.sheetName = QStringLiteral("Report");
        out.title = QStringLiteral("Turnover");
        out.generatedLine = QStringLiteral("Generated 05.03.2024 14:07:09");
        out.infoLines = {QStringLiteral("Stock: 2 Site A"), QStringLiteral("Period: 05.02.2024 – 05.03.2024")};
        out.numberTitle = QStringLiteral("No.");
        for (int c = 0; c < kColumns; ++c)
            out.headers << QStringLiteral("Column %1").arg(c + 1);
        out.rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            QStringList row;
            for (int c = 0; c < kColumns; ++c)
                row << cellText(r, c);
            out.rows.append(row);
        }
        return out;
    }();
    return c;
}

void BM_ReportWorkbook(benchmark::State& state)
{
    const ReportWorkbookContent& c = content();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeReportWorkbook(c).size());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void BM_RawXlsxwriter(benchmark::State& state)
{
    const ReportWorkbookContent& c = content();
    std::vector<std::vector<std::string>> rows;
    for (const QStringList& r : c.rows) {
        std::vector<std::string> cells;
        for (const QString& t : r)
            cells.push_back(t.toStdString());
        rows.push_back(std::move(cells));
    }
    std::vector<std::string> lines{c.title.toStdString(), c.generatedLine.toStdString()};
    for (const QString& l : c.infoLines)
        lines.push_back(l.toStdString());
    std::vector<std::string> headers{c.numberTitle.toStdString()};
    for (const QString& h : c.headers)
        headers.push_back(h.toStdString());
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("raw.xlsx")).toStdString();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_font_size(bold, 14);
        lxw_format* italic = workbook_add_format(book);
        format_set_italic(italic);
        lxw_format* header = workbook_add_format(book);
        format_set_bold(header);
        format_set_bg_color(header, 0xE8E8E8);
        format_set_align(header, LXW_ALIGN_CENTER);
        for (std::size_t i = 0; i < lines.size(); ++i)
            worksheet_merge_range(sheet, lxw_row_t(i), 0, lxw_row_t(i), kColumns, lines[i].c_str(),
                                  i == 0 ? bold : i == 1 ? italic : nullptr);
        const lxw_row_t headerRow = lxw_row_t(lines.size() + 1);
        for (std::size_t col = 0; col < headers.size(); ++col)
            worksheet_write_string(sheet, headerRow, lxw_col_t(col), headers[col].c_str(), header);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            worksheet_write_string(sheet, lxw_row_t(headerRow + 1 + r), 0, std::to_string(r + 1).c_str(), nullptr);
            for (std::size_t col = 0; col < rows[r].size(); ++col)
                worksheet_write_string(sheet, lxw_row_t(headerRow + 1 + r), lxw_col_t(col + 1), rows[r][col].c_str(),
                                       nullptr);
        }
        workbook_close(book);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

bool run(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The interpreter's start with openpyxl imported, and nothing else.
const QStringList& pythonStart()
{
    static const QStringList arguments{QStringLiteral("-c"),
                                       QStringLiteral("import sys, openpyxl\nfrom openpyxl.styles import Font")};
    return arguments;
}

// Runs python3 once per iteration; the benchmark fails when it does.
void runPythonEachIteration(benchmark::State& state, const QStringList& arguments)
{
    for (auto _ : state) {
        if (!run(arguments)) {
            state.SkipWithError("python3 failed");
            break;
        }
    }
}

// Runs python3 with `arguments` and with pythonStart() alternately and
// counts the difference as the iteration's time (UseManualTime); the start
// itself is shown as "start_ms". The benchmark fails when python3 does.
void runPythonLessItsStart(benchmark::State& state, const QStringList& arguments)
{
    using Clock = std::chrono::steady_clock;
    double started = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool startRan = run(pythonStart());
        const auto t1 = Clock::now();
        const bool workRan = startRan && run(arguments);
        const auto t2 = Clock::now();
        if (!workRan) {
            state.SkipWithError("python3 failed");
            break;
        }
        const std::chrono::duration<double> start = t1 - t0;
        const std::chrono::duration<double> whole = t2 - t1;
        state.SetIterationTime(std::max(0.0, (whole - start).count()));
        started += start.count();
    }
    state.counters["start_ms"] = benchmark::Counter(started * 1000, benchmark::Counter::kAvgIterations);
}

void BM_Openpyxl(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString common = QStringLiteral(
        "import sys, openpyxl\n"
        "from openpyxl.styles import Font, PatternFill, Alignment\n"
        "R, C = 10000, 12\n"
        "def cell(r, c):\n"
        "    k = c % 4\n"
        "    if k == 0: return 'Товар %d / item' % r\n"
        "    if k == 1: return 'M-%d' % (r * 7 + c)\n"
        "    if k == 2: return '%d.%d' % (r % 997, c * 125)\n"
        "    return '05.03.2024 14:%02d' % (r % 60)\n"
        "lines = ['Turnover', 'Generated 05.03.2024 14:07:09', 'Stock: 2 Site A', 'Period: 05.02.2024 – 05.03.2024']\n"
        "headers = ['No.'] + ['Column %d' % (i + 1) for i in range(C)]\n"
        "fill = PatternFill('solid', fgColor='E8E8E8'); bold = Font(bold=True); mid = Alignment(horizontal='center')\n");
    const QString plain = QStringLiteral(
        "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Report'\n"
        "for i, t in enumerate(lines, 1):\n"
        "    ws.cell(i, 1, t); ws.merge_cells(start_row=i, start_column=1, end_row=i, end_column=C + 1)\n"
        "ws['A1'].font = Font(bold=True, size=14); ws['A2'].font = Font(italic=True)\n"
        "h = len(lines) + 2\n"
        "for c, t in enumerate(headers, 1):\n"
        "    x = ws.cell(h, c, t); x.font = bold; x.fill = fill; x.alignment = mid\n"
        "for r in range(R):\n"
        "    ws.cell(h + 1 + r, 1, str(r + 1))\n"
        "    for c in range(C): ws.cell(h + 1 + r, c + 2, cell(r, c))\n"
        "wb.save(sys.argv[1])\n");
    const QString writeOnly = QStringLiteral(
        "from openpyxl.cell import WriteOnlyCell\n"
        "wb = openpyxl.Workbook(write_only=True); ws = wb.create_sheet('Report')\n"
        "def styled(t, **look):\n"
        "    x = WriteOnlyCell(ws, t)\n"
        "    for k, v in look.items(): setattr(x, k, v)\n"
        "    return x\n"
        "for i, t in enumerate(lines, 1):\n"
        "    look = {'font': Font(bold=True, size=14)} if i == 1 else {'font': Font(italic=True)} if i == 2 else {}\n"
        "    ws.append([styled(t, **look)]); ws.merged_cells.add('A%d:%s%d' % (i, chr(ord('A') + C), i))\n"
        "ws.append([])\n"
        "ws.append([styled(t, font=bold, fill=fill, alignment=mid) for t in headers])\n"
        "for r in range(R):\n"
        "    ws.append([str(r + 1)] + [cell(r, c) for c in range(C)])\n"
        "wb.save(sys.argv[1])\n");
    runPythonLessItsStart(state, {QStringLiteral("-c"), common + (state.range(0) ? writeOnly : plain),
                                  dir.filePath(QStringLiteral("py.xlsx"))});
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void BM_PythonStart(benchmark::State& state)
{
    runPythonEachIteration(state, pythonStart());
}

} // namespace

BENCHMARK(BM_ReportWorkbook)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_RawXlsxwriter)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_Openpyxl)->ArgName("write_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5)->UseManualTime();
BENCHMARK(BM_PythonStart)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    morlan::bench::initializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
