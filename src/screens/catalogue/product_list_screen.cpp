/*
 * Drives the page that lists a workspace's products: a table, a toolbar of bulk actions, an add
 * button, and the dialogs and file operations opened from them. The screen holds little state of
 * its own. Clicks and form callbacks become coroutines that call the product list controller, and
 * the controller's notifications come back through rebuildToolbar, which derives the buttons and
 * the selection count from it. Coroutines started from clicks are detached, so code that may run
 * after the page is gone reaches the screen or the controller through a QPointer and tests it
 * first. Whether a workspace is connected decides the delete warnings, the source of units and
 * access to the journal.
 */
#include "screens/catalogue/product_list_screen.h"

#include "app/controller_registry.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "core/csv/csv_header_controller.h"
#include "core/csv/csv_io.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/catalogue/admin_products_table_box.h"
#include "screens/shared/catalogue/catalogue_cells.h"
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/catalogue/product_create_flow.h"
#include "screens/catalogue/product_csv.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/shared/journal/product_journal_dialog.h"
#include "core/utils/detach_task.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/confirm_list_delete.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {

} // namespace

// An empty workspace id in the session service means that none is connected. Callers ask again at
// the moment of use, so the answer follows a workspace that is connected or left while the page is
// open.
bool ProductListScreen::workspaceConnected()
{
    return !WorkspaceSessionService::instance().workspaceId().isEmpty();
}

ProductListScreen::ProductListScreen(ProductListController* controller, QWidget* parent) : ListScreen(parent)
{
    // A null controller gives a new one. From here on the screen works with what the registry
    // returns, and the destructor compares against that same pointer.
    _controller = ControllerRegistry::instance().put(controller != nullptr ? controller : new ProductListController);
    // The table, the add button and the controller keep callbacks made below, and these can be
    // called when the screen is already gone. They hold this guarded pointer, which turns null on
    // destruction, while the button connections can use `this` because Qt drops them together with
    // the screen.
    QPointer<ProductListScreen> self(this);

    _refresh = kitGlyphToolButton(KitGlyphs::refresh, TR_KEY("refresh"));
    _refresh->setObjectName(QStringLiteral("productListRefresh"));
    // _table is created further down. The lambda reads the member on the click, not now, so the
    // order of construction does no harm.
    connect(_refresh, &QToolButton::clicked, this, [this] { _table->restartPaging(); });

    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    _selectedText = new MyText(QString(), MyTextType::bodySmall);
    // The text set here is a finished sentence with a number in it, so the label must not look it
    // up as a translation key.
    _selectedText->setTranslates(false);
    _selectedText->setFontWeight(600);
    row->addWidget(_selectedText);
    row->addSpacing(12);
    _activate = kitGlyphToolButton(KitGlyphs::play, TR_KEY("admin_bulk_activate"), CatalogueCells::kGreen);
    _deactivate = kitGlyphToolButton(KitGlyphs::pause, TR_KEY("admin_bulk_deactivate"), CatalogueCells::kOrange);
    _saveSelected =
        kitGlyphToolButton(KitGlyphs::save, TR_KEY("admin_product_save_selected_to_file"), CatalogueCells::kAmber);
    _bulkDelete = kitGlyphToolButton(KitGlyphs::trash, TR_KEY("admin_bulk_delete"), CatalogueCells::kRed);
    // The same condition that enables the bulk buttons in rebuildToolbar, asked again on the click
    // in case the state changed since the last rebuild. With three products to act on and one row
    // busy it gives false, and the click does nothing.
    auto ready = [this] { return _controller->bulkCount() > 0 && !_controller->hasBusyProducts(); };
    connect(_activate, &QToolButton::clicked, this, [this, ready] {
        if (ready()) {
            detachTask(_controller->activateSelectedProducts());
        }
    });
    connect(_deactivate, &QToolButton::clicked, this, [this, ready] {
        if (ready()) {
            detachTask(_controller->deactivateSelectedProducts());
        }
    });
    connect(_saveSelected, &QToolButton::clicked, this, [this, ready] {
        if (ready()) {
            detachTask(saveSelectedProductsToFile());
        }
    });
    connect(_bulkDelete, &QToolButton::clicked, this, [this, ready] {
        if (ready()) {
            detachTask(showDeleteSelectedProductsDialog());
        }
    });
    for (QToolButton* b : {_activate, _deactivate, _saveSelected, _bulkDelete}) {
        row->addWidget(b);
    }
    row->addStretch();

    // Makes a table callback out of a member coroutine. The method takes its Product by value, so
    // the coroutine owns a copy and does not depend on the row that was clicked. QPointer has no
    // ->* operator, hence self.data().
    auto forward = [self](QCoro::Task<void> (ProductListScreen::*method)(Product)) {
        return [self, method](const Product& p) {
            if (self) {
                detachTask((self.data()->*method)(p));
            }
        };
    };
    AdminProductsTableBox::Actions actions;
    actions.onEdit = forward(&ProductListScreen::showEditProductDialog);
    actions.onDelete = forward(&ProductListScreen::showDeleteProductDialog);
    actions.onToggleActive = forward(&ProductListScreen::toggleProductActive);
    actions.onAnalogs = forward(&ProductListScreen::showAnalogs);
    // Written out because saveProductToFile returns a Task<bool> and takes a reference, which does
    // not fit the member type that forward accepts.
    actions.onSaveToFile = [self](const Product& p) {
        if (self) {
            detachTask(self->saveProductToFile(p));
        }
    };
    // The function itself is handed over, not its present result, so the table can ask again
    // later.
    actions.workspaceConnected = &ProductListScreen::workspaceConnected;
    // The connection is tested on the click too, as the workspace may have been left since the row
    // was drawn. showProductJournal makes no such test itself.
    actions.onOpenJournal = [self](const Product& p) {
        if (self && workspaceConnected()) {
            detachTask(self->showProductJournal(p));
        }
    };
    _table = new AdminProductsTableBox(_controller, actions);

    // The create right is read once, while the page is built. Without it there is no add button,
    // which is why rebuildToolbar tests _fab for null. The bulk right, in contrast, is read again
    // on each rebuild.
    if (_controller->rights().allows(ListRights::Action::create)) {
        _fab = new CatalogueFab(QStringLiteral("admin_create_product_fab"), // not a key
                                {TR_KEY("admin_product_add_from_file"), QStringLiteral("admin_product_fab_file"),
                                 [self] {
                                     if (self) {
                                         detachTask(self->importFromFile());
                                     }
                                 }},
                                {TR_KEY("admin_product_add_manual"), QStringLiteral("admin_product_fab_manual"), [self] {
                                     if (self) {
                                         detachTask(self->showCreateProductDialog());
                                     }
                                 }});
    }

    // Ties the toolbar to the controller's "product_list_toolbar" notifications. An operation that
    // changes the selection or the busy marks must notify this id, or the buttons and the count go
    // stale.
    _controller->addView(toolbar, [self] {
        if (self) {
            self->rebuildToolbar();
        }
    }, QStringLiteral("product_list_toolbar"));
    setUpPage(TR_KEY("admin_products"), _refresh, toolbar, _table, _fab);
    // The selection count follows a change of language.
    new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });
    // The first state is set by hand, as nothing has been notified yet. Without this the bulk
    // buttons would start enabled with nothing selected.
    rebuildToolbar();
}

// The registry finds controllers by type, so another screen of this kind may have registered its
// own meanwhile. The comparison keeps a screen that is destroyed late from removing that newer
// controller.
ProductListScreen::~ProductListScreen()
{
    if (ControllerRegistry::instance().find<ProductListController>() == _controller) {
        ControllerRegistry::instance().remove<ProductListController>();
    }
}

// Derives the whole toolbar from the controller and keeps nothing between calls, so it can run at
// any time and any number of times.
void ProductListScreen::rebuildToolbar()
{
    const bool busy = _controller->hasBusyProducts();
    // The bulk actions take the selected products the search shows: what
    // the count says.
    const bool any = _controller->bulkCount() > 0;
    // One busy row is enough to block a refresh, as is a load already under way.
    _refresh->setEnabled(!_controller->isLoading() && !busy);
    for (QToolButton* b : {_activate, _deactivate, _saveSelected, _bulkDelete}) {
        b->setEnabled(any && !busy);
    }
    // Saving the selection is reading; the other bulk actions need the rights.
    const bool mayBulk = _controller->rights().allows(ListRights::Action::bulk);
    // Rights decide visibility, while selection and busy rows decide whether a button is enabled.
    // _saveSelected is left out, so a member without the bulk right still sees it.
    for (QToolButton* b : {_activate, _deactivate, _bulkDelete}) {
        b->setVisible(mayBulk);
    }
    _selectedText->setText(listSelectionCountText(*_controller));
    // Creates and imports queue up one after another, so the menu stays
    // usable; it shows that one runs.
    if (_fab != nullptr) {
        _fab->setSubmitting(false);
    }
}

// Returns a key that the caller still has to translate, unlike bulkDeleteWarning, which returns
// the finished text.
QString ProductListScreen::deleteWarningKey() const
{
    return workspaceConnected() ? TR_KEY("ws_delete_product_warning") : TR_KEY("admin_delete_product_warning");
}

// The warning of the bulk delete names the number of products it removes.
QString ProductListScreen::bulkDeleteWarning(int count) const
{
    return workspaceConnected() ? listCountedText(TR_KEY("ws_delete_products_warning"), count)
                                : listBulkMessage(count, TR_KEY("admin_delete_product_warning"));
}

// The callbacks can outlive the page, so each holds a guarded pointer and answers with nothing
// found, or false, once the controller is gone. The inner lambda captures nothing and takes the
// pointer and the arguments as parameters: parameters are kept in the coroutine's frame, whereas
// captures live in the lambda object, which may be destroyed before the coroutine resumes.
ManufacturerCallbacks ProductListScreen::manufacturerCallbacks()
{
    QPointer<ProductListController> c(_controller);
    ManufacturerCallbacks m;
    m.fetchOrgData = [c](QString inn) {
        return [](QPointer<ProductListController> c, QString inn) -> QCoro::Task<std::optional<Org>> {
            if (!c) {
                co_return std::nullopt;
            }
            co_return co_await c->fetchOrgData(inn);
        }(c, std::move(inn));
    };
    m.updateOrg = [c](Org org) {
        return [](QPointer<ProductListController> c, Org org) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->updateOrg(org);
        }(c, std::move(org));
    };
    m.searchOrgs = [c](QString query) {
        return [](QPointer<ProductListController> c, QString query) -> QCoro::Task<QList<Org>> {
            if (!c) {
                co_return QList<Org>{};
            }
            co_return co_await c->searchOrgsForManufacturer(query);
        }(c, std::move(query));
    };
    // Taken from the controller right away, so this function needs a live controller when it is
    // called.
    m.contacts = _controller->manufacturerContacts()->openers();
    return m;
}

// Supplies the unit picker with its pages and its way of saving. Without a product id the form is
// creating a product; with one it is editing that product.
UnitCallbacks ProductListScreen::unitCallbacks(std::optional<QString> productId)
{
    QPointer<ProductListController> c(_controller);
    UnitCallbacks u;
    u.fetchPage = [c](int page, int limit, std::optional<QString> search) {
        return [](QPointer<ProductListController> c, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<PaginatedUnits> {
            if (!c) {
                co_return PaginatedUnits{{}, 1, 20, 0, 0};
            }
            // Chosen for each page asked, not once when the dialog opens. Mind the order of the
            // arguments: the picker passes page then limit, the controller takes limit then page.
            // Page 2 of 20 arrives as (2, 20) and goes on as (20, 2). Both are int, so the
            // compiler would not notice a mix-up.
            if (workspaceConnected()) {
                co_return co_await c->listWsUnitsForPicker(limit, page, search);
            }
            co_return co_await c->listUnitsForPicker(limit, page, search);
        }(c, page, limit, std::move(search));
    };
    if (!productId) {
        // There is no stored product to write to yet, so this only reports success. The units stay
        // in the form's data and reach createProduct on submit.
        u.saveUnitData = [](QWidget*, QString, UnitData) -> QCoro::Task<bool> { co_return true; };
    } else {
        // For an existing product the units are written at once, apart from the form's submit.
        // That is why the submit in showEditProductDialog passes no units.
        u.saveUnitData = [c, id = *productId](QWidget*, QString, UnitData data) {
            return [](QPointer<ProductListController> c, QString id, UnitData data) -> QCoro::Task<bool> {
                if (!c) {
                    co_return false;
                }
                co_return co_await c->updateProductUnits(id, data);
            }(c, id, std::move(data));
        };
    }
    return u;
}

QCoro::Task<void> ProductListScreen::showCreateProductDialog(ProductFormInitialData initial)
{
    QPointer<ProductListController> c(_controller);
    ProductFormDialog::Args args;
    args.mode = ProductFormMode::create;
    args.manufacturerCallbacks = manufacturerCallbacks();
    args.unitCallbacks = unitCallbacks(std::nullopt);
    args.initialData = std::move(initial);
    // False tells the form that nothing was created, which is also the answer when the controller
    // is gone.
    args.onSubmit = [c](ProductFormData d) {
        return [](QPointer<ProductListController> c, ProductFormData d) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            const UnitData units = ProductCreateFlow::unitsOf(d);
            co_return co_await c->createProduct(d.name, d.fullName, d.model, d.article, d.description, d.manufacturer,
                                                units);
        }(c, std::move(d));
    };
    co_await showProductFormDialog(this, std::move(args));
}

QCoro::Task<void> ProductListScreen::showEditProductDialog(Product product)
{
    QPointer<ProductListScreen> self(this);
    QPointer<ProductListController> c(_controller);
    ProductFormDialog::Args args;
    args.mode = ProductFormMode::edit;
    args.manufacturerCallbacks = manufacturerCallbacks();
    args.unitCallbacks = unitCallbacks(product.id);
    // Fields the product lacks become empty strings. The form expects a Unit where the product
    // stores only unit data, so the data is wrapped in one that carries the base unit's name; a
    // product without units gives none.
    args.initialData = ProductFormInitialData{product.name,
                                              product.fullName.value_or(QString()),
                                              product.model.value_or(QString()),
                                              product.article.value_or(QString()),
                                              product.description.value_or(QString()),
                                              product.manufacturer,
                                              product.units ? std::optional<Unit>(Unit{0, product.units->base.name,
                                                                                       *product.units, std::nullopt,
                                                                                       std::nullopt})
                                                            : std::nullopt};
    const QString id = product.id;
    args.onSubmit = [c, id](ProductFormData d) {
        return [](QPointer<ProductListController> c, QString id, ProductFormData d) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            // Said to its user whatever becomes of the page.
            const AppMessageScope said = SessionScope::workspaceMessages();
            const bool ok = co_await c->updateProduct(id, d.name, d.fullName, d.model, d.article, d.description);
            // updateProduct reports its own refusal or failure, so only success is announced here.
            // The message scope was taken before the await, because the session may have changed
            // by the time the answer comes.
            if (ok) {
                const AppMessageScopeGuard within(said);
                CatalogueMessages::info(TR_KEY("admin_product_updated"));
            }
            co_return ok;
        }(c, id, std::move(d));
    };
    // Copies what the form holds now, unsaved edits included, and not the stored product. No id
    // goes along, so submitting creates a separate product. With the prefix "Copy", the name
    // "Pump" becomes "Copy Pump".
    args.onCopy = [self](ProductFormData d) {
        if (!self) {
            return;
        }
        detachTask(self->showCreateProductDialog(ProductFormInitialData{
            kitTranslate(TR_KEY("admin_product_copy_prefix")) + QLatin1Char(' ') + d.name, d.fullName, d.model,
            d.article, d.description, d.manufacturer, d.unit}));
    };
    co_await showProductFormDialog(this, std::move(args));
}

// The confirmation gets three things from here: a test whether this product is busy, the call that
// deletes it, and a text made of the product's name, a blank line and the warning.
QCoro::Task<void> ProductListScreen::showDeleteProductDialog(Product product)
{
    ProductListController* c = _controller;
    const QString id = product.id;
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = confirmListDelete(
        this, c, [c, id] { return c->isProductBusy(id); }, [c, product] { return c->deleteProduct(product); },
        kitTranslate(TR_KEY("admin_delete_product_title")),
        product.name + QStringLiteral("\n\n") + kitTranslate(deleteWarningKey()), QStringLiteral("product_list_dialogs"));
    co_await std::move(shown);
}

QCoro::Task<void> ProductListScreen::showDeleteSelectedProductsDialog()
{
    ProductListController* c = _controller;
    // Any busy row counts here, where the single delete asks only about its own product. The
    // number in the warning is the one at the moment the dialog opens.
    auto shown = confirmListDelete(
        this, c, [c] { return c->hasBusyProducts(); },
        deleteSelectedCall(c, &ProductListController::deleteSelectedProducts),
        kitTranslate(TR_KEY("admin_bulk_delete")), bulkDeleteWarning(c->bulkCount()),
        QStringLiteral("product_list_dialogs"));
    co_await std::move(shown);
}

// Goes by the state in the row's copy of the product, not by a fresh read. The result is dropped
// because the controller reports refusals and failures itself.
QCoro::Task<void> ProductListScreen::toggleProductActive(Product product)
{
    if (product.isActive) {
        co_await _controller->deactivateProduct(product);
    } else {
        co_await _controller->activateProduct(product);
    }
}

QCoro::Task<void> ProductListScreen::showAnalogs(Product product)
{
    QPointer<ProductListController> c(_controller);
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = showProductAnalogsDialog(
        this, product, [c](int page, int limit, std::optional<QString> search) {
            // Page and limit change places here as in unitCallbacks: the dialog gives page first,
            // the controller takes limit first.
            return [](QPointer<ProductListController> c, int page, int limit,
                      std::optional<QString> search) -> QCoro::Task<PaginatedProducts> {
                if (!c) {
                        co_return PaginatedProducts{};
                }
                co_return co_await c->listProductsForPicker(limit, page, search);
            }(c, page, limit, std::move(search));
        });
    co_await std::move(shown);
}

// Not a coroutine, although it returns a task: the bytes and the file name are made from the
// reference before it returns. If it became one, the product would have to be taken by value, as
// the caller detaches the task and does not keep the row alive.
QCoro::Task<bool> ProductListScreen::saveProductToFile(const Product& product)
{
    const QByteArray bytes = CsvIo::encodeForDownload(ProductCsv::buildCsvContent({product}));
    // A failed save says nothing of its own; the support log keeps why.
    return CatalogueFiles::saveBytesQuietly(this, bytes, ProductCsv::fileNameFor(product),
                                            TR_KEY("admin_product_save_to_file"));
}

QCoro::Task<void> ProductListScreen::saveSelectedProductsToFile()
{
    // What the count says: the selected products the search shows.
    const QStringList ids = _controller->bulkIds();
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<ProductListScreen> self(this);
    // A failure is said to its user whatever becomes of the page; the file
    // is saved only while the page is there.
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        // The records are fetched by id and not taken from the table, which loads pages of 20
        // while a select-all can reach over the whole search.
        const QList<Product> products = co_await _controller->getProductBatch(ids);
        if (!self) {
            co_return;
        }
        const QByteArray bytes = CsvIo::encodeForDownload(ProductCsv::buildCsvContent(products));
        co_await CatalogueFiles::saveBytes(this, bytes, ProductCsv::selectionFileName,
                                           TR_KEY("admin_product_save_selected_to_file"));
        // The save dialog is awaited; the page may be gone.
        if (!self) {
            co_return;
        }
        // Reached only when nothing has thrown, so after a failure the selection is still there
        // for another try. rowsChanged is set before update so that the table finds it set when it
        // is notified.
        _controller->clearSelection();
        _controller->rowsChanged = true;
        _controller->update({QStringLiteral("product_list_table")});
    } catch (...) {
        // Covers the fetch, the building of the CSV and the saving alike. The exception has to be
        // picked up inside this handler, since std::current_exception gives null outside it.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.products_list.failed"));
    }
}

QCoro::Task<void> ProductListScreen::showProductJournal(Product product)
{
    ProductJournalArgs args;
    args.productArticle = product.article;
    args.productId = product.id;
    args.productModel = product.model;
    args.productName = product.name;
    co_await showProductJournalDialog(this, args);
}

QCoro::Task<void> ProductListScreen::importFromFile()
{
    QPointer<ProductListScreen> self(this);
    const std::optional<QByteArray> bytes = co_await CatalogueFiles::pickFileBytes(this, QStringLiteral("csv"));
    // No bytes means there is nothing to import, and the flow ends without a message from here.
    // Nothing is awaited between this test and the use of _controller below, so one test is
    // enough; an await added in between would need another.
    if (!self || !bytes) {
        co_return;
    }
    // The import's own seven columns, or the nine of the product export (its
    // planned quantity and note are left out).
    const std::optional<CsvImportResult> normalised = CatalogueFiles::normaliseCsvImport(
        *bytes,
        [](const QByteArray& picked) {
            return CsvHeaderController::productColumns().normalizeImportForUpload(
                picked, CsvHeaderController::stockAndPlanColumns());
        },
        []() -> QString { return kitTranslate(TR_KEY("admin_product_csv_bad_headers")); });
    // The text for bad headers was handed to normaliseCsvImport as a function, so nothing more is
    // said here.
    if (!normalised) {
        co_return;
    }
    co_await _controller->importProductsFromFile(normalised->bytes, normalised->headerLine);
}

#include "moc_product_list_screen.cpp"
