// Screenshots of the stock screen (tree, balances, the move, inventory and
// picker dialogs) over the local test service, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR [MORLAN_SHOTS_THEME=dark] [MORLAN_SHOTS_WIDTH=800] [MORLAN_SHOTS_LANG=ru]
//     xvfb-run -a build/ci/tests/screens/stocks/stocks_screenshots
#include "../../data/workspace_fixture.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/shared/stocks/stock_quantities_dialog.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "screens/shared/stocks/edit_supply_plan_dialog.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "support/screenshot_session.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using morlan::test::runSync;
using morlan::test::ScreenshotSession;
using morlan::test::settle;

namespace {

// Walks the stock screen and its dialogs through one fixed script and saves a picture at each
// stage. The test first fills the local service with products, stocks and journal entries, then
// drives a real controller and screen over it. The dialogs take their rows from what is ticked in
// the controller, so selecting a stock and ticking its products has to come before they are built.
// Each dialog is shown, filled, shot and deleted before the next one. The script compares nothing:
// its result is the pictures, to be looked at by a person.
class StocksShots : public WorkspaceFixture {};

} // namespace

TEST_F(StocksShots, Screens)
{
    const ScreenshotSession shots(QStringLiteral(MORLAN_SOURCE_ROOT));
    const QString& lang = shots.lang();
    const bool dark = ScreenshotSession::darkAsked();
    // The theme is set before any widget exists, so the whole screen is built in it and none of it
    // has to follow a later change.
    ThemeCustomizer::setTheme(dark ? ThemeMode::dark : ThemeMode::light);
    // An unset variable, text that is no number, zero and a negative width all fall back to 1400,
    // because qEnvironmentVariableIntValue returns 0 for what it cannot parse.
    const int width = qEnvironmentVariableIntValue("MORLAN_SHOTS_WIDTH") > 0
                          ? qEnvironmentVariableIntValue("MORLAN_SHOTS_WIDTH")
                          : 1400;
    // Dark at width 800 in Russian gives "_dark_800_ru", so runs with different settings write
    // different file names.
    const QString suffix = QStringLiteral("_") + (dark ? QStringLiteral("dark") : QStringLiteral("light"))
                           + QStringLiteral("_") + QString::number(width) + QStringLiteral("_") + lang;
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));
    connectWorkspace();

    // The ids p1 to p4 come back below in the journal entries, the ticked rows and the quantities
    // typed into the dialogs.
    addProducts({{"p1", "Bolt M8x40", "BLT-840"},
                 {"p2", "Nut M8", "NUT-8"},
                 {"p3", "Copper cable VVG 3x2.5", "CBL-325"},
                 {"p4", "Cement M500", "CEM-500"}});
    const QString central = createTopStock(QStringLiteral("Central warehouse"), true);
    const QString site = createTopStock(QStringLiteral("Site A"));
    createTopStock(QStringLiteral("Site B"));
    runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Hall 1"), QStringLiteral("1.1"), false));
    runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Cold room"), QStringLiteral("1.2"), false));
    runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Store room"), QStringLiteral("2.1"), false));
    // Quantities go in as text, so 310.25 reaches the service as written, without a detour through
    // a double.
    const auto in = [&](const QString& stock, const char* p, const char* q) {
        runSync(stocks->createJournalEntry(QString::fromLatin1(p), QString::fromLatin1(q), stock, me()));
    };
    in(central, "p1", "1200");
    in(central, "p2", "1450.5");
    in(central, "p3", "310.25");
    in(central, "p4", "42");
    // Two entries build up one balance: 0.1 and 0.2 added as doubles give 0.30000000000000004, so
    // a sum made that way would show its tail in the picture.
    in(site, "p1", "0.1");
    in(site, "p1", "0.2");
    in(site, "p3", "12");
    // The id of Site B was not kept when it was created, so the stock is found again by name.
    // Blocked, it becomes the row that the picker's canSelect refuses.
    for (const Stock& s : runSync(stocks->listTopLevelStocks()))
        if (s.name == QLatin1String("Site B"))
            runSync(stocks->blockStock(s.id));

    WsStockListServices services;
    services.stocks = stocks;
    services.users = user;
    services.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    // Products are read with wsTokens while the organisations above use tokens; swapping the two
    // would send the calls with the wrong session.
    services.products =
        std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    services.mayWrite = [] { return true; };

    auto* controller = new WsStockListController(services);
    auto* screen = new WsStockListScreen(controller);
    QWidget& host = ScreenshotSession::host(screen, QSize(width, 860));
    settle();
    // The tree has to be loaded first, since the calls below look their nodes up in it by id. Each
    // call looks its node up afresh instead of keeping a pointer from an earlier state of the
    // tree.
    runSync(controller->loadTree());
    runSync(controller->toggleNode(controller->tree()->findNodeById(central)));
    runSync(controller->selectNode(controller->tree()->findNodeById(central)));
    // These two ticks decide the rows of the move and inventory dialogs, which are filled from
    // tickedProducts().
    controller->setSelectedProductIds({QStringLiteral("p1"), QStringLiteral("p3")});
    ScreenshotSession::shoot(&host, QStringLiteral("stock_screen") + suffix);

    runSync(controller->toggleCheck(controller->tree()->findNodeById(site)));
    runSync(controller->toggleCheck(controller->tree()->findNodeById(central)));
    ScreenshotSession::shoot(&host, QStringLiteral("stock_screen_checked") + suffix);
    // Leaves the view of checked stocks for a single selected one. The ticks are set again after
    // the selection, so that the dialogs open with p1 and p3 of the Central warehouse.
    controller->selectRoot();
    runSync(controller->selectNode(controller->tree()->findNodeById(central)));
    controller->setSelectedProductIds({QStringLiteral("p1"), QStringLiteral("p3")});

    auto* move = new StockQuantitiesDialog(
        screen, StockQuantitiesDialog::Mode::move,
        [](ProductQuantities, std::optional<QString>, std::optional<QStringList>) -> QCoro::Task<bool> {
            // Nothing is saved from this dialog; the function is there because the constructor
            // takes one, and it would report a failed save.
            co_return false;
        },
        controller->tickedProducts(), Translator::translate(QStringLiteral("ws_stock_transfer")),
        Translator::translate(QStringLiteral("ws_stock_from_stock")) + QStringLiteral(" Central warehouse"),
        Translator::translate(QStringLiteral("ws_stock_transfer")));
    move->show();
    settle();
    // The first quantity, typed with a comma, lies within the 1200 in stock; the second, 400,
    // exceeds the 310.25 of p3, so one picture shows both cases.
    move->setQuantityText(QStringLiteral("p1"), QStringLiteral("250,5"));
    move->setQuantityText(QStringLiteral("p3"), QStringLiteral("400"));
    ScreenshotSession::shoot(&host, QStringLiteral("stock_move_dialog") + suffix);
    // Deleted at once, so that the dialog does not appear in the pictures that follow.
    delete move;

    auto* inventory = new StockQuantitiesDialog(
        screen, StockQuantitiesDialog::Mode::inventory,
        [](ProductQuantities, std::optional<QString>, std::optional<QStringList>) -> QCoro::Task<bool> {
            co_return false;
        },
        controller->tickedProducts(), Translator::translate(QStringLiteral("ws_stock_inventory")),
        Translator::translate(QStringLiteral("ws_stock_inventory")) + QStringLiteral(": Central warehouse"),
        Translator::translate(QStringLiteral("ws_stock_inventory")));
    inventory->show();
    settle();
    // A count of 1198 against the posted 1200 gives a difference of 2, while p3 stays as the
    // dialog opened it.
    inventory->setQuantityText(QStringLiteral("p1"), QStringLiteral("1198"));
    ScreenshotSession::shoot(&host, QStringLiteral("stock_inventory_dialog") + suffix);
    delete inventory;

    // The arrival of a product while its save runs: the fields and the note
    // with its documents are locked.
    Product bolt;
    // A local product that shares the id and name of the stored p1 but has its own model and
    // units; the service's copy is not changed.
    bolt.id = QStringLiteral("p1");
    bolt.name = QStringLiteral("Bolt M8x40");
    bolt.model = QStringLiteral("M8x40");
    bolt.article = QStringLiteral("BLT-840");
    UnitData pieces;
    pieces.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("piece"), QStringLiteral("1")};
    // One box makes 1,5 pieces: a factor written with a comma, and a fraction although the
    // precision is 0.
    pieces.additional.append({QStringLiteral("box"), UnitItem{QStringLiteral("box"), QStringLiteral("box"),
                                                              QStringLiteral("1,5")}});
    pieces.precision = 0;
    bolt.units = pieces;
    // The dialog calls this in the middle of its own save, which is the one moment the locked
    // state can be shot. Returning false ends the save as a failed one.
    const AddProductFunction shootWhileSaving = [&](QString, QString, std::optional<QString>,
                                                    std::optional<QStringList>) -> QCoro::Task<bool> {
        ScreenshotSession::shoot(&host, QStringLiteral("stock_add_product_saving") + suffix);
        co_return false;
    };
    auto* arrival = new AddProductToStockDialog(screen, bolt, {}, shootWhileSaving, {},
                                                QStringLiteral("Central warehouse"), QString(), {});
    arrival->show();
    settle();
    // A quantity is needed here: without one the save is refused before the function above is
    // reached, as the last arrival dialog below shows.
    arrival->quantityEdit()->setText(QStringLiteral("12"));
    if (auto* note = qobject_cast<QPlainTextEdit*>(arrival->noteBlock()->noteField()))
        note->setPlainText(QStringLiteral("Delivery 14"));
    // Runs the save to its end; the picture is taken inside this call, so no shot follows it.
    runSync(arrival->save());
    delete arrival;

    // Both pickers below use these options, so the second differs in its failing load and its
    // empty title. The callbacks hold the plain controller pointer, which has to outlive them.
    StockPickerTree::Options o;
    o.loadTopLevel = [controller]() { return controller->listTopStocks(); };
    o.loadChildren = [controller](QString id) { return controller->listChildStocks(id); };
    o.autoExpandTopLevel = true;
    o.canSelect = [](const Stock& s) { return !s.isBlocked; };
    // Titled as the move of a stock is.
    auto* picker = new StockPickerDialog(
        screen, Translator::translate(QStringLiteral("ws_stock_move_title"), {{QStringLiteral("name"), QStringLiteral("Hall 1")}}),
        o);
    picker->show();
    settle();
    // Picks the second visible row. With a single row value(1) yields a null node instead of
    // reading past the end of the list.
    if (!picker->rowList()->rows().isEmpty())
        picker->tree()->select(picker->tree()->flatVisible().value(1));
    ScreenshotSession::shoot(&host, QStringLiteral("stock_picker") + suffix);
    delete picker;

    // A picker whose stocks could not be loaded: said so, with the retry.
    service.faults().failNext("/morlan.WsStocksService/ListTopLevelStocks",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // The failure is armed before the picker is built, because the picker starts loading by
    // itself.
    auto* failedPicker = new StockPickerDialog(screen, QString(), o);
    failedPicker->show();
    settle();
    ScreenshotSession::shoot(&host, QStringLiteral("stock_picker_failed") + suffix);
    delete failedPicker;

    // A planned quantity of "." and an arrival without a quantity, refused
    // with the reason under the field.
    auto* plan = new EditSupplyPlanDialog(
        screen, std::nullopt, QStringLiteral("4"),
        [](QString, std::optional<QString>) -> QCoro::Task<bool> { co_return false; }, QStringLiteral("Bolt M8x40"),
        QStringLiteral("Central warehouse"));
    plan->show();
    // A lone separator is neither empty nor a number, so it gets past a check for blank text
    // alone.
    plan->quantityEdit()->setText(QStringLiteral("."));
    runSync(plan->save());
    ScreenshotSession::shoot(&host, QStringLiteral("supply_plan_quantity_refused") + suffix);
    delete plan;
    // Takes the same save function as before: if the missing quantity were let through, the
    // earlier picture of the running save would be written again.
    auto* empty = new AddProductToStockDialog(screen, bolt, {}, shootWhileSaving, {},
                                              QStringLiteral("Central warehouse"), QString(), {});
    empty->show();
    settle();
    runSync(empty->save());
    ScreenshotSession::shoot(&host, QStringLiteral("stock_add_product_no_quantity") + suffix);
    delete empty;

    // The product picker of a service that does not answer.
    ProductSearchDialogArgs search;
    search.title = QStringLiteral("Products");
    search.fetchPage = [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> {
        throw std::runtime_error("down");
        // Never reached, but the co_return makes the lambda a coroutine: the exception then
        // travels in the task and surfaces where the dialog awaits it, as a failed request would.
        co_return PaginatedProducts{};
    };
    auto* products = createProductSearchDialog(screen, search);
    products->show();
    settle();
    ScreenshotSession::shoot(&host, QStringLiteral("product_picker_failed") + suffix);
    delete products;
}
