// Screenshots of the unit-set list, the product list, the product form and
// the analogues, over the local test service, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR xvfb-run -a build/ci/tests/screens/catalogue/catalogue_screenshots [--lang=ru]
#include "support/grab_with_dialogs.h"
#include "support/shown_dialog.h"
#include "../../data/authorized_client_fixture.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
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
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/catalogue/unit_list_screen.h"
#include "core/storage/theme_customizer.h"
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_view.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

using morlan::test::runSync;

namespace {

// Runs the event loop for 40 rounds of at least 25 ms, about a second in all, so that replies from
// the service, queued layout work and short animations can finish. It watches no condition; a step
// that may take longer needs its own wait before the picture.
void settle()
{
    for (int i = 0; i < 40; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(25);
    }
}

// Writes the picture as a PNG into the MORLAN_SHOTS folder, or into "shots" under the working
// directory, and prints the path. The folder must already exist, because QPixmap::save creates
// none.
void save(const QPixmap &picture, const QString &name)
{
    const QString path = QDir(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots"))).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Settles before grabbing, so callers can use it straight after show() or a change of state.
void shoot(QWidget *host, const QString &name)
{
    settle();
    save(morlan::test::grabWithDialogs(host), name);
}

// What the display shows over the host, every window in its real stacking
// order (the floating messages included).
void shootScreen(QWidget *host, const QString &name)
{
    settle();
    // grabWindow(0, ...) reads the screen itself, so the host's corner has to be mapped to global
    // coordinates first. The host must be on the primary screen and shown.
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    save(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()), name);
}

// Builds unit data from UTF-8 literals. The base unit gets the factor "1", and each extra is a
// triple of short name, full name and factor, with the short name used twice: as the entry's key
// and inside its UnitItem. For example {"cm", "centimetre", "0.01"} beside the base "m" makes one
// centimetre 0.01 of a metre. Factors stay text throughout.
UnitData set(const char *base, const char *full, int precision, std::initializer_list<std::array<const char *, 3>> extra)
{
    UnitData d;
    d.base = UnitItem{QString::fromUtf8(base), QString::fromUtf8(full), QStringLiteral("1")};
    d.precision = precision;
    for (const auto &[n, f, t] : extra)
        d.additional.append({QString::fromUtf8(n), UnitItem{QString::fromUtf8(n), QString::fromUtf8(f), QString::fromUtf8(t)}});
    return d;
}

class CatalogueShots : public AuthorizedClientFixture {};

} // namespace

// The pictures are the result; nothing is asserted. All steps share one service and one host
// window, and later ones pick rows by position, so adding or reordering seeded data can change
// what the later pictures show.
TEST_F(CatalogueShots, Screens)
{
    // Has to come before the first save().
    QDir().mkpath(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots")));
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    AppFonts::load();
    AppStyle::init();
    // Applies the palette of the theme switched to, as the program's notifier does.
    AppNotifier notifier;
    const bool dark = qEnvironmentVariable("MORLAN_SHOTS_THEME") == QLatin1String("dark");
    // Switched only once the notifier above exists, since that is what applies the palette.
    ThemeCustomizer::setTheme(dark ? ThemeMode::dark : ThemeMode::light);
    // This value also ends every picture's name, so light and dark runs, for example "en" and
    // "en_dark", can write to one folder without overwriting each other.
    const QString lang = qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en")) +
                         (dark ? QStringLiteral("_dark") : QString());
    runSync(Translator::changeLanguage(Language::getLanguageFromCode(lang)));
    // The session is a single shared instance, so the workspace and the member's rights are set
    // before any screen is built.
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-shots"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));

    connectWorkspace();
    ProductListServices s;
    // Products and workspace units are called with wsTokens, while organisations, workspace
    // organisations and plain units use tokens. Keep the pairing when adding a repository.
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    s.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    s.wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
    s.mayWrite = [] { return true; };

    // The three sets differ in precision (0, 2 and 3) and in the number of extra units (two, one
    // and none), so one list shows each shape. Here a box of 120 pieces equals 12 packs of 10.
    runSync(s.units->createUnit(QStringLiteral("Штуки"), set("шт", "штука", 0, {{"уп", "упаковка", "10"}, {"кор", "коробка", "120"}})));
    runSync(s.units->createUnit(QStringLiteral("Length"), set("m", "metre", 2, {{"cm", "centimetre", "0.01"}})));
    runSync(s.units->createUnit(QStringLiteral("Weight"), set("kg", "kilogram", 3, {})));
    Org maker;
    maker.inn = QStringLiteral("7701234567");
    maker.ogrn = QStringLiteral("1027700000001");
    maker.fullName = QStringLiteral("ООО «Крепёж-Сервис»");
    // Products refer to their manufacturer by its inn, so the organisation is stored before them.
    runSync(s.orgs->createOrg(maker));
    // The last two products have no manufacturer and the last has no model either, which puts rows
    // with gaps into the list.
    const struct { const char *name, *model, *article; bool maker; } products[] = {
        {"Болт М8×40", "DIN 933 M8x40", "B-840", true}, {"Гайка М8", "DIN 934 M8", "N-8", true},
        {"Washer 8 mm", "DIN 125 A8.4", "W-8", false}, {"Anchor bolt", "", "AB-12", false},
    };
    for (const auto &p : products)
        runSync(s.products->createProduct(QString::fromUtf8(p.article), QString(), QString::fromUtf8(p.name) + QStringLiteral(" (full)"),
                                          p.maker ? std::optional<QString>(maker.inn) : std::nullopt,
                                          QString::fromUtf8(p.model), QString::fromUtf8(p.name),
                                          set("шт", "штука", 0, {})));

    auto &host = *new QWidget;
    host.setAutoFillBackground(true);
    host.resize(1400, 860);
    host.show();
    auto *hostLayout = new QVBoxLayout(&host);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    auto *units = new UnitListScreen(new UnitListController(s.units));
    // The host is already visible, so Qt shows a widget added to its layout from the event loop.
    // The settling inside shoot() gives it that turn, and the list time to load.
    hostLayout->addWidget(units);
    shoot(&host, QStringLiteral("unit_list_") + lang);
    // Relies on the list having loaded during the previous shot: value(0) on an empty list gives a
    // default-made item, and its id would select no seeded set.
    units->controller()->setUnitSelected(units->controller()->units().value(0).id, true);
    shoot(&host, QStringLiteral("unit_list_selected_") + lang);
    // True once the button's animation has stopped. The waits below end as soon as it holds, or
    // after kWaitMs, and the picture is taken in either case.
    const auto fabStill = [fab = units->fab()] { return fab->animation()->state() == QAbstractAnimation::Stopped; };
    units->fab()->setOpen(true);
    QTest::qWaitFor(fabStill, morlan::test::kWaitMs);
    shoot(&host, QStringLiteral("unit_list_fab_") + lang);
    // Closed again and left to come to rest, so the open button does not show behind the dialogs
    // that follow.
    units->fab()->setOpen(false);
    QTest::qWaitFor(fabStill, morlan::test::kWaitMs);
    // The save callback calls no service and returns false, so the seeded set stays as it was
    // created.
    auto *edit = new UnitFormDialog(units, units->controller()->units().value(0), UnitEditDialogOptions{false, false, false, [](UnitCopyValues) {}},
                                    [](QWidget *, QString, UnitData) -> QCoro::Task<bool> { co_return false; });
    edit->show();
    shoot(&host, QStringLiteral("unit_edit_") + lang);

    // A refused factor while the dialog is open: the message stands above
    // the dialog, not under it.
    SnackbarPresenter::install(&host);
    edit->rowEdit(0, 2)->setText(QStringLiteral("-5"));
    edit->saveButton()->click();
    // Time for the message to appear; shootScreen() then settles for about another second, so the
    // message has to last through both.
    QTest::qWait(1200);
    shootScreen(&host, QStringLiteral("unit_edit_refused_") + lang);
    delete edit;
    // Gives the message time to go before the next case raises its own.
    QTest::qWait(5000);

    // A message raised first, then a dialog opened over it: the message
    // moves above the dialog.
    runSync(AppMessageCatalog::instance().changeLanguage(Language::getLanguageFromCode(lang)));
    // The exception pointer is null, so the key is all that describes the error here.
    AppTooltipNotifier::instance().showErrorFromException(std::exception_ptr(), ERR_KEY("common.network_error"));
    // Kept short: the message must be up, but not yet gone, when the dialog opens.
    QTest::qWait(300);
    edit = new UnitFormDialog(units, units->controller()->units().value(1), UnitEditDialogOptions{false, false, false, [](UnitCopyValues) {}},
                              [](QWidget *, QString, UnitData) -> QCoro::Task<bool> { co_return false; });
    edit->show();
    QTest::qWait(900);
    shootScreen(&host, QStringLiteral("unit_edit_opened_over_message_") + lang);
    delete edit;
    QTest::qWait(5000);
    // Deleting the screen also takes it out of the host's layout, which leaves the whole window to
    // the product screen.
    delete units;

    auto *productsScreen = new ProductListScreen(new ProductListController(s));
    hostLayout->addWidget(productsScreen);
    shoot(&host, QStringLiteral("product_list_") + lang);

    // These arguments serve as a template: the later forms copy them and change one thing each.
    ProductFormDialog::Args args;
    args.mode = ProductFormMode::create;
    args.manufacturerCallbacks = productsScreen->manufacturerCallbacks();
    args.unitCallbacks = productsScreen->unitCallbacks(std::nullopt);
    args.initialData.initialName = QStringLiteral("Болт М10×60");
    args.initialData.initialModel = QStringLiteral("DIN 933 M10x60");
    // Read back from the service by inn, so the form gets the organisation as stored and not the
    // local one filled in above.
    args.initialData.initialManufacturer = runSync(s.orgs->getOrg(maker.inn));
    args.initialData.initialUnit = runSync(s.units->listUnits(20, 1)).items.value(0);
    // Returns false without calling the service, so submitting these forms adds no product to the
    // list.
    args.onSubmit = [](ProductFormData) -> QCoro::Task<bool> { co_return false; };
    auto *form = new ProductFormDialog(productsScreen, args);
    form->show();
    shoot(&host, QStringLiteral("product_form_") + lang);
    form->editManufacturer();
    QTest::qWait(300);
    shoot(&host, QStringLiteral("product_manufacturer_card_") + lang);
    // The test holds no pointer to the card, so it looks for a visible one among the top-level
    // windows. topLevelWidgets() returns its own list, so closing a window inside the loop does
    // not disturb the iteration. The same pattern closes the other dialogs below.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *card = qobject_cast<OrgCardDialog *>(w); card && card->isVisible())
            card->reject();
    QTest::qWait(100);
    // Cleared first, so the search starts from a form with no manufacturer.
    form->setManufacturer(std::nullopt);
    form->pickManufacturer();
    if (auto *search = morlan::test::shownDialog<OrgSearchDialog>()) {
        search->searchEdit()->setText(maker.inn);
        // The results arrive asynchronously after the text is set, so this waits for the first of
        // them, for at most kWaitMs.
        QTest::qWaitFor([search] { return !search->results().isEmpty(); }, morlan::test::kWaitMs);
    }
    shoot(&host, QStringLiteral("product_manufacturer_search_") + lang);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *search = qobject_cast<OrgSearchDialog *>(w); search && search->isVisible())
            search->reject();
    QTest::qWait(100);
    delete form;

    // A name left empty, refused beside the field.
    ProductFormDialog::Args unnamed = args;
    unnamed.initialData.initialName.clear();
    auto *refused = new ProductFormDialog(productsScreen, unnamed);
    refused->show();
    // Runs the submit to its end, so the refusal is already in place when the picture is taken.
    runSync(refused->doSubmit());
    shoot(&host, QStringLiteral("product_form_name_refused_") + lang);
    delete refused;
    // The manufacturer's card for a member who may not change it: no refresh.
    ProductFormDialog::Args readOnly = args;
    // Only this copy's permission changes; the shared arguments keep theirs.
    readOnly.manufacturerCallbacks.contacts.mayWrite = [] { return false; };
    auto *viewer = new ProductFormDialog(productsScreen, readOnly);
    viewer->show();
    viewer->editManufacturer();
    QTest::qWait(300);
    shoot(&host, QStringLiteral("product_manufacturer_card_read_only_") + lang);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *card = qobject_cast<OrgCardDialog *>(w); card && card->isVisible())
            card->reject();
    QTest::qWait(100);
    delete viewer;

    // Taken by position in the controller's current order, not looked up by name. They are copies,
    // so a later reload of the list does not change them.
    const Product bolt = productsScreen->controller()->products().value(0);
    const Product nut = productsScreen->controller()->products().value(1);
    // Stored before the dialog opens, so that it has a link to load.
    runSync(s.products->createAnalog(nut.id, true, QStringLiteral("Same thread"), bolt.id, QStringLiteral("2")));
    // The dialog asks with page first and listProducts() takes the limit first, so the two are
    // swapped here: page 1 with limit 20 becomes listProducts(20, 1, ...). Capturing s by value
    // keeps the use cases alive as long as the callback.
    auto *analogs = new ProductAnalogsDialog(productsScreen, bolt, [s](int page, int limit, std::optional<QString> q) {
        return s.products->listProducts(limit, page, q, true);
    }, s.products, [] { return true; });
    analogs->show();
    shoot(&host, QStringLiteral("product_analogs_") + lang);
    // An analogue with a ratio of 0, refused beside the field.
    auto adding = analogs->addAnalog();
    QTest::qWait(600);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *search = qobject_cast<PagedPickerDialog *>(w); search && search->isVisible())
            for (int i = 0; i < search->rowCount(); ++i)
                if (search->rows()[i].title != bolt.name) {
                    // Taps the first row whose title differs from the bolt's, so the product is
                    // not offered as its own analogue. With the bolt in row 0, row 1 is tapped.
                    // The break leaves only the loop over rows.
                    search->tapRow(i);
                    break;
                }
    QTest::qWait(300);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<LinkedItemFormScaffold *>(w); form && form->isVisible()) {
            if (auto *ratio = form->findChild<QLineEdit *>(QStringLiteral("analogRatio")))
                ratio->setText(QStringLiteral("0"));
            form->saveButton()->click();
        }
    QTest::qWait(200);
    shoot(&host, QStringLiteral("product_analog_ratio_refused_") + lang);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<LinkedItemFormScaffold *>(w); form && form->isVisible())
            form->reject();
    // Lets the pending addAnalog() see the closed form and finish while its dialog still exists.
    QTest::qWait(100);
    delete analogs;

    // An import the service stops answering after its first chunk: the
    // message says how far the file got.
    SnackbarPresenter::install(&host);
    // Removes the folder and the file in it when it goes out of scope, so it has to outlive the
    // import.
    QTemporaryDir files;
    QByteArray csv = "name,full_name,model,article,description,inn_manufacturer,unit\n";
    // Adds whole rows until the text reaches 700,000 bytes, enough for more than one chunk. The
    // first row is "Bolt 1,,M1,,,,шт": seven fields as in the header, with only name, model and
    // unit filled.
    for (int i = 1; csv.size() < 700'000; ++i)
        csv += "Bolt " + QByteArray::number(i) + ",,M" + QByteArray::number(i) + ",,,,шт\n";
    QFile file(files.filePath(QStringLiteral("bolts.csv")));
    file.open(QIODevice::WriteOnly);
    file.write(csv);
    // Closing flushes the buffered rows, so the import, which opens the file by its path, reads
    // all of them.
    file.close();
    // Stands in for the file chooser, which would otherwise wait for a person. The lambda holds
    // file by reference.
    CatalogueFiles::choosePathForTests() = [&](const QString &) { return file.fileName(); };
    // Faults are used up in order: the plain one lets the first call through, and the next call
    // gets UNAVAILABLE.
    service.faults().add("/morlan.WsProductsService/CreateCSV", testservice::Fault{});
    service.faults().failNext("/morlan.WsProductsService/CreateCSV",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "connection reset"));
    runSync(productsScreen->importFromFile());
    QTest::qWait(400);
    shoot(&host, QStringLiteral("product_import_cut_off_") + lang);
    // The hook outlives this test while the file it refers to does not, so it is cleared here.
    CatalogueFiles::choosePathForTests() = nullptr;
}
