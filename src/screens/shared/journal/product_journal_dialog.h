#pragma once

#include "screens/shared/journal/journal_documents_cell.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class WsStocksUseCases;

// What the product journal window is opened for: one product of the whole
// workspace, on one stock (with its current balance there), or the product
// of one supply plan with its substitutes.
struct ProductJournalArgs
{
    std::optional<QString> productArticle;
    QString productId;
    std::optional<QString> productModel;
    std::optional<QString> productName;
    std::optional<QString> stockBalance; // the balance on stockId as shown on the stock screen
    std::optional<QString> stockId;
    std::optional<QString> supplyPlanId;
    // The journal's operations; none: the registry's.
    std::shared_ptr<WsStocksUseCases> useCases;
};

// Opens the product journal window modally over `parent` and completes when
// it is closed.
QCoro::Task<void> showProductJournalDialog(QWidget* parent, ProductJournalArgs args);
