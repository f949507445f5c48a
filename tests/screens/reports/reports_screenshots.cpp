// Screenshots of the reports page, the period dialog and report windows over
// the local test service's seeded stocks, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR MORLAN_SHOTS_LANG=ru MORLAN_SHOTS_THEME=dark xvfb-run -a build/ci/tests/screens/reports/reports_screenshots
#include "../../data/workspace_fixture.h"

#include "app/session/workspace_session_service.h"
#include "core/storage/theme_customizer.h"
#include "data/products/products_repository_impl.h"
#include "domain/products/products_use_cases.h"
#include "screens/reports/report_period_dialog.h"
#include "screens/reports/ws_reports_controller.h"
#include "screens/reports/ws_reports_dialogs.h"
#include "screens/reports/ws_reports_screen.h"

#include "stocks_demo_seed.h"
#include "support/screenshot_session.h"

#include <QApplication>
#include <QDialog>

using morlan::test::runSync;
using morlan::test::ScreenshotSession;
using morlan::test::settle;

namespace {

// Rejects the dialogs that are still visible, so the next shot does not show the previous report's
// window. topLevelWidgets() returns its list by value, so closing dialogs does not change the list
// being walked.
void closeDialogs()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    settle(5);
}

// Fills only the id, which goes into requests, and the path; the other fields of the stock keep
// their defaults.
ReportStockChoice choice(const char* id, const char* path)
{
    ReportStockChoice c;
    c.stock.id = QString::fromUtf8(id);
    c.fullPathName = QString::fromUtf8(path);
    return c;
}

class ReportsShots : public WorkspaceFixture {};

} // namespace

TEST_F(ReportsShots, Screens)
{
    const ScreenshotSession shots(QStringLiteral(MORLAN_SOURCE_ROOT));
    const QString& lang = shots.lang();
    const bool dark = ScreenshotSession::darkAsked();
    // The page is built in the light theme even when dark was asked for. The dark theme is applied
    // after the host has settled, so a dark shot also goes through a live theme switch.
    ThemeCustomizer::setTheme(ThemeMode::light);
    // With language ru and the dark theme this gives "_ru_dark", so the first shot is named
    // reports_page_ru_dark and runs with other settings keep their own names.
    const QString suffix = QStringLiteral("_") + lang + (dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));

    connectWorkspace();
    // The workspace id must match the one given to the session service above, and the stocks must
    // be in place before the first report asks for them.
    testservice::seedDemoStocks(service.state(), "ws-1", userId);
    auto products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    auto* controller = new WsReportsController(WsReportsServices{reports, stocks, products});

    auto* screen = new WsReportsScreen(controller);
    QWidget& host = ScreenshotSession::host(screen, QSize(1400, 900));
    settle();
    if (dark) {
        ThemeCustomizer::setTheme(ThemeMode::dark);
        settle(20);
    }
    ScreenshotSession::shoot(&host, QStringLiteral("reports_page") + suffix);

    auto* period = new ReportPeriodDialog(screen);
    // open() returns at once, where exec() would block in its own event loop and never reach the
    // shot.
    period->open();
    ScreenshotSession::shoot(&host, QStringLiteral("reports_period") + suffix);
    delete period;

    // The stock questions answered at once; the windows are the program's.
    WsReportsDialogs d = widgetReportsDialogs(controller);
    std::vector<ReportStockChoice> answers;
    // Captures answers by reference, so the vector has to outlive every run; each run below is
    // finished by runSync inside this scope. An empty vector answers nullopt, the same as a
    // cancelled question.
    d.pickStockWithPath = [&answers](QObject*, QString) -> QCoro::Task<std::optional<ReportStockChoice>> {
        if (answers.empty())
            co_return std::nullopt;
        ReportStockChoice c = answers.front();
        answers.erase(answers.begin());
        co_return c;
    };
    d.pickDateRange = [](QObject*) -> QCoro::Task<std::optional<ReportPeriod>> {
        const QDateTime now = QDateTime::currentDateTime();
        co_return ReportPeriod{now.addDays(-30), now};
    };
    d.pickProductOnStock = [](QObject*, QString) -> QCoro::Task<std::optional<Product>> {
        Product p;
        p.id = QStringLiteral("demo-p1");
        co_return p;
    };
    controller->setDialogs(d);

    // A run takes its answer out of the vector, so it is filled again before each report that asks
    // for a stock.
    answers = {choice("demo-site-a", "2 Site A")};
    runSync(controller->showTurnover(screen));
    ScreenshotSession::shoot(&host, QStringLiteral("report_turnover") + suffix);
    closeDialogs();

    answers = {choice("demo-site-a", "2 Site A")};
    runSync(controller->showProductCard(screen));
    ScreenshotSession::shoot(&host, QStringLiteral("report_product_card") + suffix);
    closeDialogs();

    answers = {choice("demo-site-a", "2 Site A")};
    runSync(controller->showSupplyFulfillment(screen));
    ScreenshotSession::shoot(&host, QStringLiteral("report_supply") + suffix);
    closeDialogs();

    // A narrow window puts the buttons under one another.
    host.resize(560, 820);
    settle(10);
    // The summary asks no questions, so answers may stay empty here.
    runSync(controller->showSettlementSummary(screen));
    ScreenshotSession::shoot(&host, QStringLiteral("report_settlement_narrow") + suffix);
    closeDialogs();
}
