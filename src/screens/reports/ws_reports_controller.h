#pragma once

#include "app/my_controller.h"
#include "domain/products/product.h"
#include "domain/stocks/stock.h"
#include "screens/reports/supply_report_mode.h"
#include "screens/reports/ws_report.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ProductsUseCases;
class WsReportsUseCases;
class WsStocksUseCases;

// A chosen stock with its path in the stock tree as the picker shows it.
struct ReportStockChoice {
    QString fullPathName;
    Stock stock;
};

// A period of local date-times.
struct ReportPeriod {
    QDateTime start;
    QDateTime end;
};

// The dialogs a report asks its parameters through, and where its result
// or failure goes. The screen passes the widget ones (ws_reports_dialogs.h);
// tests answer with their own. Titles arrive translated. A dialog that is
// cancelled answers none.
struct WsReportsDialogs {
    std::function<QCoro::Task<std::optional<ReportStockChoice>>(QObject* context, QString title)> pickStockWithPath;
    std::function<QCoro::Task<std::optional<ReportStockChoice>>(QObject* context)> pickTopLevelStockWithPath;
    std::function<QCoro::Task<std::optional<QList<ReportStockChoice>>>(QObject* context, QString title)> pickStocks;
    std::function<QCoro::Task<std::optional<Product>>(QObject* context)> pickProduct;
    std::function<QCoro::Task<std::optional<Product>>(QObject* context, QString stockId)> pickProductOnStock;
    std::function<QCoro::Task<std::optional<ReportPeriod>>(QObject* context)> pickDateRange;
    // Opens the report window over `context` for the controller's report.
    std::function<void(QObject* context)> showReport;
    // Shows a failed run: the report's title, ": " and the failure's text.
    std::function<void(QObject* context, QString text)> showFailure;
};

// The use cases the reports work through; unset ones are taken from the
// service registry in onInit.
struct WsReportsServices {
    std::shared_ptr<WsReportsUseCases> reports;
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<ProductsUseCases> products;
};

class WsReportsController;

// One entry of the report catalogue.
struct WsReportItem {
    QString titleKey;
    QString subtitleKey;
    QCoro::Task<void> (WsReportsController::*run)(QObject* context);
};

struct WsReportGroup {
    QString titleKey;
    QList<WsReportItem> items;
};

// The reports screen's state: the parameters and the result of the report
// being shown. Each report asks for its parameters one dialog after the
// other (a cancelled dialog ends it silently), runs, and opens the report
// window. A run started while an older one still waits supersedes it: the
// older result is dropped, so the window never shows one report's rows
// under another's title.
class WsReportsController : public MyController
{
    Q_OBJECT

public:
    explicit WsReportsController(WsReportsServices services = {}, WsReportsDialogs dialogs = {},
                                 QObject* parent = nullptr);
    ~WsReportsController() override;

    void onInit() override;
    void setDialogs(WsReportsDialogs dialogs) { _dialogs = std::move(dialogs); }

    // The twenty reports in their five groups.
    static const QList<WsReportGroup>& catalogue();

    const QString& title() const { return _title; }
    const QStringList& contextLines() const { return _contextLines; }
    SupplyReportMode supplyMode() const { return _supplyMode; }
    const std::optional<WsReport>& report() const { return _report; }
    // True while a run waits for the service.
    bool isRunning() const { return _running; }

    const std::shared_ptr<WsReportsUseCases>& reportsUseCases() const { return _services.reports; }
    const std::shared_ptr<WsStocksUseCases>& stocksUseCases() const { return _services.stocks; }
    const std::shared_ptr<ProductsUseCases>& productsUseCases() const { return _services.products; }

    QCoro::Task<void> showSupplyStatement(QObject* context);
    QCoro::Task<void> showSupplyFulfillment(QObject* context);
    QCoro::Task<void> showSupplyUnderfulfillment(QObject* context);
    QCoro::Task<void> showOverSupply(QObject* context);
    QCoro::Task<void> showStockBalance(QObject* context);
    QCoro::Task<void> showOrgBalance(QObject* context);
    QCoro::Task<void> showTurnover(QObject* context);
    QCoro::Task<void> showProductCard(QObject* context);
    QCoro::Task<void> showProductMovements(QObject* context);
    QCoro::Task<void> showStockTransfers(QObject* context);
    QCoro::Task<void> showIncoming(QObject* context);
    QCoro::Task<void> showOutgoing(QObject* context);
    QCoro::Task<void> showOrganizationDebts(QObject* context);
    QCoro::Task<void> showSettlementByProvider(QObject* context);
    QCoro::Task<void> showSettlementByTarget(QObject* context);
    QCoro::Task<void> showSettlementSummary(QObject* context);
    QCoro::Task<void> showInventory(QObject* context);
    QCoro::Task<void> showStorno(QObject* context);
    QCoro::Task<void> showUserActivity(QObject* context);
    QCoro::Task<void> showAbcAnalysis(QObject* context);

    // Request form yyyy-MM-dd and display form dd.MM.yyyy of a local date-time.
    static QString requestDate(const QDateTime& value);
    static QString displayDate(const QDateTime& value);
    static QString periodLine(const ReportPeriod& period);
    static QString stockLine(const QString& path);
    static QString stocksLine(const QStringList& paths);

    using Loader = std::function<QCoro::Task<WsReport>()>;

private:
    // Stores the run's title, lines and mode, awaits the loader and shows
    // the result or the failure (unless a newer run started meanwhile or
    // the context is gone).
    QCoro::Task<void> runReport(QObject* context, QString title, Loader loader, QStringList contextLines = {},
                                SupplyReportMode mode = SupplyReportMode::fulfillment);
    QCoro::Task<std::optional<ReportStockChoice>> pickStock(QObject* context, QString title = {});
    // The runs with one stock (asked under `pickTitleKey`, the stock
    // picker's usual title when empty) whose context is its stock line.
    using StockLoader = std::function<QCoro::Task<WsReport>(QString stockId)>;
    QCoro::Task<void> runStock(QObject* context, QString pickTitleKey, QString titleKey, StockLoader loader,
                               SupplyReportMode mode = SupplyReportMode::fulfillment);
    // Asks the period last and runs; the context is `contextLines` (what
    // was asked before) and the period line.
    using PeriodLoader = std::function<QCoro::Task<WsReport>(QString from, QString to)>;
    QCoro::Task<void> runPeriod(QObject* context, QString titleKey, PeriodLoader loader, QStringList contextLines = {});
    // The runs with a stock and a period whose context is a stock line and
    // a period line.
    using StockPeriodLoader = std::function<QCoro::Task<WsReport>(QString from, QString to, QString stockId)>;
    QCoro::Task<void> runStockPeriod(QObject* context, QString titleKey, StockPeriodLoader loader);

    WsReportsServices _services;
    WsReportsDialogs _dialogs;
    QString _title;
    QStringList _contextLines;
    SupplyReportMode _supplyMode = SupplyReportMode::fulfillment;
    std::optional<WsReport> _report;
    quint64 _generation = 0;
    bool _running = false;
};
