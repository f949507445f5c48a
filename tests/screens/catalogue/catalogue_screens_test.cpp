// The unit-set and product screens over the local test service: the units
// file round trip, the import checks, the CSV import through the shared
// dialect, and the selection cleared after an export.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/read_file.h"
#include "support/wait.h"

#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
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
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_csv.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/catalogue/unit_list_screen.h"
#include "screens/shared/documents/document_file_saver.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_translate.h"

#include "../list_refresh_check.h"
#include "../manufacturer_card_check.h"

#include "demo_seed.h"
#include "products_state.h"
#include "ws_scope.h"
#include "ws_products.pb.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

using morlan::test::runSync;
using morlan::test::CapturingSink;
using morlan::test::kWaitMs;

namespace {

class CatalogueScreensTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        AppTooltipNotifier::instance().setSink(&sink);
        CatalogueFiles::choosePathForTests() = [this](const QString &) { return openPath; };
        DocumentFileSaver::choosePathForTests() = [this](const QString &proposed, const QString &title) {
            proposedNames << proposed;
            saveTitles << title;
            if (whileSaving)
                std::exchange(whileSaving, {})();
            if (unwritable) // a folder that is a file
                return QString(write(QStringLiteral("blocker"), "x") + QLatin1Char('/') + proposed);
            return cancelSave ? QString() : dir.filePath(proposed);
        };
        host.resize(1400, 900);
        host.show();
    }
    void TearDown() override {
        CatalogueFiles::choosePathForTests() = nullptr;
        DocumentFileSaver::choosePathForTests() = nullptr;
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }
    QString write(const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QByteArray read(const QString &name) { return morlan::test::readFile(dir.filePath(name)); }
    // The products' use cases over the test service, with the write rights.
    ProductListServices productServices() {
        ProductListServices s;
        s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        s.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        s.wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        s.mayWrite = [] { return true; };
        return s;
    }
    // The product list over `s` in English, shown in the host window.
    ProductListScreen *showProductList(const ProductListServices &s) {
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
        auto *screen = new ProductListScreen(new ProductListController(s), &host);
        screen->show();
        return screen;
    }

    QTemporaryDir dir;
    QString openPath;
    bool cancelSave = false;
    bool unwritable = false;
    // Runs once while the next save dialog is open.
    std::function<void()> whileSaving;
    QStringList proposedNames;
    QStringList saveTitles;
    CapturingSink sink;
    QWidget host;
};

} // namespace

TEST_F(CatalogueScreensTest, UnitsFileRoundTripAndImportChecks) {
    auto units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    UnitData d;
    d.base = UnitItem{QStringLiteral("m"), QStringLiteral("metre"), QStringLiteral("1")};
    d.additional = {{QStringLiteral("cm"), UnitItem{QStringLiteral("cm"), QStringLiteral("centimetre"), QStringLiteral("0.01")}}};
    runSync(units->createUnit(QStringLiteral("Length: m/cm"), d));
    runSync(units->createUnit(QStringLiteral("Weight"), d));
    auto *screen = new UnitListScreen(new UnitListController(units), &host);
    screen->resize(1400, 900);
    screen->show();
    UnitListController *c = screen->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->units().size() == 2; }, kWaitMs));

    // Saving one set offers a plain file name; where no file can be
    // written it says nothing of its own.
    EXPECT_TRUE(runSync(screen->saveUnitToFile(c->units()[0])));
    EXPECT_EQ(proposedNames.last(), QStringLiteral("Length m_cm.json"));
    EXPECT_EQ(saveTitles.last(), kitTranslate(QStringLiteral("admin_unit_save_to_file")));
    unwritable = true;
    EXPECT_FALSE(runSync(screen->saveUnitToFile(c->units()[0])));
    unwritable = false;
    EXPECT_TRUE(sink.errors.isEmpty());

    // The selection goes to "units.json"; cancelled or saved, it is cleared.
    runSync(c->selectAllFilteredAsync());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->bulkDeleteButton()->isEnabled(); }, kWaitMs));
    runSync(screen->saveSelectedUnitsToFile());
    EXPECT_EQ(proposedNames.last(), QStringLiteral("units.json"));
    EXPECT_EQ(saveTitles.last(), kitTranslate(QStringLiteral("admin_unit_save_selected_to_file")));
    EXPECT_TRUE(c->selectedUnitIds().isEmpty());
    const QByteArray saved = read(QStringLiteral("units.json"));
    ASSERT_TRUE(saved.startsWith("[\n"));

    // Imports: nothing picked, an empty file, broken JSON: no request.
    const auto before = service.recorder().count("/morlan.UnitsService/CreateJSON");
    openPath.clear();
    runSync(screen->importFromFile());
    openPath = write(QStringLiteral("empty.json"), QByteArray());
    runSync(screen->importFromFile());
    openPath = write(QStringLiteral("broken.json"), "[{\"name\": ");
    runSync(screen->importFromFile());
    EXPECT_EQ(service.recorder().count("/morlan.UnitsService/CreateJSON"), before);
    EXPECT_EQ(sink.errors.size(), 1);

    // The saved file imports back as it is.
    openPath = dir.filePath(QStringLiteral("units.json"));
    runSync(screen->importFromFile());
    EXPECT_EQ(service.recorder().count("/morlan.UnitsService/CreateJSON"), before + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->units().size() == 4; }, kWaitMs));

    // The page closed while its save dialog is open: nothing of it is touched afterwards.
    runSync(c->selectAllFilteredAsync());
    whileSaving = [&] { delete screen; };
    runSync(screen->saveSelectedUnitsToFile());
}

TEST_F(CatalogueScreensTest, TheUnitSelectionCountFollowsALanguageChange) {
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    const auto language = [](const char* code) { return Language::getLanguageFromCode(QString::fromLatin1(code)); };
    runSync(Translator::changeLanguage(language("en")));
    auto units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    UnitData d;
    d.base = UnitItem{QStringLiteral("m"), QStringLiteral("metre"), QStringLiteral("1")};
    runSync(units->createUnit(QStringLiteral("Length"), d));
    auto *screen = new UnitListScreen(new UnitListController(units), &host);
    screen->show();
    UnitListController *c = screen->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->units().size() == 1; }, kWaitMs));
    c->setUnitSelected(c->units()[0].id, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectionText()->text() == QStringLiteral("Selected - 1"); },
                                kWaitMs))
        << screen->selectionText()->text().toStdString();

    // As the language menu changes it.
    runSync(ThemeCustomizer::changeLanguage(language("ru")));
    ThemeCustomizer::notify();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screen->selectionText()->text() == QStringLiteral("Выбрано - 1"); }, kWaitMs))
        << screen->selectionText()->text().toStdString();
    runSync(ThemeCustomizer::changeLanguage(language("en")));
    delete screen;

    // The product list's count as well (it stayed in the language it was
    // built in).
    ProductListServices s;
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    s.mayWrite = [] { return true; };
    auto *products = new ProductListScreen(new ProductListController(s), &host);
    products->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return products->selectionText()->text() == QStringLiteral("Selected - 0"); },
                                kWaitMs))
        << products->selectionText()->text().toStdString();
    runSync(ThemeCustomizer::changeLanguage(language("ru")));
    ThemeCustomizer::notify();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return products->selectionText()->text() == QStringLiteral("Выбрано - 0"); }, kWaitMs))
        << products->selectionText()->text().toStdString();
    runSync(ThemeCustomizer::changeLanguage(language("en")));
    delete products;
}

TEST_F(CatalogueScreensTest, TheUnitsRefreshKeepsItsRowsWhenTheServiceIsDown) {
    auto units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    UnitData d;
    d.base = UnitItem{QStringLiteral("m"), QStringLiteral("metre"), QStringLiteral("1")};
    runSync(units->createUnit(QStringLiteral("Length"), d));
    runSync(units->createUnit(QStringLiteral("Weight"), d));
    auto *screen = new UnitListScreen(new UnitListController(units), &host);
    screen->resize(1400, 900);
    screen->show();
    expectRefreshKeepsTheRowsWhenTheServiceIsDown(service, screen, "unitListRefresh", "/morlan.UnitsService/List", 2,
                                                  [&] { runSync(units->createUnit(QStringLiteral("Volume"), d)); });
    delete screen;
}

TEST_F(CatalogueScreensTest, ProductCsvImportThroughTheDialect) {
    // The column captions come from the translation files.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    const ProductListServices s = productServices();
    // Shown as the page host shows it: filling a laid-out window.
    auto *screen = new ProductListScreen(new ProductListController(s));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    ProductListController *c = screen->controller();

    // A header that names other columns: refused before any request.
    openPath = write(QStringLiteral("bad.csv"), "a;b;c\n1;2;3\n");
    runSync(screen->importFromFile());
    EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), 0u);
    ASSERT_EQ(sink.errors.size(), 1);

    // English captions, ";" and a BOM, as a spreadsheet saves them.
    openPath = write(QStringLiteral("good.csv"),
                     "\xEF\xBB\xBFName;Full name;Model;Article;Description;Manufacturer INN;Unit\r\n"
                     "Bolt;Bolt M8;M8;A-1;;;pcs/pieces\r\n"
                     "\r\n"
                     "Nut;\"Nut; hex\";M8;A-2;;;pcs\r\n");
    runSync(screen->importFromFile());
    EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), 1u) << sink.errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->products().size() == 2; }, kWaitMs));

    // The client's own export (nine columns, the header in the interface's
    // language, ";", a BOM, CR LF) imports back, in either language; its
    // planned quantity and note are read and left out.
    for (const char *code : {"ru", "en"}) {
        SCOPED_TRACE(code);
        runSync(Translator::changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code))));
        const qsizetype shown = c->products().size();
        const auto sent = service.recorder().count("/morlan.WsProductsService/CreateCSV");
        c->setProductSelected(c->products()[0].id, true);
        c->setProductSelected(c->products()[1].id, true);
        runSync(screen->saveSelectedProductsToFile());
        const QByteArray exported = read(QStringLiteral("products.csv"));
        ASSERT_EQ(exported.left(exported.indexOf('\r')).count(';'), 8) << exported.toStdString();
        openPath = dir.filePath(QStringLiteral("products.csv"));
        sink.errors.clear();
        runSync(screen->importFromFile());
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), sent + 1);
        const auto *request = service.recorder()
                                  .last("/morlan.WsProductsService/CreateCSV")
                                  ->requestAs<morlan::CreateProductCSVRequest>();
        EXPECT_EQ(QByteArray::fromStdString(request->data()).left(request->data().find('\n')),
                  "name,full_name,model,article,description,inn_manufacturer,unit");
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->products().size() == shown + 2; }, morlan::test::kWaitMs));
    }

    // The exported selection is named "products.csv" and clears the selection, also when cancelled.
    cancelSave = true;
    c->setProductSelected(c->products()[0].id, true);
    runSync(screen->saveSelectedProductsToFile());
    EXPECT_EQ(proposedNames.last(), QStringLiteral("products.csv"));
    EXPECT_FALSE(c->hasSelectedProducts());

    // The page closed while its save dialog is open: nothing of it is touched afterwards.
    c->setProductSelected(c->products()[0].id, true);
    whileSaving = [&] { delete screen; };
    runSync(screen->saveSelectedProductsToFile());
}

// The products of each demo workspace, saved with the product list's own
// export and imported back into the same workspace: the service takes every
// row (each manufacturer is one of its directory's).
TEST_F(CatalogueScreensTest, EachDemoWorkspaceImportsItsOwnProductExport) {
    const testservice::DemoSeed demo = testservice::seedDemo(service.state(), "demo-pass-1", "member-pass-1");
    userId = demo.ownerId;
    signIn();
    const auto storedIn = [this](const std::string &ws) {
        return service.state().with<testservice::ProductsState>([&ws](testservice::ProductsState &s) {
            return std::count_if(s.products.begin(), s.products.end(),
                                 [&ws](const auto &entry) { return entry.second.workspaceid() == ws; });
        });
    };
    for (const std::string &ws : {demo.workspaceId, demo.shopId}) {
        SCOPED_TRACE(ws);
        wsTokens->save(TokenPair{QString::fromStdString(testservice::issueWorkspaceAccessToken(service.state(), userId, ws)),
                                 QStringLiteral("ws-refresh")});
        ProductListScreen *screen = showProductList(productServices());
        ProductListController *c = screen->controller();
        const auto before = storedIn(ws);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->products().size() == before; }, kWaitMs));
        runSync(c->selectAllFilteredAsync());
        ASSERT_EQ(c->selectedProductsCount(), before);
        runSync(screen->saveSelectedProductsToFile());
        openPath = dir.filePath(QStringLiteral("products.csv"));
        sink.errors.clear();
        sink.infos.clear();
        runSync(screen->importFromFile());
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sink.infos.size(), 1);
        EXPECT_EQ(storedIn(ws), 2 * before) << "every exported product is made again";
        delete screen;
    }
}

// An import of several chunks the service stops answering, midway or at
// its first chunk, says how many rows are stored and from which line of the
// file nothing is.
TEST_F(CatalogueScreensTest, AProductImportCutOffMidwaySaysHowFarItGot) {
    const ProductListServices s = productServices();
    auto *screen = showProductList(s);

    // A "sep=" line and a blank one before the header (line 3); rows of 100
    // bytes each, one of them with a cell over two lines, so the first
    // chunk holds a known number of file lines.
    const QByteArray header = "name,full_name,model,article,description,inn_manufacturer,unit";
    QByteArray file = "sep=,\r\n\r\n" + header + "\r\n";
    const auto row = [](int i) -> QByteArray {
        const QByteArray r = "Bolt " + QByteArray::number(i).rightJustified(6, '0') + ",,,,,,pcs";
        return r + QByteArray(99 - r.size(), ' ') + '\n';
    };
    file += "\"Two\nlines\",,,,,,pcs" + QByteArray(99 - 20, ' ') + '\n'; // two file lines, one record
    const int rows = 8000;
    for (int i = 1; i < rows; ++i)
        file += row(i);
    const qsizetype perChunk = (ProductCsv::kChunkLimit - header.size() - 1) / 100;
    openPath = write(QStringLiteral("long.csv"), file);

    const struct {
        const char *name;
        int chunksAnswered;
        int storedRows;
        int firstLineNotStored;
    } cases[] = {
        // The header, the records, the extra line of the first.
        {"the second chunk lost", 1, int(perChunk), 3 + 1 + int(perChunk) + 1},
        {"the first chunk lost", 0, 0, 3 + 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.recorder().clear();
        sink.errors.clear();
        sink.infos.clear();
        const qint64 before = runSync(s.products->listProducts(1, 1, std::nullopt)).total;
        if (c.chunksAnswered > 0)
            service.faults().add("/morlan.WsProductsService/CreateCSV", testservice::Fault{}, c.chunksAnswered);
        service.faults().failNext("/morlan.WsProductsService/CreateCSV",
                                  grpc::Status(grpc::StatusCode::UNAVAILABLE, "gone"));
        runSync(screen->importFromFile());
        EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), std::size_t(c.chunksAnswered + 1));
        ASSERT_EQ(sink.errors.size(), 1) << sink.errors.join(QLatin1Char('|')).toStdString();
        const QString told = sink.errors.first();
        EXPECT_TRUE(told.contains(QStringLiteral("Rows stored: %1.").arg(c.storedRows))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("from line %1 on").arg(c.firstLineNotStored))) << told.toStdString();
        EXPECT_TRUE(sink.infos.isEmpty());
        // What the message says is what the service holds.
        EXPECT_EQ(runSync(s.products->listProducts(1, 1, std::nullopt)).total - before, c.storedRows);
    }
    delete screen;
}

// What an import says of its file: an empty one, one of blank lines or of
// its header only sends nothing and says why; rows the service refuses are
// listed with their reasons in one warning, kept until it is closed.
TEST_F(CatalogueScreensTest, AProductImportSaysWhatBecameOfItsFile) {
    auto *screen = showProductList(productServices());
    const QByteArray header = "name,full_name,model,article,description,inn_manufacturer,unit\r\n";
    const QString empty = QStringLiteral("The file is empty: there is nothing to import");
    const struct {
        const char *file;
        QByteArray bytes;
        AppMessageStatus status;
        QString text;
        std::size_t requests;
    } cases[] = {
        {"empty", QByteArray(), AppMessageStatus::error, empty, 0},
        {"blank lines", "\r\n \r\n", AppMessageStatus::error, empty, 0},
        {"header only", header, AppMessageStatus::error,
         QStringLiteral("The file holds only its header: there are no rows to import"), 0},
        {"a refused row", header + "Bolt,,,,,,pcs\r\n,nameless,,,,,pcs\r\n", AppMessageStatus::warn,
         QStringLiteral("Products imported (1)\nRows not imported: 1\nline 3: the name is empty"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        sink.shown.clear();
        openPath = write(QString::fromLatin1(c.file) + QStringLiteral(".csv"), c.bytes);
        const std::size_t before = service.recorder().count("/morlan.WsProductsService/CreateCSV");
        runSync(screen->importFromFile());
        EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV") - before, c.requests);
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown.first().status, c.status);
        EXPECT_EQ(sink.shown.first().text, c.text);
        // What lists rows to act on stays until it is closed.
        EXPECT_EQ(sink.shown.first().keptUntilClosed, c.requests > 0);
    }
    delete screen;
}

// Leaving the page while an import is out: the import goes on to its last
// chunk and says what it stored through the notifier, and the page opened
// meanwhile shows it.
TEST_F(CatalogueScreensTest, AProductImportGoesOnAfterItsPageIsLeft) {
    const ProductListServices s = productServices();
    auto *screen = showProductList(s);
    QPointer<ProductListController> controller(screen->controller());

    // Rows of 100 bytes: three chunks.
    QByteArray file = "name,full_name,model,article,description,inn_manufacturer,unit\n";
    const int rows = int(ProductCsv::kChunkLimit / 100) * 2 + 10;
    for (int i = 1; i <= rows; ++i) {
        const QByteArray r = "Bolt " + QByteArray::number(i).rightJustified(6, '0') + ",,,,,,pcs";
        file += r + QByteArray(99 - r.size(), ' ') + '\n';
    }
    openPath = write(QStringLiteral("long.csv"), file);
    service.faults().add("/morlan.WsProductsService/CreateCSV", testservice::Fault{}); // the first chunk answers
    const auto gate = service.faults().holdNext("/morlan.WsProductsService/CreateCSV");
    QCoro::Task<void> importing = screen->importFromFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));

    delete screen;
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isNull(); }, kWaitMs));
    // The page opened again shows what the import stored when it ends.
    auto *again = showProductList(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->controller()->page == 1 && !again->controller()->isLoading(); },
                                kWaitMs));
    const int shownBefore = again->controller()->total;
    gate->open();
    runSync(std::move(importing));
    EXPECT_LT(shownBefore, rows);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->controller()->total == rows; }, kWaitMs))
        << again->controller()->total;
    delete again;
    EXPECT_EQ(service.recorder().count("/morlan.WsProductsService/CreateCSV"), 3u);
    EXPECT_EQ(sink.infos, QStringList{QStringLiteral("Products imported (%1)").arg(rows)});
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'|').toStdString();
    EXPECT_EQ(runSync(s.products->listProducts(1, 1, std::nullopt)).total, rows);
}

TEST(CatalogueFabTest, ItemsFollowTheirOwnIntervalsAndAnActionCanWaitForTheClose)
{
    int copies = 0;
    QList<CatalogueFab::Item> items{{QStringLiteral("admin_unit_add_from_file"), QStringLiteral("file"), {}, 0.2, 1.0},
                                    {QStringLiteral("admin_unit_copy"), QStringLiteral("copy"), [&] { ++copies; }, 0.1, 0.8},
                                    {QStringLiteral("admin_unit_add_manual"), QStringLiteral("manual"), {}, 0.0, 0.6}};
    CatalogueFab fab(QStringLiteral("fab"), items, true);
    fab.show();
    EXPECT_FALSE(fab.itemButtons()[1]->isVisibleTo(&fab)) << "closed: hidden, no room taken";

    fab.setOpen(true);
    fab.animation()->pause();
    // Each item starts at its own point of the run: the lowest first.
    fab.animation()->setCurrentTime(int(0.15 * CatalogueFab::kDurationMs));
    EXPECT_GT(fab.itemValue(2), 0.0);
    EXPECT_GT(fab.itemValue(1), 0.0);
    EXPECT_EQ(fab.itemValue(0), 0.0);
    EXPECT_FALSE(fab.itemButtons()[0]->isVisibleTo(&fab));
    fab.animation()->setCurrentTime(int(0.6 * CatalogueFab::kDurationMs));
    EXPECT_DOUBLE_EQ(fab.itemValue(2), 1.0);
    EXPECT_LT(fab.itemValue(1), 1.0);
    EXPECT_LT(fab.itemValue(0), fab.itemValue(1));
    fab.animation()->setCurrentTime(CatalogueFab::kDurationMs);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(fab.itemValue(i), 1.0);
    fab.animation()->stop();

    // The copy runs once the closing run has ended, not before.
    fab.itemButtons()[1]->click();
    EXPECT_FALSE(fab.isOpen());
    EXPECT_EQ(copies, 0);
    QTRY_COMPARE_WITH_TIMEOUT(copies, 1, kWaitMs);

    // Opening again while it closes drops the waiting action.
    const auto runEnded = [&] { return fab.animation()->state() == QAbstractAnimation::Stopped; };
    fab.setOpen(true);
    ASSERT_TRUE(QTest::qWaitFor(runEnded, kWaitMs));
    fab.itemButtons()[1]->click();
    fab.setOpen(true);
    // The action would run as the run ends: it has ended.
    ASSERT_TRUE(QTest::qWaitFor(runEnded, kWaitMs));
    EXPECT_EQ(copies, 1);

    // While submitting, nothing runs.
    fab.setSubmitting(true);
    fab.itemButtons()[1]->click();
    ASSERT_TRUE(QTest::qWaitFor(runEnded, kWaitMs));
    EXPECT_EQ(copies, 1);
}

TEST_F(CatalogueScreensTest, ManufacturerPanelOpensTheDirectoryCard)
{
    ProductListServices s;
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    bool mayWrite = true;
    s.mayWrite = [&] { return mayWrite; };
    Org maker;
    maker.inn = QStringLiteral("7700000001");
    maker.ogrn = QStringLiteral("1027700000000");
    maker.fullName = QStringLiteral("Maker");
    maker.source = QStringLiteral("db");
    runSync(s.orgs->createOrg(maker));
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    const ManufacturerCallbacks m = screen->manufacturerCallbacks();
    EXPECT_TRUE(m.contacts.openPhones && m.contacts.openEmails && m.contacts.openBranches
                && m.contacts.openBankAccounts);

    ProductFormDialog::Args args;
    args.manufacturerCallbacks = m;
    args.initialData.initialManufacturer = maker;
    auto *form = new ProductFormDialog(&host, args);
    form->show();
    auto *edit = form->findChild<QToolButton *>(QStringLiteral("editManufacturer"));
    ASSERT_NE(edit, nullptr);
    form->editManufacturer();
    OrgCardDialog *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((card = qobject_cast<OrgCardDialog *>(w)) && card->isVisible())
                return true;
        return false;
    }, kWaitMs));

    // Without manager rights the card's save is refused before any call.
    mayWrite = false;
    card->field(QStringLiteral("fullName"))->setText(QStringLiteral("Maker Renamed"));
    service.recorder().clear();
    runSync(card->doSave());
    EXPECT_EQ(service.recorder().count("/morlan.OrgsService/Update"), 0u);
    EXPECT_EQ(form->manufacturer()->fullName, QStringLiteral("Maker"));

    // With them the directory takes it and the form shows the edited one.
    mayWrite = true;
    runSync(card->doSave());
    EXPECT_EQ(service.recorder().count("/morlan.OrgsService/Update"), 1u);
    EXPECT_EQ(form->manufacturer()->fullName, QStringLiteral("Maker Renamed"));
    EXPECT_EQ(runSync(s.orgs->getOrg(maker.inn)).fullName, QStringLiteral("Maker Renamed"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    QCoreApplication::processEvents();
    delete form;
    delete screen;
}

// The manufacturer's card closed while its save is out is deleted with its
// save callback; the save still ends and the product form takes the
// edited manufacturer.
TEST_F(CatalogueScreensTest, AManufacturerCardClosedWhileItsSaveIsOutLetsTheSaveEnd)
{
    ProductListServices s;
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.mayWrite = [] { return true; };
    Org maker;
    maker.inn = QStringLiteral("7700000001");
    maker.ogrn = QStringLiteral("1027700000000");
    maker.fullName = QStringLiteral("Maker");
    maker.source = QStringLiteral("db");
    runSync(s.orgs->createOrg(maker));
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    ProductFormDialog::Args args;
    args.manufacturerCallbacks = screen->manufacturerCallbacks();
    args.initialData.initialManufacturer = maker;
    auto *form = new ProductFormDialog(&host, args);
    form->show();
    auto edit = form->editManufacturer();
    QPointer<OrgCardDialog> card = morlan::test::shownDialog<OrgCardDialog>();
    ASSERT_TRUE(card);
    card->field(QStringLiteral("fullName"))->setText(QStringLiteral("Maker Renamed"));

    const auto gate = service.faults().holdNext("/morlan.OrgsService/Update");
    auto save = card->doSave();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    QTest::keyClick(card, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.isReady() && !card; }, kWaitMs));
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return save.isReady(); }, kWaitMs));
    EXPECT_EQ(form->manufacturer()->fullName, QStringLiteral("Maker Renamed"));
    EXPECT_EQ(runSync(s.orgs->getOrg(maker.inn)).fullName, QStringLiteral("Maker Renamed"));
    delete form;
    delete screen;
}

TEST_F(CatalogueScreensTest, ManufacturerContactsAreTheDirectorysAndNeedTheRights)
{
    ProductListServices s;
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    bool mayWrite = true;
    s.mayWrite = [&] { return mayWrite; };
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    ProductFormDialog::Args args;
    args.manufacturerCallbacks = screen->manufacturerCallbacks();
    auto *form = new ProductFormDialog(&host, args);
    form->show();
    expectManufacturerCardReachesTheDirectorysDialogs(service, form, mayWrite);
    delete form;
    delete screen;
}

// Saving a manufacturer leaves the texts the caller still holds whole: here
// the caller's string is the text's last owner once the save is done, and
// it must still be there to read.
TEST_F(CatalogueScreensTest, SavingAManufacturerLeavesTheCallersTextsWhole)
{
    ProductListServices s;
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.mayWrite = [] { return true; };
    ProductListController controller(s);
    QString inn = QString::fromLatin1("7700000092");
    {
        Org maker;
        maker.inn = inn;
        maker.ogrn = QStringLiteral("1027700000092");
        maker.fullName = QStringLiteral("Maker");
        (void)runSync(controller.updateOrg(std::move(maker)));
    }
    EXPECT_EQ(inn.constData()[0], QLatin1Char('7'));
    EXPECT_EQ(inn, QStringLiteral("7700000092"));
}

namespace {

// One page of nine products.
QCoro::Task<PickerPage> nineProducts(int, int, std::optional<QString>)
{
    PickerPage page;
    for (int i = 1; i <= 9; ++i)
        page.rows << PickerRow{QStringLiteral("Product %1").arg(i), QStringLiteral("Model"), QVariant(i)};
    page.total = 9;
    co_return page;
}

} // namespace

// The picker's counter names the rows the list shows, the one cut by its
// bottom edge included, not a count of whole rows of an assumed height.
TEST(PagedPickerCounter, CountsTheRowsShown)
{
    QWidget host;
    host.resize(1000, 900);
    host.show();
    PagedPickerDialog::Options options;
    options.title = QStringLiteral("Products");
    options.fetch = nineProducts;
    auto* dialog = new PagedPickerDialog(&host, options);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->list()->count() == 9; }, kWaitMs));
    const auto rowsShown = [dialog] {
        const QRect viewport = dialog->list()->viewport()->rect();
        int shown = 0;
        for (int i = 0; i < dialog->list()->count(); ++i) {
            if (dialog->list()->visualItemRect(dialog->list()->item(i)).intersects(viewport))
                ++shown;
        }
        return shown;
    };
    // The counter follows the list once it is laid out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rowsShown() > 0 && dialog->counterText() == QStringLiteral("%1 / 9").arg(rowsShown()); },
        kWaitMs))
        << dialog->counterText().toStdString();
    const int shown = rowsShown();
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 9) << "the list must scroll for the check to mean anything";
    EXPECT_EQ(dialog->counterText(), QStringLiteral("%1 / 9").arg(shown));
    delete dialog;
}

// At 1280 x 800 the picker holds its search, list and buttons without a
// scroll bar of its own; only a window too short for them scrolls.
TEST(PagedPickerSize, FitsAnOrdinaryWindowWithoutScrolling)
{
    QWidget host;
    host.resize(1280, 800);
    host.show();
    PagedPickerDialog::Options options;
    options.title = QStringLiteral("Выберите продукцию");
    options.fetch = nineProducts;
    options.onAdd = [](QWidget*) {};
    auto* dialog = new PagedPickerDialog(&host, options);
    dialog->show();
    // Loaded, and the rows in view counted after the list's layout.
    ASSERT_TRUE(QTest::qWaitFor(
        [dialog] { return dialog->list()->count() == 9 && !dialog->counterText().startsWith(QLatin1String("0 ")); },
        kWaitMs));
    QScrollBar* outer = dialog->scrollArea()->verticalScrollBar();
    EXPECT_EQ(outer->maximum(), 0) << "window " << dialog->height();
    host.resize(1280, 480);
    EXPECT_TRUE(QTest::qWaitFor([outer] { return outer->maximum() > 0; }, kWaitMs));
    delete dialog;
}

TEST_F(CatalogueScreensTest, AProductUpdateThatDoesNotGoThroughSaysSoOnce)
{
    ProductListServices s;
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    bool mayWrite = true;
    s.mayWrite = [&] { return mayWrite; };
    UnitData units;
    units.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    Product product;
    product.name = QStringLiteral("Bolt");
    product.id = runSync(s.products->createProduct(QString(), QString(), QString(), std::nullopt, QString(),
                                                   product.name, units));
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    const struct Case {
        const char *what;
        bool mayWrite;
        const char *failing; // the call the service refuses
        bool units;          // the units are saved, else the product's fields
    } cases[] = {
        {"fields without manager rights", false, nullptr, false},
        {"units without manager rights", false, nullptr, true},
        {"fields refused by the service", true, "/morlan.WsProductsService/Update", false},
        {"units refused by the service", true, "/morlan.WsProductsService/UpdateUnits", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mayWrite = c.mayWrite;
        if (c.failing)
            service.faults().failNext(c.failing, grpc::Status(grpc::StatusCode::INTERNAL, "down"));
        sink.errors.clear();
        if (c.units) {
            const UnitCallbacks u = screen->unitCallbacks(product.id);
            EXPECT_FALSE(runSync(u.saveUnitData(&host, QString(), units)));
        } else {
            screen->showEditProductDialog(product);
            ProductFormDialog *form = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if ((form = qobject_cast<ProductFormDialog *>(w)) && form->isVisible())
                        return true;
                return false;
            }, kWaitMs));
            runSync(form->doSubmit());
            EXPECT_TRUE(form->isVisible()); // kept open with what was typed
            form->reject();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(sink.errors.size(), 1) << sink.errors.join(u'|').toStdString();
        EXPECT_TRUE(sink.infos.isEmpty());
    }
    delete screen;
}

// The save-and-cancel stack of the unit-set form and the picker's add and
// cancel are two buttons of the column's width: the outlined one was as
// narrow as its label.
TEST(CatalogueButtonStacks, TheOutlinedButtonIsAsWideAsThePrimaryOne)
{
    QWidget host;
    host.resize(1000, 900);
    host.show();
    auto* unitForm = new UnitFormDialog(&host, UnitCreateDialogOptions{},
                                        [](QWidget*, QString, UnitData) -> QCoro::Task<bool> { co_return false; });
    PagedPickerDialog::Options options;
    options.title = QStringLiteral("Products");
    options.fetch = [](int, int, std::optional<QString>) -> QCoro::Task<PickerPage> { co_return PickerPage{}; };
    options.onAdd = [](QWidget*) {};
    auto* picker = new PagedPickerDialog(&host, options);
    for (QWidget* dialog : {static_cast<QWidget*>(unitForm), static_cast<QWidget*>(picker)}) {
        dialog->show();
        auto* primary = dialog->findChild<FormPrimaryButton*>();
        auto* outlined = dialog->findChild<FormOutlinedButton*>();
        ASSERT_TRUE(primary && outlined);
        EXPECT_TRUE(QTest::qWaitFor([&] { return primary->width() == 260 && outlined->width() == 260; }, kWaitMs))
            << dialog->metaObject()->className() << " " << primary->width() << " " << outlined->width();
    }
    delete unitForm;
    delete picker;
}
