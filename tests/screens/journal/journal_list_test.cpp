// The journal controller, the reversal dialog and the product journal
// window against the local test service: select-all under a search and the
// batch deletion of just those entries, a reversal and the balances it
// restores, the rights check, and the product journal's request per mode.
#include "../../data/workspace_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"
#include "../list_refresh_check.h"

#include "app/forms/form_text_controller.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/journal/journal_row_buttons.h"
#include "screens/journal/journal_storno_dialog.h"
#include "screens/journal/journal_view_dialog.h"
#include "screens/shared/journal/product_journal_window.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "screens/journal/ws_journal_list_screen.h"
#include "screens/journal/ws_journal_table_box.h"
#include "ui/kit/table/generic_table_row.h"
#include "support/shown_dialog.h"
#include "ui/kit/delete_confirm_content.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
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
#include "screens/catalogue/admin_products_table_box.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table_view.h"

#include "ws_stocks.pb.h"

#include <QApplication>
#include <QVBoxLayout>

#include <QTest>

using morlan::test::runSync;
using morlan::test::CapturingSink;
using morlan::test::kWaitMs;

namespace {

// Fixture for the journal tests: a connected workspace with two products, two top-level stocks and
// the services a journal controller takes. Messages meant for the user land in sink, and request
// counts come from the service's recorder, so a test can check both what was said and what was
// sent.
class JournalTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        addProducts({{"p1", "Bolt", "B-1"}, {"p2", "Nut", "N-2"}});
        a = createTopStock(QStringLiteral("Main"));
        b = createTopStock(QStringLiteral("Shop"));
        services.stocks = stocks;
        services.users = user;
        // The lambda reads the flag at the moment of the call, so a test can change mayManage
        // after its controller is built and the next rights check sees the new value.
        services.mayManage = [this] { return mayManage; };
        AppTooltipNotifier::instance().setSink(&sink);
        host.resize(1200, 800);
        host.show();
    }
    void TearDown() override {
        // The notifier is a singleton that outlives this fixture, while sink is a member of it. It
        // has to be detached here, or the notifier would keep a pointer to a destroyed object.
        AppTooltipNotifier::instance().clearSink(&sink);
        WorkspaceFixture::TearDown();
    }
    // Books a receipt on one stock. Each call makes one journal entry and raises that stock's
    // balance by qty.
    void receive(const char *product, const char *qty, const QString &stock) {
        runSync(stocks->createJournalEntry(QString::fromLatin1(product), QString::fromLatin1(qty), stock, me()));
    }
    // One second apart in the order they were made, so "newest first" is
    // well defined.
    void spreadTimes() {
        service.state().with<testservice::StocksState>([](testservice::StocksState &s) {
            // Entries are stamped in the order the service holds them: the first gets
            // 1'700'000'001, the second 1'700'000'002. Only entries that already exist are
            // touched, so call this after the last one whose order matters.
            std::int64_t t = 1'700'000'000;
            for (testservice::JournalEntry &e : s.workspaces["ws-1"].journal)
                e.createdAt = ++t;
        });
    }
    // Returns the balance as the service words it, or "none" when the stock has no line for the
    // product. That differs from "0": a stock emptied by a reversal still has a line, while one
    // whose only entry was deleted has none.
    QString balanceOf(const QString &stockId, const char *productId) {
        for (const StockProductEntry &e : runSync(stocks->getStockBalances(stockId)))
            if (e.productId == QLatin1String(productId))
                return e.balance;
        return QStringLiteral("none");
    }
    // Counts requests since the recorder was last cleared, not since the start of the test. The
    // method is the full path, service name included.
    std::size_t calls(const char *method) { return service.recorder().count(method); }

    // Ids of the stocks Main (a) and Shop (b), filled by SetUp.
    QString a;
    QString b;
    WsJournalListServices services;
    bool mayManage = true;
    CapturingSink sink;
    // Parent for the dialogs and screens. As the last member it is destroyed first, so widgets
    // still under it go before the sink and the services.
    QWidget host;
};

} // namespace

TEST_F(JournalTest, SelectAllUnderSearchSelectsAndDeletesOnlyWhatTheSearchFinds) {
    // 22 Bolt entries and 3 Nut entries, 25 in all. The two counts differ so that a selection or
    // deletion that ignored the search would show up in the numbers below.
    for (int i = 0; i < 22; ++i)
        receive("p1", "1", a);
    for (int i = 0; i < 3; ++i)
        receive("p2", "2", a);
    WsJournalListController c(services);

    // Nothing selected: no request.
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.deleteSelectedEntries()));
    EXPECT_EQ(service.recorder().count(), 0u);

    c.resetSearchState(QStringLiteral("Nut"));
    const auto page = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(page.items.size(), 3);
    EXPECT_TRUE(page.isLast);
    runSync(c.selectAllFilteredAsync());
    ASSERT_EQ(c.selectedCount(), 3);
    // Under a search the ids must not come from ListJournalIDs, as the later select-all without a
    // search does use it for the whole journal. Using it here would select the Bolt entries too.
    EXPECT_EQ(calls("/morlan.WsStocksService/ListJournalIDs"), 0u);

    // A second batch cannot start while the first runs.
    QCoro::Task<bool> first = c.deleteSelectedEntries();
    // A QCoro task runs up to its first suspension as soon as it is called, so the batch is
    // already marked as running before anything waits for it. That is the state the second call
    // has to meet.
    EXPECT_TRUE(c.isBatchDeleting());
    EXPECT_FALSE(runSync(c.deleteSelectedEntries()));
    EXPECT_TRUE(runSync(std::move(first)));
    // One request in total: the refused second call returned false without sending its own.
    EXPECT_EQ(calls("/morlan.WsStocksService/DeleteJournalBatch"), 1u);
    EXPECT_EQ(c.selectedCount(), 0);
    EXPECT_TRUE(c.reloadRequested);
    ASSERT_FALSE(sink.infos.isEmpty());
    // The success message ends with the number of deleted entries in brackets, here the 3 that
    // were selected.
    EXPECT_TRUE(sink.infos.last().endsWith(QStringLiteral("(3)"))) << sink.infos.last().toStdString();

    // The Bolt entries are all still there.
    const PaginatedJournalFull rest = runSync(stocks->listJournalFull(1));
    EXPECT_EQ(rest.total, 22);

    // Without a search, select-all takes the whole journal's ids.
    c.resetSearchState(QString());
    runSync(c.fetchPageForScroll(true));
    runSync(c.selectAllFilteredAsync());
    EXPECT_EQ(c.selectedCount(), 22);
    // The recorder has not been cleared since the start, so this is the sum of both select-alls:
    // none under the search, one without it.
    EXPECT_EQ(calls("/morlan.WsStocksService/ListJournalIDs"), 1u);
    const auto *req = service.recorder().last("/morlan.WsStocksService/ListJournalFull")
                          ->requestAs<morlan::ListJournalFullRequest>();
    ASSERT_NE(req, nullptr);
    EXPECT_TRUE(req->search().empty()); // an empty search is no filter
}

TEST_F(JournalTest, ReversalThroughTheDialogRestoresTheBalances) {
    // Main receives 10 and hands 4 to Shop, which leaves 6 and 4. Reversing the move must bring
    // back 10 and 0.
    receive("p1", "10", a);
    runSync(stocks->moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("4")}}, me()));
    // Without distinct times the receipt and the move could come in either order, and the first
    // entry below might not be the move.
    spreadTimes();
    ASSERT_EQ(balanceOf(a, "p1"), QStringLiteral("6"));
    WsJournalListController c(services);
    runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(c.entries().size(), 2);
    const StockJournalFull move = c.entries().first(); // newest first
    // Makes sure the entry picked is the move out of Main and not the receipt, since the rest of
    // the test reverses it.
    ASSERT_EQ(move.stockKtId, a);

    auto *dialog = new JournalStornoDialog(&host, &c, move);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // The dialog deletes itself on closing, so after submission only this guarded pointer may be
    // used. It turns null when the dialog is gone.
    QPointer<JournalStornoDialog> open(dialog);
    dialog->note()->setText(QStringLiteral("   "));
    service.recorder().clear();
    QCoro::Task<void> sent = dialog->submit();
    // The task has been started but not waited for, so the request is still under way. Both the
    // entry and the dialog must count as busy in that gap.
    EXPECT_TRUE(c.isEntryBusy(move.id));
    EXPECT_TRUE(dialog->isBusy());
    runSync(std::move(sent));
    EXPECT_FALSE(c.isEntryBusy(move.id));
    // Closing and deletion run through the event loop, so the test accepts either a hidden dialog
    // or one already destroyed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, kWaitMs));

    const auto *req = service.recorder().last("/morlan.WsStocksService/StornoJournalEntry")
                          ->requestAs<morlan::StornoJournalEntryRequest>();
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->entryid(), move.id.toStdString());
    EXPECT_EQ(req->userid(), userId);
    EXPECT_FALSE(req->has_note());        // blank note: none
    EXPECT_EQ(req->documentids_size(), 0); // no documents: no list
    EXPECT_EQ(balanceOf(a, "p1"), QStringLiteral("10"));
    EXPECT_EQ(balanceOf(b, "p1"), QStringLiteral("0"));
    EXPECT_TRUE(c.reloadRequested);

    // The reversed entry now shows cancelled, the reversal as a reversal.
    runSync(c.fetchPageForScroll(true));
    // The receipt, the move and the reversal: reversing adds an entry and keeps the old one. The
    // reversal was made after spreadTimes and is expected above the two restamped entries.
    ASSERT_EQ(c.entries().size(), 3);
    EXPECT_TRUE(c.findEntry(move.id)->isCancelled);
    EXPECT_EQ(c.entries().first().stornoId, move.id);

    // Reversing it again fails at the service: reported, nothing busy.
    EXPECT_FALSE(runSync(c.stornoEntry(move.id, std::nullopt, QStringLiteral("again"))));
    // The busy mark has to be lifted on failure as well, or the entry would stay locked after an
    // error.
    EXPECT_FALSE(c.isEntryBusy(move.id));
    EXPECT_FALSE(sink.errors.isEmpty());
}

TEST_F(JournalTest, ReversalAndDeletionNeedManagerRights) {
    receive("p1", "10", a);
    WsJournalListController c(services);
    runSync(c.fetchPageForScroll(true));
    const QString id = c.entries().first().id;
    // The entry is selected so that the batch deletion below is refused for lack of rights. With
    // an empty selection it would return false anyway and prove nothing.
    c.setEntrySelected(id, true);
    mayManage = false;
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.stornoEntry(id, std::nullopt, std::nullopt)));
    EXPECT_FALSE(runSync(c.deleteEntry(id)));
    EXPECT_FALSE(runSync(c.deleteSelectedEntries()));
    // The rights are checked before anything is sent: three refused actions, no request, and one
    // error message for each.
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_EQ(sink.errors.size(), 3);

    // With the rights, a deletion drops the id from the selection.
    mayManage = true;
    EXPECT_TRUE(runSync(c.deleteEntry(id)));
    EXPECT_FALSE(c.isSelected(id));
    // The receipt was the only entry for this product, so deleting it takes away the balance line
    // itself and does not leave a zero.
    EXPECT_EQ(balanceOf(a, "p1"), QStringLiteral("none"));
}

// A member without manager rights sees no reversal or delete buttons on the
// rows and no batch deletion; a manager sees them.
TEST_F(JournalTest, ReadOnlyMembersAreNotOfferedReversalOrDeletion) {
    receive("p1", "10", a);
    receive("p2", "3", a);
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "manager" : "read-only member");
        // Set before the screen is built, so each pass starts with the rights it is meant to test.
        mayManage = manager;
        auto *screen = new WsJournalListScreen(new WsJournalListController(services), &host);
        screen->resize(1200, 700);
        screen->show();
        QMap<JournalRowButtons::Glyph, int> glyphs;
        const auto countRowButtons = [&] {
            // The wait below calls this lambda again and again. Without clearing, the counts would
            // add up over the calls and could pass 2 without ever matching it.
            glyphs.clear();
            // The toolbar's batch delete button is of the same type as the row buttons, so it is
            // left out of the count.
            for (auto *b : screen->findChildren<JournalRowButtons::IconButton *>())
                if (b != screen->deleteSelectedButton() && b->isVisible())
                    ++glyphs[b->glyph()];
            return glyphs.value(JournalRowButtons::Glyph::view) == 2;
        };
        // Both roles get a view button on every row, so two of them mean that both entries are on
        // show. Only then does a count of 0 for the other buttons say anything.
        ASSERT_TRUE(QTest::qWaitFor(countRowButtons, kWaitMs));
        EXPECT_EQ(glyphs.value(JournalRowButtons::Glyph::storno), manager ? 2 : 0);
        EXPECT_EQ(glyphs.value(JournalRowButtons::Glyph::remove), manager ? 2 : 0);
        EXPECT_EQ(screen->deleteSelectedButton()->isVisibleTo(screen), manager);
        screen->controller()->setEntrySelected(screen->controller()->entries().first().id, true);
        // The toolbar follows the selection at the next frame.
        if (manager) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen->deleteSelectedButton()->isEnabled(); }, kWaitMs));
        } else {
            // The toolbar has followed: it counts the entry and offers no delete.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return screen->selectedText()->text().endsWith(QStringLiteral(" 1")); }, kWaitMs));
            EXPECT_FALSE(screen->deleteSelectedButton()->isEnabled());
        }
        // The host outlives the loop, so each pass removes its own screen before the next one is
        // built.
        delete screen;
    }
}

// Enter in the row's delete and reversal confirmations answers the
// highlighted cancel button: nothing is deleted or reversed. The red
// action still does what it says.
TEST_F(JournalTest, EnterInTheRowsConfirmationsCancels) {
    receive("p1", "10", a);
    auto *screen = new WsJournalListScreen(new WsJournalListController(services), &host);
    screen->resize(1200, 700);
    screen->show();
    // Looks the button up on each call instead of keeping a pointer, and returns null when no
    // visible row has it. Callers check for that before they click.
    const auto rowButton = [&](JournalRowButtons::Glyph glyph) -> QAbstractButton * {
        for (auto *b : screen->findChildren<JournalRowButtons::IconButton *>())
            if (b != screen->deleteSelectedButton() && b->isVisible() && b->glyph() == glyph)
                return b;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowButton(JournalRowButtons::Glyph::remove) != nullptr; }, morlan::test::kWaitMs));
    service.recorder().clear();
    const auto answerWithEnter = [&](JournalRowButtons::Glyph glyph) {
        // ASSERT macros return from the enclosing function, which here is the lambda. A failure
        // ends this one answer, and the test itself goes on.
        QAbstractButton *button = rowButton(glyph);
        ASSERT_NE(button, nullptr) << "the entry is gone";
        button->click();
        FormModalTemplate *dialog = morlan::test::shownDialog<FormModalTemplate>();
        ASSERT_NE(dialog, nullptr);
        QPointer<FormModalTemplate> open(dialog);
        ASSERT_NE(dialog->focusWidget(), nullptr);
        // The key goes to whatever the dialog itself has focused, so this also checks that the
        // focus starts on cancel and not on the red button.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, morlan::test::kWaitMs));
    };
    answerWithEnter(JournalRowButtons::Glyph::remove);
    answerWithEnter(JournalRowButtons::Glyph::storno);
    // The same when Enter reaches the dialog beside its buttons.
    QAbstractButton *remove = rowButton(JournalRowButtons::Glyph::remove);
    ASSERT_NE(remove, nullptr) << "the entry is gone";
    remove->click();
    QPointer<FormModalTemplate> open(morlan::test::shownDialog<FormModalTemplate>());
    ASSERT_TRUE(open);
    // Here the key goes to the submit scope and not to a button, so the answer cannot come from a
    // focused button handling Enter by itself.
    QTest::keyClick(open->findChild<FormSubmitScope *>(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, morlan::test::kWaitMs));
    // The recorder was cleared before the first answer, so these two counts cover all three
    // confirmations.
    EXPECT_EQ(calls("/morlan.WsStocksService/DeleteJournalEntry"), 0u);
    EXPECT_EQ(calls("/morlan.WsStocksService/StornoJournalEntry"), 0u);
    EXPECT_EQ(balanceOf(a, "p1"), QStringLiteral("10"));

    remove = rowButton(JournalRowButtons::Glyph::remove);
    ASSERT_NE(remove, nullptr) << "the entry is gone";
    remove->click();
    open = morlan::test::shownDialog<FormModalTemplate>();
    ASSERT_TRUE(open);
    // This click on the red button shows that the zero counts above came from cancelling and not
    // from a delete action that does nothing.
    open->findChild<DeleteConfirmContent *>()->confirmButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls("/morlan.WsStocksService/DeleteJournalEntry") == 1u; }, morlan::test::kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, morlan::test::kWaitMs));
    delete screen;
}

TEST_F(JournalTest, AFailedRefreshSaysTheJournalCouldNotBeLoaded) {
    receive("p1", "10", a);
    receive("p2", "3", a);
    auto *screen = new WsJournalListScreen(new WsJournalListController(services), &host);
    screen->resize(1200, 700);
    screen->show();
    // Two entries are in the journal at this point, and the callback adds a third, on Shop.
    expectAFailedReloadSaysSoAndRetries(service, screen, screen->refreshButton(),
                                        "/morlan.WsStocksService/ListJournalFull", 2, [&] { receive("p1", "1", b); });
    delete screen;
}

TEST_F(JournalTest, ProductJournalAsksPerModeAndCountsInventories) {
    // Receipt 10, an inventory counting 7, receipt 2: balance 9 on Main.
    receive("p1", "10", a);
    runSync(stocks->inventoryStock(a, {{QStringLiteral("p1"), QStringLiteral("7")}}, me()));
    receive("p1", "2", a);
    // A plan: Main supplies Shop with Bolts, Nuts as the substitute.
    service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
        testservice::PlanPosition plan;
        plan.id = "plan-1";
        plan.providerId = a.toStdString();
        plan.targetId = b.toStdString();
        plan.productId = "p1";
        plan.planned = 5;
        s.workspaces["ws-1"].plans.push_back(plan);
        testservice::Substitution sub;
        sub.id = "sub-1";
        sub.planId = "plan-1";
        sub.substituteProductId = "p2";
        s.workspaces["ws-1"].substitutions.push_back(sub);
    });
    // Main needs Nuts in stock before it can deliver one as the substitute.
    receive("p2", "3", a);
    runSync(stocks->moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("1")}}, me()));
    runSync(stocks->moveProduct(a, b, {{QStringLiteral("p2"), QStringLiteral("1")}}, me()));
    spreadTimes();
    // 10, counted down to 7, plus 2, minus the 1 Bolt moved to Shop gives 8. The cases below pass
    // this same number as the stock's balance.
    ASSERT_EQ(balanceOf(a, "p1"), QStringLiteral("8"));

    // Four Bolt entries exist: two receipts, the inventory and the move. Given the balance 8,
    // going back over the move gives 9 and over the second receipt 7, so the inventory row shows
    // the counted 7. Without a usable balance it shows the change, 7 - 10 = -3. A plan lists only
    // its two deliveries.
    const struct Mode {
        const char *what;
        std::optional<QString> stockId;
        std::optional<QString> balance;
        std::optional<QString> plan;
        bool sendsProduct, sendsStock, sendsPlan;
        int rows;
        const char *inventoryQuantity; // the inventory row's quantity; null: no such row
    } modes[] = {
        {"product over the workspace", std::nullopt, std::nullopt, std::nullopt, true, false, false, 4, "-3"},
        {"product on a stock with its balance", a, QStringLiteral("8"), std::nullopt, true, true, false, 4, "7"},
        {"product on a stock, balance not a number", a, QStringLiteral("abc"), std::nullopt, true, true, false, 4,
         "-3"},
        {"supply plan: only the plan is sent", a, QStringLiteral("8"), QStringLiteral("plan-1"), false, false, true,
         2, nullptr},
    };
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.what);
        ProductJournalArgs args;
        args.productId = QStringLiteral("p1");
        args.productName = QStringLiteral("Bolt");
        args.stockId = m.stockId;
        args.stockBalance = m.balance;
        args.supplyPlanId = m.plan;
        args.useCases = stocks;
        auto *window = new ProductJournalWindow(&host, args);
        // Cleared after the window is built and right before loading, so the request examined
        // below belongs to this load.
        service.recorder().clear();
        runSync(window->load());
        EXPECT_FALSE(window->isLoading());
        const auto *req =
            service.recorder().last("/morlan.WsStocksService/ListJournal")->requestAs<morlan::ListJournalRequest>();
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(req->has_productid(), m.sendsProduct);
        EXPECT_EQ(req->has_stockid(), m.sendsStock);
        EXPECT_EQ(req->has_supplyplanid(), m.sendsPlan);
        EXPECT_EQ(req->page(), 1);
        EXPECT_EQ(req->limit(), 100);
        EXPECT_EQ(req->sortby(), "created_at");
        EXPECT_EQ(req->sortorder(), "desc");

        const QList<GenericTableRow> rows = window->buildRows();
        ASSERT_EQ(rows.size(), m.rows);
        for (int i = 0; i < rows.size(); ++i) {
            // Rows and entries run in parallel: row i is built from entry i. The size check above
            // keeps both indexes in range.
            const StockJournal &e = window->entries()[i];
            if (e.isInventory && m.inventoryQuantity) {
                EXPECT_EQ(rows[i].cell(QStringLiteral("quantity")).toString(), QLatin1String(m.inventoryQuantity));
            }
            // The delivery kind cell exists only in plan mode. Elsewhere it must be absent, not
            // just empty.
            EXPECT_EQ(rows[i].hasCell(QStringLiteral("delivery_kind")), m.plan.has_value());
        }
        if (m.plan) {
            // Newest first: the substitute's delivery, then the plan's own.
            EXPECT_EQ(window->entries()[0].productId, QLatin1String("p2"));
            // A substitute's delivery must be told apart from a delivery of the planned product
            // itself.
            EXPECT_NE(rows[0].cell(QStringLiteral("delivery_kind")), rows[1].cell(QStringLiteral("delivery_kind")));
        }
        delete window;
    }

    // The title: the product's label after a dash; the bare title without one.
    ProductJournalArgs blank;
    // A model made only of spaces counts as no model. The second set of arguments copies it, so
    // its title falls through to the article A-1, which comes before the name Bolt.
    blank.productModel = QStringLiteral("  ");
    ProductJournalArgs named = blank;
    named.productArticle = QStringLiteral("A-1");
    named.productName = QStringLiteral("Bolt");
    EXPECT_FALSE(ProductJournalWindow::titleFor(blank).contains(QStringLiteral(" — ")));
    EXPECT_TRUE(ProductJournalWindow::titleFor(named).endsWith(QStringLiteral(" — A-1")));
}

TEST(JournalViewDialogRows, RawQuantityActiveFlagAndDocumentLines) {
    StockJournalFull e;
    // The view dialog shows the quantity as stored, with its zeros and no sign. The table row for
    // the same kind of entry shortens 2.000 to -2.
    e.quantity = QStringLiteral("5.000");
    e.isActive = true;
    e.isInventory = true;
    e.stockKtId = QStringLiteral("S"); // lowers its stock, still in force
    // The rows are collected by key, so the checks do not depend on the order in which the dialog
    // lists them.
    QHash<QString, QString> shown;
    for (const auto &[key, value] : JournalViewDialog::fieldRows(e))
        shown.insert(key, value);
    EXPECT_EQ(shown.value(QStringLiteral("admin_journal_quantity")), QLatin1String("5.000"));
    EXPECT_EQ(shown.value(QStringLiteral("admin_journal_is_active")), QLatin1String("+"));
    // No creation time and no documents were set, and both fields show a dash instead of staying
    // blank.
    EXPECT_EQ(shown.value(QStringLiteral("admin_journal_created_at")), QLatin1String("-"));
    EXPECT_EQ(shown.value(QStringLiteral("ws_document_title")), QLatin1String("-"));

    // A document without a content type and with size 0 is listed by its name alone. The second
    // has both, and its 2048 bytes are 2048 / 1024 = 2.0 KB.
    Document empty;
    empty.filename = QStringLiteral("empty.txt");
    Document scan;
    scan.filename = QStringLiteral("scan.pdf");
    scan.contentType = QStringLiteral("application/pdf");
    scan.size = 2048;
    EXPECT_EQ(JournalViewDialog::documentsText({empty, scan}),
              QStringLiteral("empty.txt\nscan.pdf · application/pdf · 2.0 KB"));
}

TEST_F(JournalTest, TappingAProductRowOpensItsJournal) {
    // The services handed to the product list below hold no stocks use cases, so these are offered
    // through the locator. It is shared by the whole process, hence the check for an earlier
    // registration.
    if (!getIt().isRegistered<WsStocksUseCases>())
        getIt().registerLazySingleton<WsStocksUseCases>([this] { return stocks; });
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    ProductListServices s;
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    s.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    s.wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
    s.mayWrite = [] { return true; };
    UnitData pieces;
    pieces.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    runSync(s.products->createProduct(QStringLiteral("W-8"), QString(), QString(), std::nullopt, QString(),
                                      QStringLiteral("Washer"), pieces));

    auto *screen = new ProductListScreen(new ProductListController(s));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The host is already visible, so adding the screen to its layout also shows it. No show()
    // call is needed.
    layout->addWidget(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->controller()->products().isEmpty(); }, kWaitMs));
    const QString productId = screen->controller()->products().first().id;
    GenericTableView *view = screen->tableBox()->table()->view();
    // The controller having products does not yet mean the table has rows, so the model is waited
    // for separately before an index is taken from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model() && view->model()->rowCount() > 0; }, kWaitMs));
    // The column is found by its field name, so the test survives a change in column order. The -1
    // stays if there is no such column and stops the test below.
    int nameColumn = -1;
    const QList<GenericTableColumn> &columns = screen->tableBox()->table()->params().columns;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == QLatin1String("name"))
            nameColumn = i;
    ASSERT_GE(nameColumn, 0);

    service.recorder().clear();
    // The signal is emitted directly, which spares the test from working out where the cell lies
    // on screen.
    Q_EMIT view->cellClicked(view->model()->index(0, nameColumn));
    ProductJournalWindow *window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The journal opens as a window of its own, so it is searched for among the top-level
        // widgets. Waiting until it has finished loading also ensures that its request is recorded
        // before it is read.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *j = qobject_cast<ProductJournalWindow *>(w); j && j->isVisible())
                window = j;
        return window && !window->isLoading();
    }, kWaitMs));
    const auto *req =
        service.recorder().last("/morlan.WsStocksService/ListJournal")->requestAs<morlan::ListJournalRequest>();
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->productid(), productId.toStdString());
    EXPECT_FALSE(req->has_stockid());
    EXPECT_TRUE(window->titleText()->text().endsWith(QStringLiteral(" — W-8"))); // the article: no model given
    window->reject();
    delete screen;
    // The session is a singleton, so the workspace id set above would otherwise carry over into
    // later tests.
    WorkspaceSessionService::instance().clear();
}

TEST(JournalTableRows, InForceIsTheFlagAndReversalOnlyForPlainEntries) {
    // Each case has the same quantity 2.000 and the same stockKtId. Only the inventory entry turns
    // that into a minus sign, and its in-force mark still follows the active flag.
    const struct {
        const char *what;
        bool active, inventory, cancelled;
        const char *storno;
        const char *inForce, *quantity;
        bool canStorno;
    } cases[] = {
        {"inventory lowering a stock, in force", true, true, false, nullptr, "+", "-2", true},
        {"cancelled entry", false, false, true, nullptr, "-", "2", false},
        {"reversal entry", true, false, false, "e-1", "+", "2", false},
        {"empty reversal reference", true, false, false, "", "+", "2", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StockJournalFull e;
        e.id = QStringLiteral("e-2");
        e.quantity = QStringLiteral("2.000");
        e.stockKtId = QStringLiteral("S");
        e.isActive = c.active;
        e.isInventory = c.inventory;
        e.isCancelled = c.cancelled;
        // A null pointer leaves the reference unset, while "" sets it to an empty string. Both
        // must count as not being a reversal, so the entry can still be reversed.
        if (c.storno)
            e.stornoId = QString::fromLatin1(c.storno);
        // Both functions are called on the class itself, so the rules can be checked without a
        // table, a controller or the service.
        const GenericTableRow row = WsJournalTableBox::rowForEntry(e, false);
        EXPECT_EQ(row.cell(QStringLiteral("is_active")).toString(), QLatin1String(c.inForce));
        EXPECT_EQ(row.cell(QStringLiteral("quantity")).toString(), QLatin1String(c.quantity));
        EXPECT_EQ(WsJournalTableBox::canStorno(e), c.canStorno);
    }
}
