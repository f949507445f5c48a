/*
 * Shows the positions of the chosen stocks in a filterable table, with buttons to add, import,
 * edit and delete them. The controller holds the plans and the selection; the panel itself keeps
 * the filter text and its widgets. Table events go to the controller or the filter, and rebuild
 * reads the state back and hands the table fresh parameters. The button flows are coroutines that
 * open one dialog after another, so after a wait they check that what they still need exists
 * before using it.
 */
#include "screens/supply_plans/supply_plan_positions_panel.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_create_flow_over.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/unsent_documents.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "screens/supply_plans/supply_plan_colors.h"
#include "screens/supply_plans/supply_plan_position_filter.h"
#include "screens/supply_plans/supply_plan_stock_pickers.h"
#include "screens/supply_plans/supply_plan_toolbar_button.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using SupplyPlanColors::kBlue;
using SupplyPlanColors::kGreen;
using SupplyPlanColors::kRed;

GenericTableColumn column(const char* field, const QString& title, double width, double minWidth)
{
    GenericTableColumn c;
    c.field = QString::fromLatin1(field);
    c.title = title;
    c.width = width;
    c.minWidth = minWidth;
    return c;
}

QList<GenericTableColumn> columns()
{
    // The tick column has no title, and rowOf fills no cell for it: the tick travels as the row's
    // checked flag.
    GenericTableColumn check = column("check", QString(), 80, 80);
    check.enableRowChecked = true;
    return {check,
            column("product", kitTranslate(TR_KEY("ws_supply_plan_col_product")), 200, 120),
            column("model", kitTranslate(TR_KEY("ws_stock_col_model")), 150, 100),
            column("article", kitTranslate(TR_KEY("admin_product_article")), 130, 80),
            column("manufacturer", kitTranslate(TR_KEY("admin_product_manufacturer")), 180, 100),
            column("unit", kitTranslate(TR_KEY("ws_stock_col_unit")), 100, 60),
            column("quantity", kitTranslate(TR_KEY("ws_supply_plan_col_planned_qty")), 130, 80),
            column("provider", kitTranslate(TR_KEY("ws_supply_plan_col_provider")), 200, 120),
            column("note", kitTranslate(TR_KEY("ws_supply_plan_col_note")), 200, 100)};
}

// The cell keys must equal the field names in columns(), or a column finds no value. The plan's id
// becomes the row key, by which the check and cell events find the plan again.
GenericTableRow rowOf(const SupplyPlan& p, bool checked)
{
    GenericTableRow::Cells cells;
    cells.insert(QStringLiteral("product"), p.productName);
    cells.insert(QStringLiteral("model"), p.productModel);
    cells.insert(QStringLiteral("article"), p.productArticle);
    cells.insert(QStringLiteral("manufacturer"), p.manufacturerName);
    cells.insert(QStringLiteral("unit"), p.unitName);
    // Formatted for display only; the text filter looks at the plan's own quantity text.
    cells.insert(QStringLiteral("quantity"), formatDecimal(p.plannedQty));
    cells.insert(QStringLiteral("provider"), p.providerName);
    cells.insert(QStringLiteral("note"), p.note.value_or(QString()));
    return GenericTableRow(cells, checked, p.id);
}

} // namespace

// Creates the buttons, labels and table once; what depends on the controller or the language is
// filled in by rebuild, which can then run again without making new widgets.
SupplyPlanPositionsPanel::SupplyPlanPositionsPanel(WsSupplyPlanListController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller)
{
    setObjectName(QStringLiteral("SupplyPlanPositionsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* buttonRow = new QWidget;
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 4);
    buttons->setSpacing(8);
    // The handlers start coroutines through this guarded pointer, so they do nothing once the
    // panel has gone.
    QPointer<SupplyPlanPositionsPanel> self(this);
    _add = new SupplyPlanToolbarButton(StockGlyph::add, kGreen, TR_KEY("ws_supply_plan_add_product"));
    _add->setObjectName(QStringLiteral("addPosition"));
    _csv = new SupplyPlanToolbarButton(StockGlyph::csvAdd, kGreen, TR_KEY("ws_supply_plan_add_product_csv"));
    _csv->setObjectName(QStringLiteral("importCsv"));
    _edit = new SupplyPlanToolbarButton(StockGlyph::edit, kBlue, TR_KEY("ws_supply_plan_edit_product"));
    _edit->setObjectName(QStringLiteral("editPosition"));
    _delete = new SupplyPlanToolbarButton(StockGlyph::remove, kRed, TR_KEY("ws_supply_plan_delete_product"));
    _delete->setObjectName(QStringLiteral("deletePositions"));
    connect(_add, &QToolButton::clicked, this, [self] {
        if (self) {
            detachTask(self->showAddSupplyPlanDialog());
        }
    });
    connect(_csv, &QToolButton::clicked, this, [self] {
        if (self) {
            detachTask(self->importSupplyPlansCsv());
        }
    });
    connect(_edit, &QToolButton::clicked, this, [self] {
        if (self) {
            detachTask(self->showEditSupplyPlanDialog());
        }
    });
    connect(_delete, &QToolButton::clicked, this, [self] {
        if (self) {
            detachTask(self->showDeletePlansDialog());
        }
    });
    for (QWidget* b : {static_cast<QWidget*>(_add), static_cast<QWidget*>(_csv), static_cast<QWidget*>(_edit),
                       static_cast<QWidget*>(_delete)}) {
        buttons->addWidget(b);
    }
    buttons->addSpacing(12);
    _incomplete = MyText::data(QString(), MyTextType::bodySmall);
    _incomplete->setObjectName(QStringLiteral("plansIncomplete"));
    _incomplete->setColor(QColor(0xEF, 0x6C, 0x00));
    // Hidden until rebuild finds that the controller holds an incomplete list.
    _incomplete->setVisible(false);
    buttons->addWidget(_incomplete, 1);
    buttons->addStretch();

    _count = MyText::data(QString(), MyTextType::bodySmall);
    _count->setObjectName(QStringLiteral("plansCount"));
    _count->setFontWeight(700);

    GenericTableParams params;
    params.tableId = kTableId;
    params.columns = columns();
    params.rowHeight = 48;
    params.searchHint = TR_KEY("filter");
    params.toolbarTrailing = _count;
    params.headerView = buttonRow;
    _table = new GenericTable(params);
    column->addWidget(_table, 1);
    // Must come after all the widgets are made, since it writes to the buttons, both labels and
    // the table.
    rebuild();
    // The headers and the notes follow a change of language.
    new ThemeRebuildMixin(this, [this] { rebuild(); });
}

// Adding needs one clear target: a selected stock, with no stocks checked and no positions ticked.
// With one position ticked, for example, adding is off while editing and deleting are on, given
// that the controller is idle and writing is allowed. The CSV import follows the same rule.
bool SupplyPlanPositionsPanel::canAdd() const
{
    return _controller && _controller->selectedStock() && _controller->checkedStockIds().isEmpty() &&
           _controller->selectedPlanIds().isEmpty() && !_controller->busy() && _controller->mayWrite();
}

// Editing works on exactly one position: with two ticked this is false, while canDelete stays
// true. The edit flow relies on this when it takes the first selected id.
bool SupplyPlanPositionsPanel::canEdit() const
{
    return _controller && _controller->selectedPlanIds().size() == 1 && !_controller->busy() &&
           _controller->mayWrite();
}

bool SupplyPlanPositionsPanel::canDelete() const
{
    return _controller && !_controller->selectedPlanIds().isEmpty() && !_controller->busy() &&
           _controller->mayWrite();
}

// The ticked positions come first and stay visible even when the filter does not match them, so a
// selection cannot hide behind the filter text.
QList<SupplyPlan> SupplyPlanPositionsPanel::shownRows() const
{
    if (!_controller) {
        return {};
    }
    return SupplyPlanPositionFilter::rows(_controller->plans(), _controller->selectedPlanIds(),
                                          SupplyPlanPositionFilter::tokens(_filterText));
}

// The total comes from the controller, not from the length of its list, so it can be larger than
// the number of positions held when the list is incomplete.
QString SupplyPlanPositionsPanel::countText() const
{
    if (!_controller) {
        return {};
    }
    return SupplyPlanPositionFilter::countLabel(_controller->plans(), _controller->plansTotal(),
                                                SupplyPlanPositionFilter::tokens(_filterText));
}

// The table reports its search text here. An unchanged text ends at once, so no rebuild is made
// for nothing.
void SupplyPlanPositionsPanel::setFilterText(const QString& text)
{
    if (_filterText == text) {
        return;
    }
    _filterText = text;
    rebuild();
}

// Brings buttons, labels and table in line with the controller. The panel shows the state of the
// last call, so this has to run after each change of the controller's state that should be seen.
// Without a controller everything stays as it was made, and the table has no callbacks.
void SupplyPlanPositionsPanel::rebuild()
{
    if (!_controller) {
        return;
    }
    _add->setEnabled(canAdd());
    _csv->setEnabled(canAdd());
    _edit->setEnabled(canEdit());
    _delete->setEnabled(canDelete());
    _count->setText(countText());
    // The note is translated again on each pass, so it follows a change of language while it is
    // visible.
    if (_controller->plansIncomplete()) {
        _incomplete->setText(kitTranslate(TR_KEY("ws_supply_plan_truncated")));
    }
    _incomplete->setVisible(_controller->plansIncomplete());

    QPointer<SupplyPlanPositionsPanel> self(this);
    // Starts from the table's present parameters, so that what the constructor set and this method
    // leaves alone, such as the table id, the row height and the button row, is kept.
    GenericTableParams params = _table->params();
    // The titles hold translated text, so the columns are made anew each time.
    params.columns = columns();
    params.loading = _controller->plansLoading();
    params.loadFailed = _controller->plansFailed();
    params.busy = _controller->busy();
    // An empty table means one of two things: the chosen stocks have no positions, or no stock is
    // selected or checked yet and the user is told to choose one.
    params.emptyText = (_controller->selectedStock() || !_controller->checkedStockIds().isEmpty())
                           ? TR_KEY("ws_supply_plan_no_products")
                           : TR_KEY("ws_supply_plan_select_hint");
    QList<GenericTableRow> rows;
    for (const SupplyPlan& p : shownRows()) {
        rows << rowOf(p, _controller->selectedPlanIds().contains(p.id));
    }
    params.rows = rows;
    params.selectionResetKey = _controller->plansRevision();
    params.toolbarTrailing = _count;
    // The table keeps these callbacks, so they hold a guarded pointer and not a bare `this`.
    params.onSearchChanged = [self](const QString& text) {
        if (self) {
            self->setFilterText(text);
        }
    };
    params.onRefresh = [self]() {
        // The guarded pointer is passed as a parameter, so it lives in the coroutine itself and
        // does not depend on the callback object, which a later rebuild replaces.
        return [](QPointer<SupplyPlanPositionsPanel> self) -> QCoro::Task<void> {
            if (self && self->_controller) {
                co_await self->_controller->refreshPlans();
            }
        }(self);
    };
    params.onRowChecked = [self](const GenericTableRowCheckedEvent& e) {
        if (self) {
            self->onRowChecked(e);
        }
    };
    params.onActiveCellChanged = [self](const GenericTableActiveCellEvent& e) {
        if (self) {
            self->onActiveCellChanged(e);
        }
    };
    params.onLoaded = [self](const GenericTableLoadedEvent& e) {
        if (self) {
            self->_gridState = e.stateManager;
        }
    };
    _table->setParams(params);
}

// Passes a tick on to the controller, which owns the selection. The event stands either for the
// box that ticks all rows or for a single row, and the two are handled apart.
void SupplyPlanPositionsPanel::onRowChecked(const GenericTableRowCheckedEvent& event)
{
    if (!_controller) {
        return;
    }
    if (event.allRows) {
        if (event.checked) {
            QStringList ids;
            // Ticking all selects the positions that match the filter, not the whole list: with a
            // filter that 3 of 50 positions match, 3 ids are passed on.
            for (const SupplyPlan& p : SupplyPlanPositionFilter::filtered(
                     _controller->plans(), SupplyPlanPositionFilter::tokens(_filterText))) {
                ids << p.id;
            }
            _controller->selectPlans(ids);
        } else {
            // Unticking all is not limited to the filter: it clears the selection as a whole,
            // positions that do not match included.
            _controller->clearPlanSelection();
        }
        return;
    }
    // Without a row or a valid key there is no id to select by.
    if (!event.row || !event.row->key().isValid()) {
        return;
    }
    // The key is the plan id that rowOf gave the row.
    _controller->setPlanSelected(event.row->key().toString(), event.checked);
}

// Asks for the substitutions of the position whose cell became active. The tick column is left
// out, so that ticking a row does not open them.
void SupplyPlanPositionsPanel::onActiveCellChanged(const GenericTableActiveCellEvent& event)
{
    if (!_controller || event.field.isEmpty() || event.field == QLatin1String("check") || event.rowIndex < 0) {
        return;
    }
    const QString id = event.row.key().toString();
    // The plan is looked up again by id, and if the controller no longer has it nothing is
    // emitted.
    if (const std::optional<SupplyPlan> plan = _controller->findPlan(id)) {
        Q_EMIT substitutionsRequested(*plan);
    }
}

QCoro::Task<std::optional<Stock>> SupplyPlanPositionsPanel::pickProvider(Stock target)
{
    if (!_controller) {
        co_return std::nullopt;
    }
    co_return co_await SupplyPlanStockPickers::pickProvider(this, _controller, target);
}

// Not a coroutine itself: it hands on the task of the shared flow. The context is the widget the
// flow works over, which in the add flow is the search dialog.
QCoro::Task<std::optional<Product>> SupplyPlanPositionsPanel::createProductAndReturn(QWidget* context)
{
    return createProductOver(QPointer<WsSupplyPlanListController>(_controller), context);
}

// Leads through three dialogs: provider, product, then quantity with note and documents. Leaving
// either of the first two without a choice ends the flow with nothing created. The positions are
// reloaded at the end if at least one save succeeded.
QCoro::Task<void> SupplyPlanPositionsPanel::showAddSupplyPlanDialog()
{
    // The button shows the state of the last rebuild, so the condition is checked again here. It
    // also guarantees the selected stock that is read below.
    if (!_controller || !canAdd()) {
        co_return;
    }
    QPointer<SupplyPlanPositionsPanel> self(this);
    // The documents are uploaded, the file sent and the documents of a file
    // not sent deleted in the workspace and the session of this start.
    const FlowBinding binding = FlowBinding::current();
    // A copy, so the position goes to the stock selected at the start even if the selection
    // changes while the dialogs are open.
    const Stock target = *_controller->selectedStock();
    const std::optional<Stock> provider = co_await pickProvider(target);
    if (!self || !provider || !_controller) {
        co_return;
    }
    std::optional<Product> chosen;
    ProductSearchDialogArgs search;
    search.title = kitTranslate(TR_KEY("ws_stock_select_product"));
    QPointer<WsSupplyPlanListController> c(_controller);
    // Products are fetched through the controller. If it has gone, the answer is a page without
    // products, so the dialog still gets a result.
    search.fetchPage = [c](int page, int limit, std::optional<QString> text) {
        return [](QPointer<WsSupplyPlanListController> c, int page, int limit,
                  std::optional<QString> text) -> QCoro::Task<PaginatedProducts> {
            if (!c) {
                co_return PaginatedProducts{{}, 1, 20, 0, 0};
            }
            co_return co_await c->listProducts(page, limit, text);
        }(c, page, limit, std::move(text));
    };
    // `chosen` is a local of this coroutine and outlives the wait for the dialog, so a reference
    // to it will do here. It must be set before the dialog closes, because the flow then goes on
    // and reads it.
    search.onSelected = [&chosen](PagedPickerDialog* dialog, Product p) {
        chosen = std::move(p);
        dialog->accept();
    };
    search.onCreateProduct = [self](QWidget* dialog) {
        return [](QPointer<SupplyPlanPositionsPanel> self, QWidget* dialog) -> QCoro::Task<std::optional<Product>> {
            if (!self) {
                co_return std::nullopt;
            }
            co_return co_await self->createProductAndReturn(dialog);
        }(self, dialog);
    };
    co_await showProductSearchDialog(this, search);
    // `chosen` is still empty when the dialog was closed without a pick.
    if (!self || !chosen || !c) {
        co_return;
    }
    // The same two functions also serve the next dialog.
    const ProductPageFunction fetch = search.fetchPage;
    const CreateProductFunction create = search.onCreateProduct;
    const QString providerId = provider->id;
    const QString targetId = target.id;
    // Set only by a save that went through, so the positions are reloaded
    // once the dialog has closed.
    auto saved = std::make_shared<bool>(false);
    const AddProductFunction onAdd = [c, providerId, targetId, saved](QString productId, QString quantity,
                                                                      std::optional<QString> note,
                                                                      std::optional<QStringList> documentIds) {
        // All values go in as parameters, because the coroutine waits for the service and must not
        // depend on the captures of the outer lambda.
        return [](QPointer<WsSupplyPlanListController> c, QString providerId, QString targetId,
                  std::shared_ptr<bool> saved, QString productId, QString quantity, std::optional<QString> note,
                  std::optional<QStringList> documentIds) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            const bool ok = co_await c->createSupplyPlan(documentIds, note, quantity, productId, providerId, targetId);
            *saved = *saved || ok;
            // The dialog gets the result of this attempt alone, while `saved` remembers success
            // over all of them: a success followed by a failure still leads to the reload.
            co_return ok;
        }(c, providerId, targetId, saved, std::move(productId), std::move(quantity), std::move(note),
          std::move(documentIds));
    };
    const QList<QPair<QString, QString>> info{{kitTranslate(TR_KEY("ws_supply_plan_col_provider")), provider->name}};
    const QString title = kitTranslate(TR_KEY("ws_supply_plan_add_product"));
    co_await showAddProductToStockDialog(this, *chosen, create, onAdd, fetch, target.name, title, info);
    if (*saved && self && c) {
        co_await c->refreshPlans();
    }
}

// Edits the quantity and the note of the one selected position; product, provider and target are
// sent back as they were.
QCoro::Task<void> SupplyPlanPositionsPanel::showEditSupplyPlanDialog()
{
    if (!_controller || !canEdit()) {
        co_return;
    }
    // canEdit holds only with exactly one id selected, so there is a first one to read.
    const QString id = *_controller->selectedPlanIds().cbegin();
    // The selection holds ids only. An id that the controller cannot resolve to a plan ends the
    // flow quietly.
    const std::optional<SupplyPlan> plan = _controller->findPlan(id);
    if (!plan) {
        co_return;
    }
    QPointer<WsSupplyPlanListController> c(_controller);
    // The save works on this copy, so a reload of the list while the dialog is open does not
    // change which position is updated.
    const SupplyPlan p = *plan;
    std::function<QCoro::Task<bool>(QString, std::optional<QString>)> save =
        [c, p](QString quantity, std::optional<QString> note) {
            return [](QPointer<WsSupplyPlanListController> c, SupplyPlan p, QString quantity,
                      std::optional<QString> note) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->updateSupplyPlan(p.id, note, quantity, p.productId, p.providerId, p.targetId);
        }(c, p, std::move(quantity), std::move(note));
        };
    co_await SupplyPlanStockPickers::editPosition(this, p, save);
}

// Deletes the ticked positions in one batch after a confirmation. The ids are fixed before the
// question is asked, so exactly the number named in it is passed on, whatever is ticked or
// unticked meanwhile.
QCoro::Task<void> SupplyPlanPositionsPanel::showDeletePlansDialog()
{
    if (!_controller || !canDelete()) {
        co_return;
    }
    QPointer<SupplyPlanPositionsPanel> self(this);
    QStringList ids;
    // Walking the plans instead of the id set gives the ids in list order and drops those that are
    // no longer in the list.
    for (const SupplyPlan& p : _controller->plans()) {
        if (_controller->selectedPlanIds().contains(p.id)) {
            ids << p.id;
        }
    }
    if (ids.isEmpty()) {
        co_return;
    }
    // The count stands at the end of the title, as in "(3)?" for three positions.
    const QString title = kitTranslate(TR_KEY("ws_supply_plan_delete_product")) + QStringLiteral(" (") +
                          QString::number(ids.size()) + QStringLiteral(")?");
    const QString message = kitTranslate(TR_KEY("ws_supply_plan_delete_warning"));
    const bool yes = co_await showDeleteConfirmDialog(this, title, message);
    if (yes && self && _controller) {
        co_await _controller->deleteSupplyPlanBatch(ids);
    }
}

// Collects the provider, the documents and the file, in this order, and leaves the import itself
// to the controller. Up to the documents dialog a return needs no tidying up; after it there may
// be documents that belong to no import yet.
QCoro::Task<void> SupplyPlanPositionsPanel::importSupplyPlansCsv()
{
    if (!_controller || !canAdd()) {
        co_return;
    }
    QPointer<SupplyPlanPositionsPanel> self(this);
    // The documents are uploaded, the file sent and the documents of a file
    // not sent deleted in the workspace and the session of this start.
    const FlowBinding binding = FlowBinding::current();
    // Copied before the first wait, so the import goes to the stock selected at the start.
    const Stock target = *_controller->selectedStock();
    const std::optional<Stock> provider = co_await pickProvider(target);
    if (!self || !provider) {
        co_return;
    }
    const QString documentsTitle = kitTranslate(TR_KEY("ws_supply_plan_add_product_csv"));
    const std::optional<QStringList> documents = co_await showBulkOperationDocumentsDialog(this, documentsTitle);
    // No value ends the flow, whereas an empty list is an answer too and goes on without
    // documents.
    if (!self || !documents) {
        co_return;
    }
    const QString extension = QStringLiteral("csv");
    const std::optional<QByteArray> bytes = co_await CatalogueFiles::pickFileBytes(this, extension);
    if (!self || !_controller) {
        // The screen left while the file was being picked.
        co_await UnsentDocuments::discard(getIt().getShared<DocumentsUseCases>(), *documents, binding);
        co_return;
    }
    // `bytes` is passed on even when no file was picked, so the controller receives the documents
    // in that case as well, together with the binding of the start.
    co_await _controller->importCsv(bytes, *documents, provider->id, target.id, binding);
}

#include "moc_supply_plan_positions_panel.cpp"
