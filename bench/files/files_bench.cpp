// Reading encrypted archives and normalising CSV imports, each next to an
// outside program doing the same work on the same input:
//   BM_ReadArchive/aes256, /traditional: list and extract every entry in memory
//   BM_SevenZipTest/aes256, /traditional: `7z t` of the same file (a process)
//   BM_CsvNormalize: a 100,000-line file through CsvIo::normalizeImport
//   BM_PythonCsv: Python's csv module reading and rewriting the same bytes,
//     in one interpreter kept running, so both sides are warm
// Both sides are timed by the same clock, the wall clock (a child's work is
// not this process's CPU time); the process-based ones fail when the child
// fails.
#include "core/archive/document_archive_reader.h"
#include "core/csv/csv_io.h"
#include "interleaved_benchmarks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Inputs {
    QTemporaryDir dir;
    QByteArray aes, traditional, csv;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

bool run(const QString &program, const QStringList &args, const QString &cwd = {}) {
    QProcess p;
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const Inputs &inputs() {
    static Inputs *made = [] {
        auto *in = new Inputs;
        // 400 files of 128 KiB, half random and half text, about 50 MB once compressed.
        const QString script = QStringLiteral(
            "import os, random, sys\n"
            "d = sys.argv[1]; os.makedirs(d + '/files', exist_ok=True)\n"
            "random.seed(1)\n"
            "words = ['склад', 'stock', 'pallet', 'поставка', '12.5', 'ООО Ромашка', 'note']\n"
            "for i in range(400):\n"
            "    p = d + '/files/f%03d.bin' % i\n"
            "    if i % 2: open(p, 'wb').write(os.urandom(131072))\n"
            "    else: open(p, 'w').write(' '.join(random.choice(words) for _ in range(30000))[:131072])\n"
            "rows = ['Наименование;Артикул;Ед. изм.']\n"
            "for i in range(100000):\n"
            "    rows.append('Товар %d;\"A-%d;x\";шт' % (i, i) if i % 10 else '\"Многострочная\\nячейка %d\";A;шт' % i)\n"
            "open(d + '/import.csv', 'w', encoding='utf-8-sig', newline='').write('\\r\\n'.join(rows) + '\\r\\n')\n");
        const QString files = in->path("files");
        if (!run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, in->dir.path()}) ||
            !run(QStringLiteral("zip"), {QStringLiteral("-qr"), QStringLiteral("-P"), QStringLiteral("secret"),
                                         in->path("traditional.zip"), QStringLiteral(".")},
                 files) ||
            !run(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-psecret"),
                                        QStringLiteral("-mem=AES256"), in->path("aes256.zip"), QStringLiteral(".")},
                 files))
            qFatal("could not make the benchmark inputs");
        in->aes = readAll(in->path("aes256.zip"));
        in->traditional = readAll(in->path("traditional.zip"));
        in->csv = readAll(in->path("import.csv"));
        return in;
    }();
    return *made;
}

void readArchive(benchmark::State &state, const QByteArray &bytes) {
    for (auto _ : state) {
        qint64 total = 0;
        for (const DocumentArchiveEntry &e : decodeDocumentArchive(bytes, QStringLiteral("x.zip"), {},
                                                                   QStringLiteral("secret")))
            total += e.readBytes().size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadArchive_aes256(benchmark::State &state) { readArchive(state, inputs().aes); }
void BM_ReadArchive_traditional(benchmark::State &state) { readArchive(state, inputs().traditional); }

void sevenZipTest(benchmark::State &state, const char *name) {
    const QString path = inputs().path(name); // made before the timing starts
    for (auto _ : state) {
        if (!run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-psecret"), path})) {
            state.SkipWithError("7z t failed");
            break;
        }
    }
}

void BM_SevenZipTest_aes256(benchmark::State &state) { sevenZipTest(state, "aes256.zip"); }
void BM_SevenZipTest_traditional(benchmark::State &state) { sevenZipTest(state, "traditional.zip"); }

void BM_CsvNormalize(benchmark::State &state) {
    const QStringList canonical{QStringLiteral("name"), QStringLiteral("article"), QStringLiteral("unit")};
    const auto aliases = CsvIo::buildHeaderAliases(
        canonical, {QStringLiteral("Наименование"), QStringLiteral("Артикул"), QStringLiteral("Ед. изм.")});
    const QByteArray &csv = inputs().csv; // made before the timing starts
    for (auto _ : state)
        benchmark::DoNotOptimize(CsvIo::normalizeImport(canonical, aliases, csv).bytes.size());
    state.SetBytesProcessed(state.iterations() * csv.size());
}

// Waits for the line a child writes when it has done one piece of work.
bool awaitDone(QProcess &child) {
    while (!child.canReadLine())
        if (!child.waitForReadyRead(600000))
            return false;
    return child.readLine() == "done\n";
}

void BM_PythonCsv(benchmark::State &state) {
    // The same work in Python: decode, read with ";", write with "," and LF,
    // encode. The file is read once; each empty line on stdin runs the work
    // once more and is answered with "done".
    const QString script = QStringLiteral(
        "import csv, io, sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "def work():\n"
        "    out = io.StringIO()\n"
        "    w = csv.writer(out, lineterminator='\\n')\n"
        "    for row in csv.reader(io.StringIO(data.decode('utf-8-sig'), newline=''), delimiter=';'):\n"
        "        w.writerow(row)\n"
        "    return out.getvalue().encode('utf-8')\n"
        "work()\n"
        "print('done', flush=True)\n"
        "for _ in sys.stdin:\n"
        "    work()\n"
        "    print('done', flush=True)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, inputs().path("import.csv")});
    if (!awaitDone(python)) {
        state.SkipWithError("python3 failed");
        return;
    }
    for (auto _ : state) {
        python.write("\n");
        if (!awaitDone(python)) {
            state.SkipWithError("python3 failed");
            break;
        }
    }
    python.closeWriteChannel();
    python.waitForFinished();
    state.SetBytesProcessed(state.iterations() * inputs().csv.size());
}

} // namespace

BENCHMARK(BM_ReadArchive_aes256)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SevenZipTest_aes256)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_ReadArchive_traditional)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SevenZipTest_traditional)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_CsvNormalize)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_PythonCsv)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    morlan::bench::initializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
