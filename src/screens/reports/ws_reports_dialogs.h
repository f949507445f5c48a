#pragma once

#include "screens/reports/ws_reports_controller.h"

// The widget dialogs of the reports screen: the stock pickers of the stock
// screens, the product search of the catalogue, the period dialog, the
// report window, and failures through the notifier (so they are logged).
// The pickers load through the controller's use cases.
WsReportsDialogs widgetReportsDialogs(WsReportsController* controller);

// The stock pickers over the controller's stock use cases (report_stock_pickers.cpp).
void addReportStockPickers(WsReportsDialogs& dialogs, WsReportsController* controller);
