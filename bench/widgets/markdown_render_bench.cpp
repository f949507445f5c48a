// Rendering a 200 KB broadcast text (paragraphs with styled spans, tables,
// lists, aligned blocks) into a text document, next to Qt's own markdown
// import of the same text, and a hostile text of deeply nested quotes.
//
// What a user waits for: the view as the program shows it, made, shown and
// painted on the UI thread (the markdown view alone, and the preview window
// of a 200 KB .md document), next to a QTextBrowser given the same text by
// setMarkdown in a window of the same size. Each stops at the end of the
// first paint of the text's viewport.
//   cmake --preset run -DMORLAN_BUILD_BENCH=ON
//   cmake --build build/run --target markdown_render_bench
//   QT_QPA_PLATFORM=offscreen build/run/bench/widgets/markdown_render_bench

#include "screens/shared/documents/document_preview_dialog.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/markdown/markdown_document_builder.h"
#include "ui/markdown/markdown_render_style.h"
#include "ui/markdown/markdown_text_document.h"
#include "interleaved_benchmarks.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>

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

// Counts the paints of the viewports of text views (QTextBrowser and what
// derives from it) anywhere in the program.
class TextViewportPaints : public QObject
{
public:
    TextViewportPaints() { qApp->installEventFilter(this); }
    ~TextViewportPaints() override { qApp->removeEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->inherits("QTextBrowser")) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }

    // Runs the event loop until a text view's viewport has been painted.
    void waitForFirst()
    {
        while (count == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
};

constexpr QSize kWindow(920, 680);

// Lets the loop run out what is left (a lazy layout's steps, deleted
// widgets) between two timed runs.
void settle()
{
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Times `show` making and showing a window until a text view in it has been
// painted; the window is deleted outside the timing.
void timeUntilPainted(benchmark::State& state, const std::function<QWidget*()>& show)
{
    for (auto _ : state) {
        TextViewportPaints paints;
        QPointer<QWidget> window = show();
        paints.waitForFirst();
        state.PauseTiming();
        delete window.data();
        settle();
        state.ResumeTiming();
    }
}

QWidget* shownWindowWith(QWidget* view)
{
    auto* window = new QWidget;
    window->resize(kWindow);
    auto* column = new QVBoxLayout(window);
    column->addWidget(view);
    window->show();
    return window;
}

void BM_QTextBrowserSetMarkdown_200KB_Shown(benchmark::State& state)
{
    timeUntilPainted(state, [] {
        auto* browser = new QTextBrowser;
        browser->setMarkdown(sample());
        return shownWindowWith(browser);
    });
}

// The program's markdown view, made, shown and painted in a window.
void BM_BroadcastMarkdownBody_200KB_Shown(benchmark::State& state)
{
    timeUntilPainted(state, [] { return shownWindowWith(new BroadcastMarkdownBody(sample())); });
}

// The preview window of a 200 KB markdown document, from its creation to
// the first paint of the rendered text (the window and its other parts
// included).
void BM_MarkdownDocumentPreview_200KB_Shown(benchmark::State& state)
{
    const QByteArray bytes = sample().toUtf8();
    QWidget context;
    timeUntilPainted(state, [&] {
        auto* dialog = new DocumentPreviewDialog(&context, QStringLiteral("notes.md"),
                                                 [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; });
        dialog->resize(kWindow);
        dialog->show();
        return dialog;
    });
}

} // namespace

BENCHMARK(BM_QTextBrowserSetMarkdown_200KB_Shown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BroadcastMarkdownBody_200KB_Shown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkdownDocumentPreview_200KB_Shown)->Unit(benchmark::kMillisecond)->Iterations(3);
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
