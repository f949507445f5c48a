/*
 * Shows stock journal entries in a table inside a report modal, either for one product or for one
 * supply plan. load() fetches the entries into _entries and sets _loading and _failed;
 * refreshTable() then turns that state into new table parameters. The documents column carries
 * entry ids, which documentsCell() and openDocuments() look up in _entries again. The window may
 * be destroyed while a request or dialog is pending, so the coroutines check a QPointer before
 * touching it afterwards.
 */
#include "screens/shared/journal/product_journal_window.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/stocks/product_display_label.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/journal/journal_entry_status_label.h"
#include "screens/shared/journal/journal_rules.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The plan journal has four more columns, so it opens wider (1180 against 920) and keeps a larger
// minimum width.
ReportModalSizing sizingFor(bool supplyPlan)
{
    ReportModalSizing s;
    s.initialWidth = supplyPlan ? 1180 : 920;
    s.initialHeight = 520;
    s.minWidth = supplyPlan ? 720 : 520;
    s.minHeight = 360;
    s.fillPhone = true;
    return s;
}

// The retry of a failed load, while the window lives.
QCoro::Task<void> loadJournalAgain(QPointer<ProductJournalWindow> window)
{
    // The QPointer is a by-value parameter, so the coroutine holds its own copy, and a retry fired
    // after the window is gone does nothing.
    if (window) {
        co_await window->load();
    }
}

GenericTableColumn column(const char* field, const QString& titleKey, double width, double minWidth)
{
    return GenericTableColumn{QString::fromLatin1(field), kitTranslate(titleKey), width, minWidth};
}

} // namespace

// Static because the constructor calls it for the base class, before this object's own members
// exist.
QString ProductJournalWindow::titleFor(const ProductJournalArgs& args)
{
    const QString title = kitTranslate(TR_KEY("ws_product_journal_title"));
    const QString label = productDisplayLabel(args.productArticle, args.productModel, args.productName);
    return label.isEmpty() ? title : title + QStringLiteral(" — ") + label;
}

// The base class is initialised before _args, so titleFor and sizingFor still read `args` before
// it is moved from. From the body on, the values are in _args.
ProductJournalWindow::ProductJournalWindow(QWidget* context, ProductJournalArgs args)
    : ReportModalTemplate(context, titleFor(args), new QWidget, sizingFor(args.supplyPlanId.has_value()))
    , _args(std::move(args))
{
    setObjectName(QStringLiteral("ProductJournalWindow"));
    GenericTableParams p;
    p.tableId = isSupplyPlanJournal() ? QStringLiteral("ws_product_journal_supply_plan_dialog")
                                      : QStringLiteral("ws_product_journal_dialog"); // not a key
    p.columns = buildColumns();
    // Matches the initial _loading. The constructor does not fetch anything; the caller has to
    // start load().
    p.loading = true;
    p.showToolbar = false;
    p.showRefresh = false;
    p.emptyText = TR_KEY("ws_product_journal_empty");
    p.height = 480;
    p.rowHeight = 48;
    _table = new GenericTable(std::move(p));
    // The layout makes the body widget the table's parent, which also settles who deletes it.
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_table);
}

// Taken from the registry on first use and kept in _args, so later loads use the same object. Use
// cases passed in by the opener take precedence.
WsStocksUseCases& ProductJournalWindow::useCases()
{
    if (!_args.useCases) {
        _args.useCases = getIt().getShared<WsStocksUseCases>();
    }
    return *_args.useCases;
}

QList<GenericTableColumn> ProductJournalWindow::buildColumns()
{
    QPointer<ProductJournalWindow> self(this);
    QList<GenericTableColumn> columns;
    columns << column("created_at", TR_KEY("admin_journal_created_at"), 168, 130);
    GenericTableColumn status = column("status", TR_KEY("admin_journal_storno"), 124, 96);
    // The value is the status key that buildRows puts in the cell, and the label class answers for
    // each role from it.
    status.renderer = [](const GenericTableRendererContext& c, int role) -> QVariant {
        return JournalEntryStatusLabel::cellData(c.value.toString(), role);
    };
    columns << status;
    if (isSupplyPlanJournal()) {
        columns << column("product_name", TR_KEY("admin_journal_product_name"), 180, 120);
        columns << column("product_model", TR_KEY("admin_journal_product_model"), 140, 100);
        columns << column("product_article", TR_KEY("admin_journal_product_article"), 120, 90);
        columns << column("delivery_kind", TR_KEY("ws_product_journal_col_delivered"), 110, 96);
    }
    GenericTableColumn documents = column("documents", TR_KEY("ws_document_title"), 108, 96);
    documents.renderer = genericTableNoText;
    // The cell's value is the entry id, not a text to show. The table keeps this function, hence
    // the QPointer instead of `this`.
    documents.cellWidget = [self](const GenericTableRendererContext& c, QWidget* parent) -> QWidget* {
        return self ? self->documentsCell(c.value.toString(), parent) : nullptr;
    };
    columns << documents;
    columns << column("quantity", TR_KEY("admin_journal_quantity"), 96, 72);
    columns << column("is_active", TR_KEY("admin_journal_is_active"), 88, 72);
    columns << column("note", TR_KEY("admin_journal_note"), 200, 120);
    return columns;
}

QList<GenericTableRow> ProductJournalWindow::buildRows() const
{
    // Counts need a stock to walk back on; without one the map stays empty and inventories show
    // their signed quantity.
    const QHash<QString, QString> counted =
        _args.stockId ? buildInventoryCountedQuantities(_args.stockBalance, _entries, *_args.stockId)
                      : QHash<QString, QString>();
    QList<GenericTableRow> rows;
    rows.reserve(_entries.size());
    for (const StockJournal& e : _entries) {
        const auto c = counted.constFind(e.id);
        // No count must be passed as none. With quantity "2" on the dt side of the viewed stock, a
        // count of "7" shows "7", and none shows "+2".
        const std::optional<QString> countedText =
            c == counted.constEnd() ? std::nullopt : std::optional<QString>(c.value());
        // The keys here must equal the field names in buildColumns, which is how a value finds its
        // column.
        GenericTableRow::Cells cells{
            {QStringLiteral("created_at"), formatJournalDateTime(e.createdAt)},
            {QStringLiteral("status"), journalEntryStatusKey(e.isCancelled, e.isInventory, e.stornoId)},
            {QStringLiteral("documents"), e.id},
            {QStringLiteral("quantity"), journalQuantityDisplay(e, countedText, _args.stockId)},
            // The entry's own flag: an inventory that lowers the stock is
            // still in force (its direction is in the quantity).
            {QStringLiteral("is_active"), e.isActive ? QStringLiteral("+") : QStringLiteral("-")},
            {QStringLiteral("note"), e.note.value_or(QString())},
        };
        if (isSupplyPlanJournal()) {
            cells.insert(QStringLiteral("product_name"), e.productName.value_or(QString()));
            cells.insert(QStringLiteral("product_model"), e.productModel.value_or(QString()));
            cells.insert(QStringLiteral("product_article"), e.productArticle.value_or(QString()));
            // An entry of the product the window was opened for is marked as the plan's own; an
            // entry of any other product counts as a substitute.
            cells.insert(QStringLiteral("delivery_kind"),
                         kitTranslate(e.productId == _args.productId ? TR_KEY("ws_product_journal_kind_plan")
                                                                     : TR_KEY("ws_product_journal_kind_substitute")));
        }
        rows << GenericTableRow(cells, false, e.id);
    }
    return rows;
}

void ProductJournalWindow::refreshTable()
{
    // Starts from the current parameters, so columns, sizes and texts carry over and just the
    // rows, the states and the retry change.
    GenericTableParams p = _table->params();
    p.rows = buildRows();
    p.loading = _loading;
    p.loadFailed = _failed;
    QPointer<ProductJournalWindow> self(this);
    p.onRefresh = [self] { return loadJournalAgain(self); };
    _table->setParams(std::move(p));
}

QCoro::Task<void> ProductJournalWindow::load()
{
    QPointer<ProductJournalWindow> self(this);
    // The workspace's journal: said nothing of once it was left.
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    // Set and drawn before the request, so the table shows that it is loading during the wait.
    _loading = true;
    refreshTable();
    try {
        // The plan mode asks by the plan alone; the stock still orients signs.
        std::optional<QString> productId;
        std::optional<QString> stockId;
        std::optional<QString> planId;
        if (isSupplyPlanJournal()) {
            planId = _args.supplyPlanId;
        } else {
            productId = _args.productId;
            stockId = _args.stockId;
        }
        QCoro::Task<PaginatedJournal> request = useCases().listJournal(productId, stockId, planId);
        const PaginatedJournal reply = co_await std::move(request);
        // The reply may arrive after the window was destroyed; returning here keeps the code below
        // from writing to a dead object.
        if (!self) {
            co_return;
        }
        // Replaced on success alone, so a failed reload leaves the earlier rows in place.
        _entries = reply.items;
        _failed = false;
    } catch (...) {
        if (!self) {
            co_return;
        }
        _failed = true;
        // Uses the scope taken before the wait, which ties the error to the workspace the load was
        // started in.
        const AppMessageScopeGuard within(seen);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.journal_list.failed"));
    }
    // Reached after success and failure alike, so the table does not stay in its loading state.
    _loading = false;
    refreshTable();
}

QWidget* ProductJournalWindow::documentsCell(const QString& entryId, QWidget* parent)
{
    const StockJournal* entry = nullptr;
    for (const StockJournal& e : _entries) {
        if (e.id == entryId) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        return nullptr;
    }
    QPointer<ProductJournalWindow> self(this);
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 0, 0);
    // Captures the id rather than `entry`, which points into _entries and would dangle once the
    // next load replaces the list.
    row->addWidget(new JournalDocumentsCell(int(entry->documents.size()), [self, entryId] {
        if (self) {
            detachTask(self->openDocuments(entryId));
        }
    }));
    row->addStretch();
    return holder;
}

// `entryId` is taken by value because the button that passed it may be gone before this coroutine
// ends.
QCoro::Task<void> ProductJournalWindow::openDocuments(QString entryId)
{
    std::optional<StockJournal> entry;
    for (const StockJournal& e : _entries) {
        if (e.id == entryId) {
            entry = e;
        }
    }
    if (!entry) {
        co_return;
    }
    QPointer<ProductJournalWindow> self(this);
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_journal");
    args.entityId = entry->id;
    // The entry's own labels win, since in a plan journal it may belong to a substitute; the
    // window's arguments fill the gaps.
    args.productModel = entry->productModel ? entry->productModel : _args.productModel;
    args.productArticle = entry->productArticle ? entry->productArticle : _args.productArticle;
    args.productName = entry->productName ? entry->productName : _args.productName;
    co_await showDocumentsDialog(this, std::move(args));
    // Loads again because the number on the documents button comes from the entry and may have
    // changed. A window closed in the meantime is left alone.
    if (self && self->isVisible()) {
        co_await self->load();
    }
}

#include "moc_product_journal_window.cpp"
