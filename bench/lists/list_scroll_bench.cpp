// Scrolling a long list to its end as a user does: the workspace products
// screen as shipped (ProductListScreen over its controller, its pages read
// from the local test service through the client's repositories) next to a
// plain QTableView over a QStandardItemModel fed by the same calls (the
// products use case's pages of 20), each in a shown window with the
// program's look. One iteration scrolls from the first page to the last:
// the view is scrolled to its end, the next page is awaited, the event loop
// runs what the page left to do and the rows in view are painted, until
// every row is loaded.
//
// Counters, in milliseconds of wall time a page: first_page_ms over the ten
// pages after the first, last_page_ms over the last ten, page_ms over all.
// A page costs the same at the end of the list as at its start when the
// first two are equal. heap_per_row: the bytes the heap grew by from
// before the window opened to every row loaded, a row. Run headless:
//   QT_QPA_PLATFORM=offscreen build/run/bench/lists/list_scroll_bench

#include "data/account/token_pair_mappers.h"
#include "data/client/grpc_api_client.h"
#include "data/client/refreshing_api_client.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage_in_memory.h"
#include "data/tokens/ws_token_manager.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_style.h"
#include "interleaved_benchmarks.h"
#include "support/heap_in_use.h"

#include "auth_sessions.h"
#include "jwt_helper.h"
#include "products_state.h"
#include "test_service.h"
#include "user_service_state.h"
#include "workspace_scope.h"

#include <QApplication>
#include <QCoroTask>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPage = 20;
// Pages averaged at each end of the list.
constexpr int kEndPages = 10;

using Clock = std::chrono::steady_clock;

// The local test service with one signed-in account and its workspace's
// products, and the client's repositories over it.
struct Service {
    testservice::TestService service;
    std::string userId;
    std::shared_ptr<InMemoryTokenStorage> storage = std::make_shared<InMemoryTokenStorage>();
    std::shared_ptr<AuthTokenManager> tokens;
    std::shared_ptr<WsTokenManager> wsTokens;
    std::shared_ptr<RefreshingApiClient> authorized;
    ProductListServices screenServices;
    int seeded = -1;

    Service()
    {
        service.start();
        userId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts& a) { return a.add("ann@example.test", "Ann", "password1", 4); });
        auto base = std::make_shared<GrpcApiClient>(GrpcChannelFactory::create(
            QString::fromStdString(service.address()), QByteArray::fromStdString(service.caPem())));
        tokens = std::make_shared<AuthTokenManager>(storage);
        wsTokens = std::make_shared<WsTokenManager>(*tokens);
        QCoro::waitFor(tokens->save(toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), userId)))));
        wsTokens->save(TokenPair{QString::fromStdString(testservice::issueAccessToken(service.state(), userId,
                                                                                      std::chrono::hours(2))),
                                 QStringLiteral("ws-refresh")});
        authorized = std::make_shared<RefreshingApiClient>(
            base,
            [this]() -> std::optional<TokenPairModel> {
                return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
            },
            [this](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
            []() -> QCoro::Task<void> { co_return; }, [](bool) -> QCoro::Task<void> { co_return; },
            [this]() { return wsTokens->cachedModel(); },
            [this](TokenPairModel pair) -> QCoro::Task<void> {
                wsTokens->save(toDomain(pair));
                co_return;
            });
        ProductListServices& s = screenServices;
        s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        s.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        s.wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        s.mayWrite = [] { return true; };
    }

    // The workspace holds `rows` products (without a manufacturer, so no
    // directory look-up joins the pages).
    void seed(int rows)
    {
        if (seeded == rows) {
            return;
        }
        const std::string ws = testservice::workspaceIdOf(userId);
        service.state().with<testservice::ProductsState>([&](testservice::ProductsState& s) {
            s.products.clear();
            for (int i = 0; i < rows; ++i) {
                morlan::WsProduct p;
                p.set_id(s.nextId());
                p.set_workspaceid(ws);
                p.set_name("Product " + std::to_string(i));
                p.set_fullname("Product number " + std::to_string(i) + " of the workspace");
                p.set_model("M-" + std::to_string(i % 97));
                p.set_article("ART-" + std::to_string(100000 + i));
                p.set_isactive(i % 5 != 0);
                p.mutable_units()->mutable_base()->set_name("pcs");
                p.mutable_units()->mutable_base()->set_fullname("pieces");
                p.mutable_units()->mutable_base()->set_tobase("1");
                p.mutable_createdat()->set_seconds(1700000000 + i);
                *p.mutable_updatedat() = p.createdat();
                s.products[p.id()] = p;
            }
        });
        seeded = rows;
    }
};

Service* service = nullptr;

// Runs the event loop until `done` holds; false after 60 s.
template <typename Done>
bool waitUntil(Done done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    QTimer wake; // the loop checks the deadline at least this often
    wake.start(20);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Scrolls `view` to its end until it holds `total` rows; the time at which
// each row count was first reached goes to `reached` (index: rows / kPage).
bool scrollToTheEnd(QAbstractItemView& view, int total, std::vector<Clock::time_point>& reached)
{
    QAbstractItemModel* model = view.model();
    const auto pages = [&] { return model->rowCount() / kPage; };
    while (model->rowCount() < total) {
        const int before = model->rowCount();
        QScrollBar* bar = view.verticalScrollBar();
        bar->setValue(bar->maximum());
        if (!waitUntil([&] { return model->rowCount() > before; })) {
            return false;
        }
        // What the page left for the loop (deferred cell widgets, counters),
        // then the rows in view painted.
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        while (int(reached.size()) <= pages()) {
            reached.push_back(Clock::now());
        }
    }
    return true;
}

void report(benchmark::State& state, const std::vector<double>& first, const std::vector<double>& last,
            const std::vector<double>& all, const std::vector<double>& heap)
{
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) {
            sum += x;
        }
        return v.empty() ? 0.0 : sum / double(v.size());
    };
    state.counters["first_page_ms"] = mean(first);
    state.counters["last_page_ms"] = mean(last);
    state.counters["page_ms"] = mean(all);
    state.counters["heap_per_row"] = mean(heap);
}

// One scroll of the whole list by `run` (which shows its view and scrolls
// it, filling `reached`, and gives the heap's growth with every row
// loaded), repeated per iteration; the page times of the iterations are
// averaged.
template <typename Run>
void scrollRuns(benchmark::State& state, Run run)
{
    const int rows = int(state.range(0));
    service->seed(rows);
    std::vector<double> first;
    std::vector<double> last;
    std::vector<double> all;
    std::vector<double> heap;
    for (auto _ : state) {
        std::vector<Clock::time_point> reached;
        double grown = 0;
        if (!run(rows, reached, grown) || int(reached.size()) < 2 * kEndPages + 2) {
            state.SkipWithError("the list did not reach its end");
            return;
        }
        const qsizetype n = qsizetype(reached.size());
        first.push_back(msBetween(reached[1], reached[1 + kEndPages]) / kEndPages);
        last.push_back(msBetween(reached[n - 1 - kEndPages], reached[n - 1]) / kEndPages);
        all.push_back(msBetween(reached[1], reached[n - 1]) / double(n - 2));
        heap.push_back(grown / rows);
    }
    report(state, first, last, all, heap);
}

// `content` filling a window of the client's size, shown.
void showFilling(QWidget& host, QWidget* content)
{
    host.resize(1400, 900);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    host.show();
}

// The products screen as shipped, in a window of the client's size.
void BM_ProductListScreen_ScrollToTheEnd(benchmark::State& state)
{
    scrollRuns(state, [](int rows, std::vector<Clock::time_point>& reached, double& grown) {
        const double before = double(morlan::test::heapInUse());
        QWidget host;
        auto* screen = new ProductListScreen(new ProductListController(service->screenServices));
        showFilling(host, screen);
        auto* box = screen->findChild<ListTableBox*>();
        QAbstractItemView* view = box->table()->view();
        reached.push_back(Clock::now());
        const bool ended = scrollToTheEnd(*view, rows, reached);
        grown = double(morlan::test::heapInUse()) - before;
        delete screen;
        QCoreApplication::processEvents();
        return ended;
    });
}

// The row buttons of the action column, drawn as tool buttons.
class ButtonsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        static const QString glyphs[] = {QStringLiteral("✎"), QStringLiteral("⏸"), QStringLiteral("⤓"),
                                         QStringLiteral("✖")};
        QStyleOptionToolButton button;
        button.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
        button.subControls = QStyle::SC_ToolButton;
        button.toolButtonStyle = Qt::ToolButtonTextOnly;
        button.fontMetrics = option.fontMetrics;
        button.palette = option.palette;
        int x = option.rect.left() + 4;
        for (const QString& glyph : glyphs) {
            button.rect = QRect(x, option.rect.center().y() - 16, 32, 32);
            button.text = glyph;
            QApplication::style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter);
            x += 34;
        }
    }
};

// The plain side: a QTableView over a QStandardItemModel that asks the
// products use case for the next page when scrolled to its end.
class PlainProductTable : public QTableView
{
public:
    PlainProductTable(std::shared_ptr<ProductsUseCases> products, QWidget* parent)
        : QTableView(parent)
        , _products(std::move(products))
        , _model(new QStandardItemModel(0, 10, this))
    {
        setModel(_model);
        setItemDelegateForColumn(6, new ButtonsDelegate(this));
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(48);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        const int widths[] = {80, 180, 140, 130, 160, 100, 226, 200, 150, 150};
        for (int c = 0; c < 10; ++c) {
            horizontalHeader()->resizeSection(c, widths[c]);
        }
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (value >= verticalScrollBar()->maximum()) {
                loadNext();
            }
        });
    }

    QCoro::Task<void> loadNext()
    {
        if (_loading || _page >= _pages) {
            co_return;
        }
        _loading = true;
        QPointer<PlainProductTable> self(this);
        // Awaited by name (GCC 12 may end a temporary awaited inside a
        // declaration too early).
        auto call = _products->listProducts(kPage, _page + 1, std::nullopt);
        const PaginatedProducts reply = co_await std::move(call);
        if (!self) {
            co_return;
        }
        _page = reply.page;
        _pages = reply.totalPages;
        const auto date = [](const std::optional<QDateTime>& at) {
            return new QStandardItem(at ? at->toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString());
        };
        for (const Product& p : reply.items) {
            auto* check = new QStandardItem;
            check->setCheckable(true);
            _model->appendRow(QList<QStandardItem*>{
                check, new QStandardItem(p.name), new QStandardItem(p.model.value_or(QString())),
                new QStandardItem(p.article.value_or(QString())), new QStandardItem(QString()),
                new QStandardItem(p.isActive ? QStringLiteral("✔") : QStringLiteral("✖")), new QStandardItem(QString()),
                new QStandardItem(p.fullName.value_or(QString())), date(p.createdAt), date(p.updatedAt)});
        }
        _loading = false;
    }

private:
    std::shared_ptr<ProductsUseCases> _products;
    QStandardItemModel* _model;
    bool _loading = false;
    int _page = 0;
    int _pages = 1;
};

void BM_PlainTableView_ScrollToTheEnd(benchmark::State& state)
{
    scrollRuns(state, [](int rows, std::vector<Clock::time_point>& reached, double& grown) {
        const double before = double(morlan::test::heapInUse());
        QWidget host;
        auto* view = new PlainProductTable(service->screenServices.products, nullptr);
        showFilling(host, view);
        reached.push_back(Clock::now());
        view->loadNext();
        const bool ended = scrollToTheEnd(*view, rows, reached);
        grown = double(morlan::test::heapInUse()) - before;
        return ended;
    });
}

} // namespace

BENCHMARK(BM_ProductListScreen_ScrollToTheEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTableView_ScrollToTheEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The look the client applies at start: Inter, the palette, the style sheet.
    if (!AppFonts::load()) {
        std::fprintf(stderr, "the program's fonts could not be loaded: the figures are not the shipped look\n");
    }
    AppStyle::init();
    Service local;
    service = &local;
    morlan::bench::initializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    service = nullptr;
    return 0;
}
