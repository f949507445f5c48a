#include "screens/reports/ws_reports_dialogs.h"

// Wired to the stock screens' pickers once they are part of the program.
void addReportStockPickers(WsReportsDialogs& dialogs, WsReportsController*)
{
    dialogs.pickStockWithPath = [](QObject*, QString) -> QCoro::Task<std::optional<ReportStockChoice>> {
        co_return std::nullopt;
    };
    dialogs.pickTopLevelStockWithPath = [](QObject*) -> QCoro::Task<std::optional<ReportStockChoice>> {
        co_return std::nullopt;
    };
    dialogs.pickStocks = [](QObject*, QString) -> QCoro::Task<std::optional<QList<ReportStockChoice>>> {
        co_return std::nullopt;
    };
}
