// Rendering a 200 KB broadcast text (paragraphs with styled spans, tables,
// lists, aligned blocks) into a text document, next to Qt's own markdown
// import of the same text, and a hostile text of deeply nested quotes.
//   QT_QPA_PLATFORM=offscreen build/ci/bench/widgets/markdown_render_bench

#include "ui/markdown/markdown_document_builder.h"
#include "ui/markdown/markdown_render_style.h"
#include "ui/markdown/markdown_text_document.h"
#include "interleaved_benchmarks.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

QString sampleText(qsizetype bytes)
{
    QString out;
    int i = 0;
    while (out.size() < bytes) {
        ++i;
        out += QStringLiteral("## Section %1\n\n").arg(i);
        out += QStringLiteral("Deliveries to the **north warehouse** move to <span style=\"color:#DC3545\">Tuesday</span>"
                              " and the _south_ one to <span style=\"color:#2E7D32;font-size:18px\">Monday</span>;"
                              " see [the schedule](https://example.com/s/%1) and `code %1`.\n\n")
                   .arg(i);
        out += QStringLiteral(":::center\n<span style=\"font-size:22px\">Notice %1</span>\nCentred line of text.\n:::\n\n")
                   .arg(i);
        out += QStringLiteral("| Warehouse | Day | Window |\n| --- | :-: | --: |\n");
        for (int r = 0; r < 6; ++r) {
            out += QStringLiteral("| Store %1 | Day %2 | 08:00-12:00 |\n").arg(r).arg(i);
        }
        out += QStringLiteral("\n- [x] done %1\n- [ ] open %1\n- plain item\n\n> A quoted remark.\n\n").arg(i);
    }
    return out;
}

const QString& sample()
{
    static const QString text = sampleText(200 * 1024);
    return text;
}

MarkdownRenderStyle style()
{
    MarkdownRenderStyle s;
    s.font.setPixelSize(14);
    s.monoFont.setPixelSize(13);
    s.text = Qt::black;
    s.muted = Qt::gray;
    s.link = Qt::blue;
    s.codeBackground = Qt::lightGray;
    s.tableBorder = Qt::gray;
    s.tableHeader = Qt::white;
    return s;
}

void BM_MarkdownDocumentBuilder_200KB(benchmark::State& state)
{
    for (auto _ : state) {
        MarkdownTextDocument doc;
        benchmark::DoNotOptimize(MarkdownDocumentBuilder::render(&doc, sample(), style(), true));
    }
    state.SetBytesProcessed(state.iterations() * sample().size() * 2);
}

void BM_QTextDocumentSetMarkdown_200KB(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setMarkdown(sample());
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * sample().size() * 2);
}

// With layout at a view's width, as a shown text needs.
void BM_MarkdownDocumentBuilder_200KB_Laidout(benchmark::State& state)
{
    for (auto _ : state) {
        MarkdownTextDocument doc;
        MarkdownDocumentBuilder::render(&doc, sample(), style(), true);
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
}

void BM_QTextDocumentSetMarkdown_200KB_Laidout(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setMarkdown(sample());
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
}

void BM_MarkdownDocumentBuilder_5MBNestedQuotes(benchmark::State& state)
{
    const QString hostile = QString(5 * 1024 * 1024, QLatin1Char('>')) + QStringLiteral(" deep");
    for (auto _ : state) {
        MarkdownTextDocument doc;
        MarkdownDocumentBuilder::render(&doc, hostile, style(), false);
        doc.setTextWidth(800);
        benchmark::DoNotOptimize(doc.size());
    }
}

} // namespace

BENCHMARK(BM_MarkdownDocumentBuilder_200KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentSetMarkdown_200KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownDocumentBuilder_200KB_Laidout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocumentSetMarkdown_200KB_Laidout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkdownDocumentBuilder_5MBNestedQuotes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    morlan::bench::initializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
