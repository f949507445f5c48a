// The product list controller against the local test service: the
// manufacturer create matrix, the enrichment cache, rights, bulk and CSV
// results; and the CSV chunking, escaping and file names.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/icon_ink.h"
#include "support/languages.h"
#include "support/wait.h"
#include "../../data/org_lookup_check.h"

#include "core/messages/app_message_sink.h"
#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "core/csv/csv_io.h"
#include "screens/shared/catalogue/product_create_flow.h"
#include "screens/catalogue/product_csv.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/catalogue/admin_products_table_box.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/shared/documents/document_file_saver.h"
#include "app/session/workspace_session_service.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "support/shown_dialog.h"
#include "ui/kit/delete_confirm_content.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_search_field.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/theme/app_fonts.h"

#include "../list_refresh_check.h"
#include "pieces_unit.h"
#include "orgs_state.h"
#include "products_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include "ws_products.pb.h"
#include <QTemporaryDir>

using morlan::test::runSync;
using morlan::test::CapturingSink;
using morlan::test::kWaitMs;

namespace {

// Builds the organisation the tests pass around. `source` steers the create path: the default "db"
// or no source means the manufacturer is only copied to the workspace, while "registry" makes the
// controller create it in the directory first. `shortName` stays unset, so enrichment treats the
// organisation as one still to be looked up.
Org org(const char *inn, const char *fullName, std::optional<QString> source = QStringLiteral("db")) {
    Org o;
    o.inn = QString::fromLatin1(inn);
    o.ogrn = QStringLiteral("1027700000000");
    o.fullName = QString::fromUtf8(fullName);
    o.source = std::move(source);
    return o;
}

// Runs the real use cases and repositories over the fixture's client, so a test can read what
// reached the service from `service.recorder()` and make a call fail, wait or hang through
// `service.faults()`. Controllers are built inside the tests from `services`.
class ProductListTest : public AuthorizedClientFixture {
protected:
    // The base set-up and the workspace connection come first, because the repositories are built
    // from the client and token objects they prepare. Products and workspace units take
    // `wsTokens`; the directory, workspace organisations and units take `tokens`.
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        services.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        services.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        services.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        services.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        services.wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        // The right is read through `this` at the moment of each check, so a test can flip
        // `mayWrite` after its controller exists and the change takes effect.
        services.mayWrite = [this] { return mayWrite; };
        AppTooltipNotifier::instance().setSink(&sink);
    }
    // The notifier is a singleton that outlives the fixture, so it has to let go of `sink` before
    // that member is destroyed.
    void TearDown() override {
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }
    // Counts the calls to one full method name since the recorder was last cleared. Tests
    // therefore clear it right before the step they measure.
    std::size_t calls(const char *method) { return service.recorder().count(method); }
    // The product list shown in the host window.
    ProductListScreen *showScreen() {
        host.resize(1200, 900);
        host.show();
        // The tests delete the screen themselves at their end, while the service and the locals
        // their callbacks capture still exist.
        auto *screen = new ProductListScreen(new ProductListController(services), &host);
        screen->resize(1200, 900);
        screen->show();
        return screen;
    }
    // The screen's button with the tooltip of `key`, once the screen shows
    // it; null when it never does.
    static QToolButton *buttonOf(QWidget *screen, const char *key) {
        // The button is found by its translated tooltip, so the search follows whichever language
        // is active at the time of the call.
        const QString tip = kitTranslate(QString::fromLatin1(key));
        QToolButton *found = nullptr;
        (void)QTest::qWaitFor([&] {
            // Hidden buttons are skipped, and when several visible ones share the tooltip the last
            // one found wins. The search repeats until the wait ends, because row buttons appear
            // only once the rows have loaded.
            for (QToolButton *b : screen->findChildren<QToolButton *>()) {
                if (b->toolTip() == tip && b->isVisible()) {
                    found = b;
                }
            }
            return found != nullptr;
        }, kWaitMs);
        return found;
    }
    // Creates a product through the use cases and returns its id. It goes round the controller, so
    // it sets no busy mark, needs no `mayWrite` and leaves the manufacturer cache of the
    // controller under test empty.
    QString createDirect(const QString &name, std::optional<QString> inn = std::nullopt) {
        return runSync(services.products->createProduct(QString(), QString(), QString(), inn, QString(), name, pieces()));
    }

    ProductListServices services;
    bool mayWrite = true;
    CapturingSink sink;
    // Declared last, so it is destroyed first: a screen still parented to it after a failed
    // assertion goes while `sink` and `services` are alive.
    QWidget host;
};

} // namespace

TEST_F(ProductListTest, ManufacturerCreateMatrix) {
    // The first entry is there to be copied. The second already holds the INN 7700000003, so
    // creating a "registry" manufacturer with that INN fails in the last case.
    runSync(services.orgs->createOrg(org("7700000001", "Directory maker")));
    runSync(services.orgs->createOrg(org("7700000003", "Taken maker")));
    // Each case gives the chosen manufacturer, then the result, the number of directory creates
    // and workspace copies, and the INN the product request must carry. `innSent` is read only
    // when `ok` is true.
    const struct Case {
        const char *what;
        std::optional<Org> maker;
        bool ok;
        std::size_t orgCreates;
        std::size_t copies;
        std::string innSent;
    } cases[] = {
        {"no manufacturer", std::nullopt, true, 0, 0, ""},
        {"empty INN: neither created nor copied", org("", "Nameless", QStringLiteral("registry")), true, 0, 0, ""},
        {"directory entry: copied only", org("7700000001", "Directory maker"), true, 0, 1, "7700000001"},
        {"no source: copied only", org("7700000001", "Directory maker", std::nullopt), true, 0, 1, "7700000001"},
        {"outside registry: created, then copied", org("7700000002", "Registry maker", QStringLiteral("registry")),
         true, 1, 1, "7700000002"},
        {"directory create fails: no product", org("7700000003", "Taken maker", QStringLiteral("registry")), false, 1,
         0, ""},
    };
    // One controller serves all the cases in turn, so a submitting mark left behind by one of them
    // would be noticed.
    ProductListController c(services);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        service.recorder().clear();
        // The padded name checks trimming: " Bolt " must arrive at the service as "Bolt".
        const bool ok = runSync(c.createProduct(QStringLiteral(" Bolt "), {}, {}, {}, {}, k.maker, pieces()));
        EXPECT_EQ(ok, k.ok);
        EXPECT_EQ(calls("/morlan.OrgsService/Create"), k.orgCreates);
        EXPECT_EQ(calls("/morlan.WsOrgsService/CopyGlobal"), k.copies);
        // The manufacturer is settled before the product. When the directory create fails, the
        // product request must not be sent at all, so no product is left without its maker.
        EXPECT_EQ(calls("/morlan.WsProductsService/Create"), k.ok ? 1u : 0u);
        if (k.ok) {
            // Protobuf's text form leaves out unset fields, so finding `innManufacturer: ""`
            // proves that the field is sent even when there is no INN, not merely that it is
            // empty.
            const auto req = service.recorder().last("/morlan.WsProductsService/Create")->request->ShortDebugString();
            EXPECT_NE(req.find("innManufacturer: \"" + k.innSent + "\""), std::string::npos) << req;
            EXPECT_NE(req.find("name: \"Bolt\""), std::string::npos) << req;
        }
        // The mark must be down after a failure as well as after a success, or the form could not
        // be submitted again.
        EXPECT_FALSE(c.isCreateProductSubmitting());
    }

    // A failing workspace copy does not stop the product.
    service.recorder().clear();
    // Only the next copy fails. The organisation has the source "db", so the copy is the first
    // call made and the product create has to follow it in spite of the error.
    service.faults().failNext("/morlan.WsOrgsService/CopyGlobal", grpc::Status(grpc::StatusCode::INTERNAL, "down"));
    EXPECT_TRUE(runSync(c.createProduct(QStringLiteral("Nut"), {}, {}, {}, {}, org("7700000001", "Directory maker"), pieces())));
    EXPECT_EQ(calls("/morlan.WsProductsService/Create"), 1u);

    // A blank name is refused before any call and without a busy mark.
    service.recorder().clear();
    // Two spaces trim to nothing. The refusal comes before the manufacturer step, so the recorder
    // stays empty for every method, not just for the product create.
    EXPECT_FALSE(runSync(c.createProduct(QStringLiteral("  "), {}, {}, {}, {}, std::nullopt, pieces())));
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_FALSE(c.hasBusyProducts());
}

TEST_F(ProductListTest, EnrichmentLooksEachManufacturerUpOnce) {
    runSync(services.orgs->createOrg(org("7700000001", "Maker one")));
    // Both products carry the same INN, which is what lets the test tell one lookup per
    // manufacturer from one lookup per row.
    createDirect(QStringLiteral("A"), QStringLiteral("7700000001"));
    createDirect(QStringLiteral("B"), QStringLiteral("7700000001"));
    ProductListController c(services);

    // `ghost` has an INN that neither the directory nor the workspace knows. `named` has a known
    // INN but brings its own short name and a full name that differs from the directory's.
    Product ghost;
    ghost.id = QStringLiteral("x");
    ghost.manufacturer = org("7799999999", "");
    Product named = ghost;
    named.manufacturer = org("7700000001", "Stored");
    named.manufacturer->shortName = QStringLiteral("Short");

    service.recorder().clear();
    const auto page = runSync(c.fetchPageForScroll(true));
    // Fatal, because `page.items[0]` is used further down.
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(calls("/morlan.OrgsService/Get"), 1u);
    EXPECT_TRUE(c.manufacturerCache().contains(QStringLiteral("7700000001")));

    // A known INN costs nothing; an unknown one is asked of the directory,
    // then of the workspace, and asked again on the next page.
    service.recorder().clear();
    // The first row is answered from the cache, so the single directory call counted below belongs
    // to `ghost`.
    auto rows = runSync(c.enrichWithManufacturers({page.items[0], ghost}));
    EXPECT_EQ(calls("/morlan.OrgsService/Get"), 1u);
    EXPECT_EQ(calls("/morlan.WsOrgsService/Get"), 1u);
    // A failed lookup leaves the row in the result with its short name still unset.
    EXPECT_FALSE(rows[1].manufacturer->shortName.has_value());
    // The recorder is not cleared in between, so the count goes from 1 to 2. A miss is not cached,
    // which lets an organisation added later be found.
    runSync(c.enrichWithManufacturers({ghost}));
    EXPECT_EQ(calls("/morlan.OrgsService/Get"), 2u);

    // A manufacturer with a short name is left as it is.
    service.recorder().clear();
    // The INN of `named` is already cached as "Maker one". Keeping "Stored" shows that the cache
    // does not overwrite a row that has a short name either.
    rows = runSync(c.enrichWithManufacturers({named}));
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_EQ(rows[0].manufacturer->fullName, QStringLiteral("Stored"));
}

TEST_F(ProductListTest, WithoutManagerRightsWritesAreRefusedBeforeAnyCall) {
    const QString id = createDirect(QStringLiteral("A"));
    ProductListController c(services);
    // The list is loaded while writing is still allowed, so there is a real row to try to delete
    // and deactivate below.
    runSync(c.fetchPageForScroll(true));
    mayWrite = false;
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.createProduct(QStringLiteral("B"), {}, {}, {}, {}, std::nullopt, pieces())));
    EXPECT_FALSE(runSync(c.deleteProduct(c.products()[0])));
    EXPECT_FALSE(runSync(c.deactivateProduct(c.products()[0])));
    EXPECT_FALSE(runSync(c.importProductsFromFile("name,full_name\n")));
    EXPECT_FALSE(runSync(c.updateOrg(org("7700000001", "Maker"))));
    // Ticking a row is not a write and needs no right. It gives the bulk delete something to work
    // on, so that the refusal comes from the missing right and not from an empty selection.
    c.setProductSelected(id, true);
    runSync(c.deleteSelectedProducts());
    EXPECT_FALSE(runSync(c.updateProduct(id, QStringLiteral("A2"), {}, {}, {}, {})));
    EXPECT_FALSE(runSync(c.updateProductUnits(id, pieces())));
    EXPECT_EQ(service.recorder().count(), 0u);
    // One message for each of the eight refused writes: create, delete, deactivate, import,
    // organisation update, bulk delete, product update and units update.
    EXPECT_EQ(sink.errors.size(), 8);
    EXPECT_FALSE(c.hasBusyProducts());
    // Reading stays open.
    runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(c.products().size(), 1);
}

TEST_F(ProductListTest, BulkAndImportReportTheServicesCountsAndRowErrors) {
    const QString a = createDirect(QStringLiteral("A"));
    const QString b = createDirect(QStringLiteral("B"));
    ProductListController c(services);
    runSync(c.fetchPageForScroll(true));
    c.setProductSelected(a, true);
    c.setProductSelected(b, true);
    // A product the service no longer has was deleted all the same.
    c.setProductSelected(QStringLiteral("gone"), true);
    runSync(c.deleteSelectedProducts());
    ASSERT_FALSE(sink.infos.isEmpty());
    // The count in brackets is 3: A, B and the id "gone". The missing product counts as deleted
    // and raises no error message.
    EXPECT_TRUE(sink.infos.last().endsWith(QStringLiteral(" (3)"))) << sink.infos.last().toStdString();
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    EXPECT_FALSE(c.hasSelectedProducts());
    EXPECT_FALSE(c.hasBusyProducts());

    sink.infos.clear();
    sink.errors.clear();
    const QByteArray csv = "name,full_name,model,article,description,inn_manufacturer,unit\n"
                           "Bolt,Bolt M8,M8,A-1,,,pcs/pieces\n"
                           ",nameless,,,,,pcs\n"
                           "Nut,,,,,123,pcs\n";
    sink.shown.clear();
    // An import that stored at least this one row returns true even though two others were
    // refused.
    EXPECT_TRUE(runSync(c.importProductsFromFile(csv)));
    // One warning, kept until closed: what was stored, then why each
    // refused row was.
    ASSERT_EQ(sink.shown.size(), 1);
    const ResolvedAppMessage told = sink.shown.first();
    EXPECT_EQ(told.status, AppMessageStatus::warn);
    EXPECT_TRUE(told.keptUntilClosed);
    // The stored count, 1, closes the first line of the text; the line break after it begins the
    // row errors.
    EXPECT_TRUE(told.text.contains(QStringLiteral(" (1)\n"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("line 3"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("line 4")));
    // The import only asks for a reload. The test fetches the page itself, and since A and B were
    // deleted above, Bolt is the one row left.
    EXPECT_TRUE(c.reloadRequested);
    runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(c.products().size(), 1);
    EXPECT_EQ(c.products()[0].units->base.fullName, QStringLiteral("pieces"));
}

TEST_F(ProductListTest, ImportsAndCreatesRunOneAfterAnother) {
    ProductListController c(services);
    // Holding the import back for 300 ms gives the create time to overtake it if the two were not
    // queued.
    service.faults().delayNext("/morlan.WsProductsService/CreateCSV", std::chrono::milliseconds(300));
    // Neither call is awaited here, so both are under way at once when the create is asked for.
    auto import = c.importProductsFromFile("name,full_name,model,article,description,inn_manufacturer,unit\nA,,,,,,pcs\n");
    auto create = c.createProduct(QStringLiteral("B"), {}, {}, {}, {}, std::nullopt, pieces());
    // The create is marked as submitting at once, while it still waits behind the import, so the
    // form is blocked for the whole wait.
    EXPECT_TRUE(c.isCreateProductSubmitting());
    // Waiting for the create first shows that it does not need the caller to finish the import:
    // the queue moves on by itself.
    EXPECT_TRUE(runSync(std::move(create)));
    EXPECT_TRUE(runSync(std::move(import)));
    const auto all = service.recorder().calls();
    std::vector<std::string> order;
    for (const auto &call : all)
        if (call.method == "/morlan.WsProductsService/CreateCSV" || call.method == "/morlan.WsProductsService/Create")
            order.push_back(call.method);
    EXPECT_EQ(order, (std::vector<std::string>{"/morlan.WsProductsService/CreateCSV", "/morlan.WsProductsService/Create"}));
    EXPECT_FALSE(c.isCreateProductSubmitting());
}

TEST_F(ProductListTest, SelectAllUnderSearchAndNewSearch) {
    createDirect(QStringLiteral("Bolt M8"));
    createDirect(QStringLiteral("Bolt M10"));
    createDirect(QStringLiteral("Nut"));
    ProductListController c(services);
    // Sets the search without loading a page. Select-all has to find the matching ids on its own.
    c.resetSearchState(QStringLiteral("Bolt"));
    runSync(c.selectAllFilteredAsync());
    EXPECT_EQ(c.selectedProductsCount(), 2);
    // "All" is measured against the current search: two products match "Bolt" and both are ticked.
    EXPECT_TRUE(c.allSelected());
    c.resetSearchState(QString());
    // Changing the search keeps the ticked ids but drops the all-selected state, because Nut now
    // matches too and is not ticked.
    EXPECT_EQ(c.selectedProductsCount(), 2);
    EXPECT_FALSE(c.allSelected());
    runSync(c.selectAllFilteredAsync());
    // Nut joins the two bolts. Ids already ticked are not counted a second time, so the total is 3
    // and not 5.
    EXPECT_EQ(c.selectedProductsCount(), 3);
}

// Select-all reads ids only: the manufacturers of the pages it reads are not
// looked up; the table's pages still fill them in.
TEST_F(ProductListTest, SelectAllUnderASearchLooksUpNoManufacturer) {
    runSync(services.orgs->createOrg(org("7700000001", "Maker one")));
    createDirect(QStringLiteral("Bolt M8"), QStringLiteral("7700000001"));
    createDirect(QStringLiteral("Bolt M10"), QStringLiteral("7700000001"));
    ProductListController c(services);
    c.resetSearchState(QStringLiteral("Bolt"));
    service.recorder().clear();
    runSync(c.selectAllFilteredAsync());
    EXPECT_EQ(c.selectedProductsCount(), 2);
    EXPECT_EQ(calls("/morlan.OrgsService/Get"), 0u);
    EXPECT_EQ(calls("/morlan.WsOrgsService/Get"), 0u);
    // Select-all left nothing in the manufacturer cache, so the page has to ask the directory; one
    // call serves both rows because they share the INN.
    const auto page = runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(calls("/morlan.OrgsService/Get"), 1u);
}

// A page asked for before a refresh answers after the refresh's first page:
// it adds nothing and does not end the paging of the new rows.
TEST_F(ProductListTest, APageOvertakenByARefreshKeepsThePagingOpen) {
    // With pages of 20, 45 products give 20, 20 and 5. The second page is therefore full and not
    // the last, which the final checks rely on.
    for (int i = 1; i <= 45; ++i)
        createDirect(QStringLiteral("Bolt %1").arg(i, 2, 10, QLatin1Char('0')));
    ProductListController c(services);
    runSync(c.fetchPageForScroll(true));
    // Holds only the next list request. The refresh below sends its own and passes freely.
    const auto gate = service.faults().holdNext("/morlan.WsProductsService/List");
    auto stale = c.fetchPageForScroll(false);
    // Waits until the old request has reached the service. Without this the refresh might be sent
    // first, and nothing would be overtaken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    const auto fresh = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(fresh.items.size(), 20);
    gate->open();
    const auto old = runSync(std::move(stale));
    EXPECT_TRUE(old.items.isEmpty());
    // The dropped page is empty, but it must not report the end of the list, or scrolling would
    // stop after the first 20 rows.
    EXPECT_FALSE(old.isLast);
    EXPECT_EQ(c.products().size(), 20);
    // Paging goes on from the refreshed rows: this brings products 21 to 40, and 5 are still to
    // come.
    const auto next = runSync(c.fetchPageForScroll(false));
    EXPECT_EQ(next.items.size(), 20);
    EXPECT_FALSE(next.isLast);
}

// A product made without a unit gets the one default set every screen's
// create flow sends (the product list's and the stock and supply-plan
// screens' product search all take it from ProductCreateFlow::unitsOf): an
// empty base name, the factor "1", precision 3.
TEST(ProductCreateFlowUnits, AProductMadeWithoutAUnitGetsTheOneDefaultSet) {
    const UnitData units = ProductCreateFlow::unitsOf(ProductFormData{});
    EXPECT_TRUE(units.base.name.isEmpty());
    EXPECT_TRUE(units.base.fullName.isEmpty());
    EXPECT_EQ(units.base.toBase, QStringLiteral("1"));
    EXPECT_EQ(units.precision, 3);
    EXPECT_TRUE(units.additional.isEmpty());
    // Compares the whole value, so a field not checked one by one above cannot drift away from the
    // shared default.
    EXPECT_EQ(units, ProductCreateFlow::emptyUnits());
}

// The same set reaches the service from the product list's own create form.
TEST_F(ProductListTest, TheRefreshKeepsItsRowsWhenTheServiceIsDown) {
    createDirect(QStringLiteral("Bolt"));
    createDirect(QStringLiteral("Nut"));
    auto *screen = showScreen();
    // The 2 is the number of products created above. The callback adds a third one directly
    // through the use cases, not through the screen.
    expectRefreshKeepsTheRowsWhenTheServiceIsDown(service, screen, "productListRefresh",
                                                  "/morlan.WsProductsService/List", 2,
                                                  [&] { createDirect(QStringLiteral("Washer")); });
    delete screen;
}

TEST_F(ProductListTest, ToolbarAndRowActionsDrawTheirGlyphsInTheirColours) {
    AppFonts::load();
    createDirect(QStringLiteral("Bolt"));
    auto *screen = showScreen();
    // The edit, save and delete buttons belong to a row, so the row has to be loaded before they
    // can be found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->controller()->products().size() == 1; }, kWaitMs));
    // The toolbar's colours, then one row's: edit blue, toggle orange (the
    // product is active), save amber, delete red.
    const QList<std::pair<const char *, QRgb>> expected{
        {"admin_bulk_activate", 0x2E7D32},     {"admin_bulk_deactivate", 0xEF6C00},
        {"admin_product_save_selected_to_file", 0xFFA000}, {"admin_bulk_delete", 0xE53935},
        {"admin_edit_product_title", 0x1E88E5}, {"admin_product_save_to_file", 0xFFA000},
        {"delete", 0xE53935}};
    for (const auto &[key, rgb] : expected) {
        QToolButton *found = buttonOf(screen, key);
        ASSERT_NE(found, nullptr) << key;
        // The table's colours have no alpha, while `rgb()` returns an opaque value. Passing them
        // through `QColor::fromRgb` turns 0x2E7D32 into 0xFF2E7D32, so the two sides can be equal.
        EXPECT_EQ(morlan::test::iconInk(found->icon()).rgb(), QColor::fromRgb(rgb).rgb()) << key;
    }
    delete screen;
}

// Both save dialogs of the products carry their titles. The row's save
// where no file can be written (its folder is a file) shows no message of
// its own, keeps why in the support log, and the page goes on.
TEST_F(ProductListTest, SaveDialogsAreTitledAndARowSaveThatCannotWriteIsQuiet) {
    // The titles are compared as English text further down, so the language is fixed for the
    // length of this test.
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    createDirect(QStringLiteral("Bolt"));
    QTemporaryDir dir;
    // A plain file standing where a folder is expected: no file can be opened below it, so the
    // write fails whatever rights the user has.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString folder = dir.path();
    QStringList titles;
    // Takes the place of the save dialog. It notes the title and answers with the proposed name
    // inside `folder`, which is captured by reference so that the test can redirect later saves.
    DocumentFileSaver::choosePathForTests() = [&](const QString &proposed, const QString &title) {
        titles << title;
        return QDir(folder).filePath(proposed);
    };
    QStringList supportLog;
    NetworkDebugLogStore::instance().setWriter([&](const QString &entry) { supportLog << entry; });
    // Both hooks are process-wide and refer to locals of this test. The guard removes them even
    // when an assertion returns early.
    const auto restore = qScopeGuard([] {
        DocumentFileSaver::choosePathForTests() = nullptr;
        NetworkDebugLogStore::instance().setWriter({});
    });
    auto *screen = showScreen();
    ProductListController *c = screen->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->products().size() == 1; }, kWaitMs));

    QToolButton *rowSave = buttonOf(screen, "admin_product_save_to_file");
    ASSERT_NE(rowSave, nullptr);
    QTest::mouseClick(rowSave, Qt::LeftButton);
    // The proposed name comes from the product's name, and the file is there as soon as the click
    // returns.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Bolt.csv"))));
    c->setProductSelected(c->products()[0].id, true);
    runSync(screen->saveSelectedProductsToFile());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Save to file"), QStringLiteral("Save selected to file")}));

    // From here the chosen path is "blocker/Bolt.csv", which cannot be created.
    folder = dir.filePath(QStringLiteral("blocker"));
    // The button is looked up again, as the table may have rebuilt its row since the first save.
    rowSave = buttonOf(screen, "admin_product_save_to_file");
    ASSERT_NE(rowSave, nullptr);
    QTest::mouseClick(rowSave, Qt::LeftButton);
    // The third title shows that the click did reach the dialog, so the silence checked next is
    // about the failed write and not about a click that did nothing.
    EXPECT_EQ(titles.size(), 3);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'|').toStdString();
    EXPECT_EQ(supportLog.filter(QStringLiteral("save file")).size(), 1) << supportLog.join(u'\n').toStdString();
    // The page goes on: its refresh loads the product again.
    const std::size_t listed = calls("/morlan.WsProductsService/List");
    QTest::mouseClick(buttonOf(screen, "refresh"), Qt::LeftButton);
    // Both conditions are needed: the call count rises when the request arrives, but the rows are
    // settled only once loading has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("/morlan.WsProductsService/List") > listed && !c->isLoading(); },
                                kWaitMs));
    EXPECT_EQ(c->products().size(), 1);
    delete screen;
}

TEST_F(ProductListTest, AProductMadeWithoutAUnitOnTheListSendsTheDefaultSet) {
    host.resize(1200, 900);
    host.show();
    auto *screen = new ProductListScreen(new ProductListController(services), &host);
    service.recorder().clear();
    // The flow stays pending while its dialog is open, so it is kept here and not waited for;
    // waiting now would block before the form is filled in.
    auto flow = screen->showCreateProductDialog();
    ProductFormDialog *form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The dialog is a window of its own and not reachable through the screen, so it is
        // searched for among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<ProductFormDialog *>(w); f && f->isVisible())
                form = f;
        return form != nullptr;
    }, kWaitMs));
    // Only the name is filled in. The unit stays untouched, which is what must lead to the default
    // set.
    form->nameEdit()->setText(QStringLiteral("Hook"));
    runSync(form->doSubmit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
    const auto call = service.recorder().last("/morlan.WsProductsService/Create");
    ASSERT_TRUE(call.has_value());
    const auto *request = call->requestAs<morlan::CreateProductRequest>();
    ASSERT_NE(request, nullptr);
    // The empty names appear in the text form, so they are sent as set fields, and no additional
    // units follow the base one.
    EXPECT_EQ(request->units().ShortDebugString(), "base { name: \"\" fullName: \"\" toBase: \"1\" } precision: 3");
    delete screen;
}

TEST(ProductCsv, Chunking) {
    const QByteArray header = "name,full_name,model,article,description,inn_manufacturer,unit";
    // `bytes` counts the line end that the splitter writes, so `line(50)` is 49 characters and
    // takes 50 bytes in a chunk.
    auto line = [](qsizetype bytes) { return QByteArray(bytes - 1, 'x'); }; // plus "\n"
    // The header with its line end, 63 bytes. Each chunk repeats it, so it counts towards the size
    // of each.
    const qsizetype h = header.size() + 1;
    struct Case {
        const char *what;
        QByteArray input;
        qsizetype limit;
        QList<qsizetype> sizes;
    };
    // With its line end "Болт" takes 9 bytes, so two rows need h + 18 and miss the limit of h +
    // 17. Counted as characters they would need only h + 10 and wrongly share a chunk.
    const QByteArray cyr = QStringLiteral("Болт").toUtf8(); // 8 bytes
    // `sizes` lists the expected chunk sizes in order. With a limit of h + 100 = 163, rows of 50
    // and 50 bytes fill one chunk of exactly 163, while 50 and 51 would make 164 and are split
    // into 113 and 114. A row of 200 bytes is over the limit by itself; it is sent alone and not
    // cut, because half a row would not be a valid record.
    const Case cases[] = {
        {"only a header", header, 100, {h}},
        {"blank lines dropped", header + "\n\n  \r\nA\r\n\rB\n", 100, {h + 4}},
        {"exactly at the limit stays", header + "\n" + line(50) + "\n" + line(50), h + 100, {h + 100}},
        {"one byte more starts a chunk", header + "\n" + line(50) + "\n" + line(51), h + 100, {h + 50, h + 51}},
        {"a long line alone", header + "\n" + line(10) + "\n" + line(200) + "\n" + line(10), h + 100,
         {h + 10, h + 200, h + 10}},
        {"a long first line alone", header + "\n" + line(200), h + 100, {h + 200}},
        {"bytes, not characters", header + "\n" + cyr + "\n" + cyr, h + 9 + 8, {h + 9, h + 9}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const auto chunks = ProductCsv::splitForUpload(k.input, k.limit);
        QList<qsizetype> sizes;
        for (const ProductCsv::UploadChunk &c : chunks) {
            sizes << c.bytes.size();
            EXPECT_TRUE(c.bytes.startsWith(QByteArray(header + "\n")));
            // Holds even for inputs without a final line end, so chunk sizes do not depend on how
            // the file finishes.
            EXPECT_TRUE(c.bytes.endsWith('\n'));
        }
        EXPECT_EQ(sizes, k.sizes);
    }
    // A blank first line: the bytes go as they are; broken UTF-8 is an error.
    const auto blankFirst = ProductCsv::splitForUpload("\nname\n");
    ASSERT_EQ(blankFirst.size(), 1);
    EXPECT_EQ(blankFirst[0].bytes, "\nname\n");
    // The byte 0xD0 opens a two-byte UTF-8 sequence, and a line feed cannot continue it.
    EXPECT_ANY_THROW(ProductCsv::splitForUpload(header + "\n\xd0\n"));

    // A quoted cell over lines stays in one record, blank line and all, and
    // each chunk knows the line its first record begins on.
    const QByteArray multi = header + "\n" + line(40) + "\n\n\"a\n\nb\",x\n" + line(40) + "\n";
    const auto split = ProductCsv::splitForUpload(multi, h + 45);
    ASSERT_EQ(split.size(), 3);
    EXPECT_EQ(split[0].firstLine, 2);
    EXPECT_EQ(split[1].bytes, header + "\n\"a\n\nb\",x\n");
    EXPECT_EQ(split[1].firstLine, 4);
    EXPECT_EQ(split[2].firstLine, 7);
    // 1,000 short rows go in one chunk.
    QByteArray many = header;
    for (int i = 0; i < 1000; ++i)
        many += "\nrow" + QByteArray::number(i);
    // The rows come to 6,890 bytes and fit the default limit together, so their number alone does
    // not start a new chunk.
    EXPECT_EQ(ProductCsv::splitForUpload(many).size(), 1);
}

TEST(ProductCsv, RowsEscapingAndFileNames) {
    Product p;
    p.name = QStringLiteral("Болт М8 (ГОСТ)");
    // Cyrillic letters and brackets each become an underscore, while the space and the digit stay:
    // "(ГОСТ)" turns into six underscores.
    EXPECT_EQ(ProductCsv::fileNameFor(p), QStringLiteral("____ _8 ______.csv"));
    p.name = QStringLiteral("../a\\b");
    // Dots and both kinds of slash are replaced too, so a product name cannot lead the file out of
    // the chosen folder. The extension is added afterwards and keeps its dot.
    EXPECT_EQ(ProductCsv::fileNameFor(p), QStringLiteral("___a_b.csv"));

    Product q;
    q.name = QStringLiteral("Bolt");
    EXPECT_EQ(ProductCsv::productToCsvRow(q),
              (QStringList{"Bolt", "Bolt", "", "", "", "", "", "", ""})); // full name falls back to the name
    // Once there is a description it is used for the missing full name ahead of the product's
    // name, so "desc" appears in both the second and the fifth column.
    q.description = QStringLiteral("desc");
    q.units = pieces();
    q.manufacturer = org("7700000001", "M");
    EXPECT_EQ(ProductCsv::productToCsvRow(q),
              (QStringList{"Bolt", "desc", "", "", "desc", "7700000001", "pcs/pieces", "", ""}));

    // The export is separated by semicolons, so a semicolon forces quotes and a comma does not. A
    // cell starting with "=" or "@" gets an apostrophe so that a spreadsheet shows it as text and
    // does not run it as a formula. A leading minus is treated the same way unless the cell is a
    // number: "-5" stays, "-x" becomes "'-x".
    const struct {
        const char *in;
        const char *out;
    } cells[] = {
        {"a;b", "\"a;b\""},
        {"a,b", "a,b"},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=1+2", "'=1+2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-5", "-5"},
        {"-x", "'-x"},
        {"plain", "plain"},
    };
    for (const auto &c : cells)
        EXPECT_EQ(ProductCsv::escapeCsvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ProductCsv, ExportOpensAsNineColumns) {
    Product p;
    // The values are picked to break a careless export: a separator in the name, a formula as the
    // model, then quotes and a line break in the second product.
    p.name = QStringLiteral("Болт; M8");
    p.model = QStringLiteral("=cmd");
    p.units = pieces();
    Product q;
    q.name = QStringLiteral("Nut \"big\"");
    q.fullName = QStringLiteral("two\nlines");
    const QByteArray bytes = CsvIo::encodeForDownload(ProductCsv::buildCsvContent({p, q}));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("products.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before the other process opens it, so that the buffered bytes are on disk.
    f.close();
    QProcess py;
    // Python's own CSV reader judges the file, so an error shared by the project's writer and
    // reader cannot hide. "utf-8-sig" drops a byte order mark if there is one, and the empty
    // `newline` keeps line ends inside cells as written. The script prints the column counts, then
    // the first three cells of row one and the first two of row two as JSON.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv,sys,json; r=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
                             "delimiter=';')); print(json.dumps([len(x) for x in r])); print(json.dumps(r[1][:3]+r[2][:2]))"),
              f.fileName()});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QList<QByteArray> out = py.readAllStandardOutput().trimmed().split('\n');
    // JSON escapes the line break inside the cell, so the output is exactly two lines, one per
    // print.
    ASSERT_EQ(out.size(), 2) << py.readAllStandardError().toStdString();
    // The header and both products have nine columns each, so no separator or line break inside a
    // cell has split a row.
    EXPECT_EQ(out[0], QByteArray("[9, 9, 9]"));
    // The download encoding makes every line end CR LF, inside quotes too.
    EXPECT_EQ(QString::fromUtf8(out[1]).toStdString(),
              QStringLiteral("[\"\\u0411\\u043e\\u043b\\u0442; M8\", \"\\u0411\\u043e\\u043b\\u0442; M8\", \"'=cmd\", "
                             "\"Nut \\\"big\\\"\", \"two\\r\\nlines\"]")
                  .toStdString());
}

TEST_F(ProductListTest, AnOrgLookupStopsWhenTheControllerIsGone) {
    expectOrgLookupStopsWithItsController<ProductListController>(service, services);
}

// All three products ticked, one unticked again, and a search that hides the
// third: the toolbar counts the one row shown and ticked, the confirmation
// names that number, and only that product is deleted.
TEST_F(ProductListTest, TheBulkDeleteTakesTheTickedRowsTheSearchShows) {
    // The translations are read from the source tree, so this has to be set before the language is
    // changed. The texts below are compared in English.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    const QString shown = createDirect(QStringLiteral("Alpha red"));
    const QString unticked = createDirect(QStringLiteral("Alpha blue"));
    const QString hidden = createDirect(QStringLiteral("Beta"));
    ProductListScreen *screen = showScreen();
    ProductListController *c = screen->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->products().size() == 3; }, kWaitMs));
    // Runs after the three products are loaded and ticks them all; unticking "Alpha blue" then
    // leaves two.
    runSync(c->selectAllFilteredAsync());
    c->setProductSelected(unticked, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectionText()->text() == QStringLiteral("Selected - 2"); },
                                kWaitMs));

    QTest::keyClicks(screen->tableBox()->table()->searchField()->lineEdit(), QStringLiteral("Alpha"));
    // Two rows alone would not do as a sign that the search is done: the text is typed letter by
    // letter, and "Al" already finds the same two products.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return screen->tableBox()->grid() && screen->tableBox()->grid()->rows().size() == 2 && c->search() == QStringLiteral("Alpha");
    }, kWaitMs));
    // "Alpha red" and "Beta" are still ticked, but "Beta" is hidden by the search, so the toolbar
    // counts 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectionText()->text() == QStringLiteral("Selected - 1"); },
                                kWaitMs))
        << screen->selectionText()->text().toStdString();

    // The delete button is the last of the bulk buttons.
    screen->bulkButtons().last()->click();
    auto *dialog = morlan::test::shownDialog<FormModalTemplate>();
    ASSERT_TRUE(dialog);
    auto *content = dialog->findChild<DeleteConfirmContent *>();
    ASSERT_TRUE(content);
    QStringList texts;
    for (MyText *t : dialog->findChildren<MyText *>())
        texts << t->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete selected"))) << texts.join(u'|').toStdString();
    // The number in the question has to be the one the toolbar showed. Naming 2 here would count
    // the hidden product.
    EXPECT_TRUE(texts.contains(QStringLiteral("Products to remove from the workspace: 1. This cannot be undone.")))
        << texts.join(u'|').toStdString();
    content->confirmButton()->click();
    // Nothing is sent until the dialog is confirmed, and one batch request carries the whole
    // deletion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("/morlan.WsProductsService/DeleteBatch") == 1; }, kWaitMs));
    const std::string sent = service.recorder().last("/morlan.WsProductsService/DeleteBatch")->request->ShortDebugString();
    EXPECT_NE(sent.find(shown.toStdString()), std::string::npos) << sent;
    EXPECT_EQ(sent.find(unticked.toStdString()), std::string::npos) << sent;
    // "Beta" is still ticked in the controller, so its absence shows that the ids are narrowed to
    // the rows the search shows before they are sent.
    EXPECT_EQ(sent.find(hidden.toStdString()), std::string::npos) << sent;
    delete screen;
    // The session, the translator and the asset folder are process-wide, so they are put back for
    // the tests that run after this one.
    WorkspaceSessionService::instance().setDisconnected();
    Translator::reset();
    AppAssets::setBaseDir({});
}
