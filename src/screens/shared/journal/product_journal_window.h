#pragma once

#include "domain/stocks/stock_journal.h"
#include "screens/shared/journal/product_journal_dialog.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>
#include <QHash>

class GenericTable;
struct GenericTableColumn;
class GenericTableRow;

// The window behind showProductJournalDialog: up to the 100 newest journal
// entries of one product (on one stock, or of the whole workspace), or of
// one supply plan with its substitute products, with their documents.
class ProductJournalWindow : public ReportModalTemplate
{
    Q_OBJECT

public:
    ProductJournalWindow(QWidget* context, ProductJournalArgs args);

    // "ws_product_journal_title", then " — " and the product's label when
    // it has one.
    static QString titleFor(const ProductJournalArgs& args);

    bool isSupplyPlanJournal() const { return _args.supplyPlanId.has_value(); }
    const ProductJournalArgs& args() const { return _args; }
    bool isLoading() const { return _loading; }
    // The last load failed: the table says so, with a retry.
    bool loadFailed() const { return _failed; }
    const QList<StockJournal>& entries() const { return _entries; }
    GenericTable* table() const { return _table; }
    QList<GenericTableRow> buildRows() const;

    // Asks the service again; the entries stay as they were on a failure,
    // which the table shows with its retry.
    QCoro::Task<void> load();
    QCoro::Task<void> openDocuments(QString entryId);

private:
    QList<GenericTableColumn> buildColumns();
    QWidget* documentsCell(const QString& entryId, QWidget* parent);
    void refreshTable();
    WsStocksUseCases& useCases();

    ProductJournalArgs _args;
    QList<StockJournal> _entries;
    bool _loading = true;
    bool _failed = false;
    GenericTable* _table = nullptr;
};
