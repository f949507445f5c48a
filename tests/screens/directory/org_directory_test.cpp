// The organisation list controller and its table against the local test
// service: adding from the outside registry, the batch refresh and its
// retry, select-all under a search with a bulk delete, dropped pages of a
// superseded search, and the table's rows and paging.

#include "directory_fixture.h"
#include "../../data/registry_inns.h"
#include "../list_refresh_check.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "support/shown_dialog.h"
#include "ui/kit/list/list_table_box.h"

#include "screens/shared/directory/admin_orgs_table_box.h"
#include "screens/shared/directory/org_list_controller.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_state_manager.h"

#include "core/config/app_assets.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "support/wait.h"

#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

class OrgListControllerTest : public DirectoryFixture {
protected:
    void SetUp() override {
        DirectoryFixture::SetUp();
        controller = std::make_unique<OrgListController>(orgs);
        controller->onInit();
    }
    std::unique_ptr<OrgListController> controller;
};

} // namespace

TEST_F(OrgListControllerTest, AddsAnOrganisationFoundByTaxNumber) {
    // A blank INN is refused before any call.
    Org blank;
    blank.inn = QStringLiteral("   ");
    EXPECT_FALSE(runSync(controller->createOrg(blank)));
    EXPECT_EQ(callCount("FetchCreate"), 0);

    const QList<Org> found = runSync(controller->searchOrgsForAdd(QStringLiteral(" 7701 ")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].inn, kNorth);
    EXPECT_TRUE(found[0].isExternal());
    EXPECT_TRUE(runSync(controller->searchOrgsForAdd(QStringLiteral("  "))).isEmpty());
    EXPECT_EQ(callCount("Search"), 1);

    EXPECT_TRUE(runSync(controller->createOrg(found[0])));
    EXPECT_TRUE(controller->reloadRequested);
    EXPECT_FALSE(controller->isCreateOrgSubmitting());
    const ListPage<Org> page = runSync(controller->fetchPageForScroll(true));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].inn, kNorth);
    EXPECT_EQ(page.items[0].ogrn, QStringLiteral("1027700000011"));
    EXPECT_TRUE(page.isLast);

    // Found again, it is marked as already in the directory.
    const QList<Org> again = runSync(controller->searchOrgsForAdd(kNorth));
    ASSERT_EQ(again.size(), 1);
    EXPECT_FALSE(again[0].isExternal());

    // Adding it twice fails with the service's message; the busy id goes.
    EXPECT_FALSE(runSync(controller->createOrg(found[0])));
    EXPECT_FALSE(controller->hasBusyRows());
}

TEST_F(OrgListControllerTest, BatchRefreshReportsWhatTheServiceDidAndRetriesExpiredSessionsOnce) {
    runSync(orgs->fetchCreate(kNorth));
    runSync(orgs->fetchCreate(kBaltic));
    const QStringList local = seed(1); // not in the outside registry

    const QString updated = LocalizationExtension::key(QStringLiteral("admin_org_updated"));
    struct Case {
        const char *name;
        QStringList selected;
        int authFailures;
        int batchCalls;
        QString shown;
    };
    const Case cases[] = {
        {"all updated", {kNorth, kBaltic}, 0, 1, updated + QStringLiteral(" (2)")},
        {"one of three fails: its error only", {kNorth, kBaltic, local[0]}, 0, 1,
         local[0] + QStringLiteral(": not found in the registry")},
        {"expired once: reload and one retry", {kNorth}, 1, 2, updated + QStringLiteral(" (1)")},
        {"expired twice: shown, no third call", {kNorth, kBaltic}, 2, 2,
         QStringLiteral("token expired\ntoken expired")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.state().with<testservice::OrgsState>([&](testservice::OrgsState &s) { s.batchAuthFailures = c.authFailures; });
        sink.messages.clear();
        const int before = callCount("FetchUpdateBatch");
        for (const QString &inn : c.selected)
            controller->setOrgSelected(inn, true);
        controller->reloadRequested = false;
        runSync(controller->refreshSelectedOrgs());
        EXPECT_EQ(callCount("FetchUpdateBatch") - before, c.batchCalls);
        ASSERT_EQ(sink.messages.size(), 1) << sink.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sink.messages[0].text, c.shown);
        EXPECT_TRUE(controller->selectedInns().isEmpty());
        EXPECT_FALSE(controller->hasBusyRows());
        EXPECT_TRUE(controller->reloadRequested);
    }
}

TEST_F(OrgListControllerTest, SelectAllUnderASearchDeletesOnlyWhatTheSearchShows) {
    const QStringList apples = seed(23, QStringLiteral("Apple"));
    const QStringList pears = seed(3, QStringLiteral("Pear"));

    controller->resetSearchState(QStringLiteral("apple"));
    const ListPage<Org> first = runSync(controller->fetchPageForScroll(true));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_FALSE(first.isLast);
    EXPECT_EQ(controller->total, 23);

    runSync(controller->selectAllFilteredTask());
    EXPECT_EQ(controller->selectedInns().size(), 23); // the second page too, no pear
    for (const QString &pear : pears)
        EXPECT_FALSE(controller->isSelected(pear));

    runSync(controller->deleteSelectedOrgs());
    EXPECT_TRUE(controller->selectedInns().isEmpty());
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_EQ(sink.messages[0].text, LocalizationExtension::key(QStringLiteral("admin_org_deleted")) + QStringLiteral(" (23)"));

    controller->resetSearchState(QString());
    const ListPage<Org> rest = runSync(controller->fetchPageForScroll(true));
    QStringList left;
    for (const Org &o : rest.items)
        left << o.inn;
    EXPECT_EQ(left, pears);

    // Without a search select-all takes the whole directory.
    runSync(controller->selectAllFilteredTask());
    EXPECT_EQ(controller->selectedInns(), pears);
    EXPECT_TRUE(controller->allSelected());

    // A deleted row leaves the selection and the total.
    ASSERT_TRUE(runSync(controller->deleteOrg(rest.items[0])));
    EXPECT_FALSE(controller->isSelected(pears[0]));
    EXPECT_EQ(controller->total, 2);
    EXPECT_TRUE(controller->rowsChanged);
}

TEST_F(OrgListControllerTest, APageOfASupersededSearchIsDropped) {
    seed(25, QStringLiteral("Apple"));
    seed(2, QStringLiteral("Pear"));
    runSync(controller->fetchPageForScroll(true));
    ASSERT_EQ(controller->orgs().size(), 20);

    // Page 2 of the old search is on its way when a new search starts.
    const auto gate = service.faults().holdNext("/morlan.OrgsService/List");
    auto stale = controller->fetchPageForScroll(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    controller->resetSearchState(QStringLiteral("pear"));
    const ListPage<Org> fresh = runSync(controller->fetchPageForScroll(true));
    EXPECT_EQ(fresh.items.size(), 2);
    gate->open();
    const ListPage<Org> old = runSync(std::move(stale));
    EXPECT_TRUE(old.items.isEmpty());
    EXPECT_EQ(controller->orgs().size(), 2);
    EXPECT_EQ(controller->page, 1);
    EXPECT_EQ(controller->total, 2);
}

// A refresh while the service is down keeps the rows shown and usable,
// says that it failed and offers to try again; the retry refreshes them.
TEST_F(OrgListControllerTest, AFailedRefreshKeepsTheRowsAndOffersARetry) {
    const QStringList inns = seed(3);
    QStringList edited;
    AdminOrgsTableBox::Callbacks callbacks;
    callbacks.onEdit = [&](const Org &o) { edited << o.inn; };
    AdminOrgsTableBox box(controller.get(), callbacks);
    box.resize(1200, 600);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.grid() && box.grid()->rows().size() == 3; }, kWaitMs));

    // The reload waits on the service (its failure held): the rows stay and
    // stay usable.
    const auto gate =
        service.faults().holdNext("/morlan.OrgsService/List", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    controller->reloadRequested = true;
    controller->update({OrgListController::tableId});
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.table()->infiniteScroll()->running() && gate->held() == 1; },
                                kWaitMs));
    EXPECT_EQ(controller->orgs().size(), 3);
    GenericTableActiveCellEvent tap;
    tap.rowIndex = 0;
    tap.row = box.grid()->rows().at(0);
    tap.columnIndex = 2;
    box.table()->params().onActiveCellChanged(tap);
    EXPECT_EQ(edited, QStringList{inns[0]});

    // It fails: the same rows, the retry bar, the controller's paging as it was.
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.table()->retryBar()->isVisible(); }, kWaitMs));
    EXPECT_EQ(box.grid()->rows().size(), 3);
    EXPECT_EQ(controller->orgs().size(), 3);
    EXPECT_EQ(controller->page, 1);
    EXPECT_EQ(box.counterText(), QStringLiteral("3 / 3"));

    // The retry loads the first page again.
    seed(1, QStringLiteral("Zeta"));
    box.table()->retryFailedPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.grid()->rows().size() == 4; }, kWaitMs));
    EXPECT_FALSE(box.table()->retryBar()->isVisible());
    EXPECT_EQ(controller->orgs().size(), 4);
}

namespace {

// The directory's page with its default options.
struct Screen : OrgListScreen {
    Screen(OrgListController *c, QWidget *parent) : OrgListScreen(c, Options{}, parent) {}
};

} // namespace

// The same through the page header's refresh button.
TEST_F(DirectoryFixture, TheHeaderRefreshKeepsTheRowsWhenTheServiceIsDown) {
    seed(3);
    QWidget host;
    host.resize(1400, 900);
    host.show();
    auto *screen = new Screen(new OrgListController(orgs), &host);
    screen->resize(1400, 900);
    screen->show();
    expectRefreshKeepsTheRowsWhenTheServiceIsDown(service, screen, "orgListRefresh", "/morlan.OrgsService/List", 3,
                                                  [&] { seed(1, QStringLiteral("Zeta")); });
    delete screen;
}

// A branch added through the card's branches dialog shows in the list's
// branch column and in the card's branch count as soon as that dialog
// closes; a save of the card then keeps the new count.
TEST_F(DirectoryFixture, AnAddedBranchShowsInTheListAndTheCardAtOnce) {
    const QString inn = seed(1).first();
    QWidget host;
    host.resize(1400, 900);
    host.show();
    auto *screen = new Screen(new OrgListController(orgs), &host);
    screen->resize(1400, 900);
    screen->show();
    auto *box = screen->findChild<ListTableBox *>();
    const auto branchesShown = [&] {
        const auto rows = box->grid()->rows();
        return rows.isEmpty() ? QString() : rows.first().cell(QStringLiteral("branches")).toString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && branchesShown() == QStringLiteral("0"); }, morlan::test::kWaitMs));

    auto card = screen->showEditOrgDialog(screen->controller()->orgs().first());
    OrgCardDialog *open = morlan::test::shownDialog<OrgCardDialog>();
    ASSERT_NE(open, nullptr);
    QPointer<OrgCardDialog> cardShown(open);
    auto branches = open->openBranches();
    auto *records = morlan::test::shownDialog<OrgRecordsDialog>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !records->isLoading(); }, morlan::test::kWaitMs));
    auto add = records->doAdd();
    auto *form = morlan::test::shownDialog<OrgRecordFormDialog>();
    ASSERT_NE(form, nullptr);
    form->field(QStringLiteral("kpp"))->setText(QStringLiteral("500001002"));
    runSync(form->doSubmit());
    runSync(std::move(add));
    records->reject();
    runSync(std::move(branches));

    ASSERT_TRUE(cardShown);
    EXPECT_EQ(open->field(QStringLiteral("branchCount"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return branchesShown() == QStringLiteral("1"); }, morlan::test::kWaitMs));
    runSync(open->doSave());
    EXPECT_EQ(runSync(orgs->getOrg(inn)).branchCount, 1);
    runSync(std::move(card));
    delete screen;
}

// The selection count follows a change of language (it stayed in the one
// the page was built in).
TEST_F(DirectoryFixture, TheSelectionCountFollowsALanguageChange) {
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    const auto language = [](const char *code) { return Language::getLanguageFromCode(QString::fromLatin1(code)); };
    const Language before = ThemeCustomizer::instance().language;
    runSync(Translator::changeLanguage(language("en")));
    QWidget host;
    host.resize(1400, 900);
    host.show();
    auto *screen = new Screen(new OrgListController(orgs), &host);
    screen->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectedText()->text() == QStringLiteral("Selected - 0"); },
                                kWaitMs))
        << screen->selectedText()->text().toStdString();
    runSync(ThemeCustomizer::changeLanguage(language("ru")));
    ThemeCustomizer::notify();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectedText()->text() == QStringLiteral("Выбрано - 0"); },
                                kWaitMs))
        << screen->selectedText()->text().toStdString();
    delete screen;
    // The other tests read the texts without loaded translations.
    ThemeCustomizer::instance().language = before;
    Translator::reset();
}

TEST_F(OrgListControllerTest, TableRowsTapsAndBusyActions) {
    const QStringList inns = seed(3);
    runSync(orgs->fetchCreate(kNorth)); // sorts after the seeded ones
    Org bare;
    bare.inn = QStringLiteral("1234567890");
    bare.ogrn = QStringLiteral("1");
    bare.fullName = QStringLiteral("Bare");
    const GenericTableRow row = AdminOrgsTableBox::buildRowForOrg(bare);
    for (const char *dash : {"short_name", "kpp", "management_post", "management_full_name", "address_full",
                             "actual_address", "phones", "emails", "ogrn_date", "registration_date"})
        EXPECT_EQ(row.cell(QString::fromLatin1(dash)).toString(), QStringLiteral("-")) << dash;
    EXPECT_EQ(row.cell(QStringLiteral("branches")).toString(), QStringLiteral("0"));
    bare.phones = QStringList{QStringLiteral("89123456789"), QStringLiteral("84950000001")};
    bare.registrationDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    const GenericTableRow full = AdminOrgsTableBox::buildRowForOrg(bare);
    EXPECT_EQ(full.cell(QStringLiteral("phones")).toString(), QStringLiteral("8 (912) 345-67-89, 8 (495) 000-00-01"));
    EXPECT_EQ(full.cell(QStringLiteral("registration_date")).toString(), QStringLiteral("2024-03-05"));

    QStringList edited;
    AdminOrgsTableBox::Callbacks callbacks;
    callbacks.onEdit = [&](const Org &o) { edited << o.inn; };
    AdminOrgsTableBox box(controller.get(), callbacks);
    box.resize(1200, 600);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.grid() && box.grid()->rows().size() == 4; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.counterText() == QStringLiteral("4 / 4"); }, kWaitMs));

    GenericTableActiveCellEvent tap;
    tap.rowIndex = 1;
    tap.row = box.grid()->rows().at(1);
    for (int column : {0, 6, 2}) { // check, action, inn
        tap.columnIndex = column;
        box.table()->params().onActiveCellChanged(tap);
    }
    EXPECT_EQ(edited, QStringList{inns[1]});

    // One-row checks carry the "inn" cell.
    GenericTableRowCheckedEvent check;
    check.checked = true;
    check.row = box.grid()->rows().at(2);
    box.table()->params().onRowChecked(check);
    EXPECT_EQ(controller->selectedInns(), QStringList{inns[2]});

    // A row refresh marks the row busy and ends with a restart of paging.
    const int lists = callCount("List");
    auto refresh = controller->refreshOrg(controller->orgs()[3]);
    EXPECT_TRUE(controller->isListBusy());
    EXPECT_TRUE(runSync(std::move(refresh)));
    EXPECT_FALSE(controller->hasBusyRows());
    // The table restarts paging from the first page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->reloadRequested && callCount("List") > lists; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.grid()->rows().size() == 4; }, kWaitMs));
}
