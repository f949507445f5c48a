// The substitutions dialog and the positions panel against the local test
// service: the rows of analogs and substitutions, an edit that never loses
// the substitution it replaces, quantities as typed, the CSV header check,
// and the filter of the positions grid.
#include "supply_plan_fixture.h"

#include "app/session/workspace_session_service.h"
#include "core/config/app_assets.h"
#include "core/csv/csv_header_controller.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/i18n/text_keys.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/shared/stocks/stock_picker_tree.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/supply_plans/supply_plan_position_filter.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/supply_plan_quantity.h"
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"
#include "screens/supply_plans/supply_plan_toolbar_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_field_error.h"
#include "support/languages.h"
#include "support/shown_dialog.h"
#include "support/wait.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/my_text.h"

#include "ws_supply_plans.pb.h"

#include "../manufacturer_card_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Tests the planning dialogs at two levels. The first tests feed small in-memory lists, made by
// the helpers below, to the row builder, the quantity parser and the position filter. The others
// open real dialogs over the local test service, clear its recorder and the message sink, arm a
// failure, delay or hold for a chosen call, and then act as a user would. What counts afterwards
// is which calls went out, in what order, what the service now stores and what the user was told.
// Session, language and asset directory are process-wide, so tests that change them restore them
// through scope guards.
ProductAnalog analog(const char* other, bool inverted, const char* ratio)
{
    ProductAnalog a;
    // An inverted analog has the planned product on its analog side, so analog("b", true, "2.5")
    // is stored as b to planned. The name and model are filled in on the side of the other product
    // in both directions.
    a.productId = inverted ? QString::fromLatin1(other) : QStringLiteral("planned");
    a.analogProductId = inverted ? QStringLiteral("planned") : QString::fromLatin1(other);
    (inverted ? a.productName : a.analogProductName) = QStringLiteral("Name ") + QString::fromLatin1(other);
    (inverted ? a.productModel : a.analogProductModel) = QString::fromLatin1(other) == QLatin1String("b")
                                                             ? QString()
                                                             : QStringLiteral("Model ") + QString::fromLatin1(other);
    a.ratio = QString::fromLatin1(ratio);
    a.inverted = inverted;
    return a;
}

SupplyPlanSubstitutionView substitution(const char* product, bool cancelled, const char* planned = "12.500")
{
    SupplyPlanSubstitutionView v;
    // The id is made from the product, so two substitutions by "e" share the id "s-e" and can be
    // told apart by their planned quantity.
    v.substitution.id = QStringLiteral("s-") + QString::fromLatin1(product);
    v.substitution.substituteProductId = QString::fromLatin1(product);
    v.substitution.qtyPlanned = QString::fromLatin1(planned);
    // Being set is what marks a substitution as cancelled; the moment itself is not checked.
    if (cancelled)
        v.substitution.cancelledAt = QDateTime::currentDateTime();
    v.substituteProductName = QStringLiteral("Sub ") + QString::fromLatin1(product);
    return v;
}

SupplyPlan position(const char* id, const char* name, const char* model, std::optional<QString> note = {})
{
    SupplyPlan p;
    p.id = QString::fromLatin1(id);
    p.productName = QString::fromLatin1(name);
    p.productModel = QString::fromLatin1(model);
    p.plannedQty = QStringLiteral("5");
    p.note = note;
    return p;
}

} // namespace

// Four analogs give three rows, since "a" is stored twice. Of the five substitutions, those by "a"
// and "c" attach to or leave alone an existing row, "d" and the first "e" add one each, and the
// second "e" adds none: five rows.
TEST(SubstitutionRowTest, AnalogsFirstEachOnceThenActiveSubstitutes)
{
    // "a" stored in both directions, "b" without a model, "c" substituted
    // and cancelled, "d" an active substitute that is no analog, "e" active
    // twice (the first one counts).
    const QList<ProductAnalog> analogs{analog("a", false, "1"), analog("a", true, "1"), analog("b", true, "2.5"),
                                       analog("c", false, "0.5")};
    const QList<SupplyPlanSubstitutionView> items{substitution("c", true), substitution("d", false),
                                                  substitution("a", false, "3.0"), substitution("e", false),
                                                  substitution("e", false, "9")};
    const QList<SubstitutionRow> rows = SubstitutionRow::build(analogs, items);
    // Stops the test on another count, because the loop below indexes the expected table by row
    // number.
    ASSERT_EQ(rows.size(), 5);
    const struct {
        const char* id;
        const char* title;
        std::optional<QString> ratio;
        bool active;
    } expected[] = {
        {"a", "Model a", QStringLiteral("1"), true},  {"b", "Name b", QStringLiteral("2.5"), false},
        {"c", "Model c", QStringLiteral("0.5"), false}, {"d", "", std::nullopt, true},
        {"e", "", std::nullopt, true},
    };
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].productId, QString::fromLatin1(expected[i].id));
        // An empty title in the table means that it is not compared here; the title of "d" is
        // checked after the loop.
        if (*expected[i].title) {
            EXPECT_EQ(rows[i].titleText(), QString::fromLatin1(expected[i].title));
        }
        EXPECT_EQ(rows[i].ratio, expected[i].ratio);
        // "c" stays listed as an analog although its substitution was cancelled, but it does not
        // count as active.
        EXPECT_EQ(rows[i].isActive(), expected[i].active);
    }
    // The first "e" carries the default 12.500 and the second carries 9, so this shows which of
    // the two was kept.
    EXPECT_EQ(rows[4].substitution->substitution.qtyPlanned, QStringLiteral("12.500"));
    // With no analog to take a model or name from, the title comes from the substitution itself.
    EXPECT_EQ(rows[3].titleText(), QStringLiteral("Sub d"));
    // Trailing zeros go, while text that is no number is shown unchanged instead of turning into
    // 0.
    EXPECT_EQ(SupplyPlanSubstitutionsDialog::quantityText(QStringLiteral("12.500")), QStringLiteral("12.5"));
    EXPECT_EQ(SupplyPlanSubstitutionsDialog::quantityText(QStringLiteral("n/a")), QStringLiteral("n/a"));

    EXPECT_EQ(formatSubstitutionDateTime(std::nullopt), QStringLiteral("-"));
    // The year is printed without padding, while month, day, hour and minute are filled up to two
    // digits.
    EXPECT_EQ(formatSubstitutionDateTime(QDateTime(QDate(987, 3, 5), QTime(9, 7))), QStringLiteral("987-03-05 09:07"));
}

// An accepted quantity comes back trimmed and with a point; no value means refused. "0,000" is
// refused as zero, "1,2,3" for its second separator, and "1e3" although a plain conversion to
// double would take it.
TEST(SupplyPlanQuantityTest, CommaIsADecimalSeparatorAndOnlyPositiveNumbersPass)
{
    const struct {
        const char* typed;
        std::optional<QString> sent;
    } cases[] = {
        {"1,5", QStringLiteral("1.5")}, {" 2 ", QStringLiteral("2")}, {"0.125", QStringLiteral("0.125")},
        {"0", std::nullopt},           {"0,000", std::nullopt},     {"-1", std::nullopt},
        {"", std::nullopt},            {"abc", std::nullopt},       {"1e3", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupplyPlanQuantity::normalizePositive(QString::fromLatin1(c.typed)), c.sent) << c.typed;
}

TEST(SupplyPlanPositionFilterTest, TokensRowsAndCount)
{
    const QList<SupplyPlan> plans{position("1", "Bolt", "M8x40"), position("2", "Bolt", "M10"),
                                  position("3", "Nut", "M8", QStringLiteral("Urgent")), position("4", "Washer", "W")};
    const auto ids = [](const QList<SupplyPlan>& list) {
        QStringList out;
        for (const SupplyPlan& p : list)
            out << p.id;
        return out;
    };
    // Runs of spaces separate the words and leave no empty words at either end.
    const QStringList tokens = SupplyPlanPositionFilter::tokens(QStringLiteral("  bolt   m8 "));
    EXPECT_EQ(tokens, (QStringList{"bolt", "m8"}));
    // A position has to match every word: "Bolt M10" lacks m8 and "Nut M8" lacks bolt, which
    // leaves "Bolt M8x40". Case does not matter.
    EXPECT_EQ(ids(SupplyPlanPositionFilter::filtered(plans, tokens)), QStringList{"1"});
    // The note is searched too: "Urgent" stands in the note of position 3 and nowhere else.
    EXPECT_EQ(ids(SupplyPlanPositionFilter::filtered(plans, SupplyPlanPositionFilter::tokens("urgent"))),
              QStringList{"3"});
    // Selected rows head the list whether they pass the filter or not.
    EXPECT_EQ(ids(SupplyPlanPositionFilter::rows(plans, {"4", "2"}, tokens)), (QStringList{"2", "4", "1"}));
    // A selected row moves to the top and is not listed a second time in its old place.
    EXPECT_EQ(ids(SupplyPlanPositionFilter::rows(plans, {"3"}, {})), (QStringList{"3", "1", "2", "4"}));
    // One position matches out of the total handed in. The total is the caller's 12, not the four
    // rows in the list, and without a filter it stands alone.
    EXPECT_EQ(SupplyPlanPositionFilter::countLabel(plans, 12, tokens), QStringLiteral("1/12"));
    EXPECT_EQ(SupplyPlanPositionFilter::countLabel(plans, 12, {}), QStringLiteral("12"));
}

namespace {

// Plan p1 at Site: p2 an analog stored from p2's side with an active
// substitution and a document, p3 a direct analog with a cancelled one, p4
// an active substitute that is no analog.
class SubstitutionsDialogTest : public SupplyPlanFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the service, the stocks and the use cases used below are
        // its work.
        SupplyPlanFixture::SetUp();
        service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
            // Writes the link straight into the service's state. The one from p2 to p1 has to be
            // bidirectional to count as an analog of p1, while the one from p1 to p3 already
            // points the right way.
            const auto link = [&](const char* id, const char* from, const char* to, bool both) {
                morlan::ProductAnalog a;
                a.set_id(id);
                a.set_productid(from);
                a.set_analogproductid(to);
                a.set_ratio("1.5");
                a.set_isbidirectional(both);
                s.analogs[id] = a;
            };
            link("a1", "p2", "p1", true);
            link("a2", "p1", "p3", false);
        });
        const PaginatedSupplyPlans page = runSync(supplyPlans->listSupplyPlansPaginated(site));
        // Relies on the position of p1 being the first one listed for Site.
        plan = page.items.first();
        contract = runSync(documents->upload(QByteArray("contract"), std::nullopt, std::nullopt,
                                             QStringLiteral("contract.pdf"), std::nullopt))
                       .id;
        runSync(supplyPlans->createSubstitution(plan.id, "p2", "4", "5", QStringLiteral("late"), QStringList{contract}));
        // The cancelled substitution of p3 is made the way a user would make it, created and then
        // cancelled, so the row keeps its history but is not active.
        const SupplyPlanSubstitution old = runSync(supplyPlans->createSubstitution(plan.id, "p3", "1", "1"));
        runSync(supplyPlans->cancelSubstitution(old.id));
        runSync(supplyPlans->createSubstitution(plan.id, "p4", "2", "2"));
    }
    std::unique_ptr<SupplyPlanSubstitutionsDialog> open()
    {
        // The right to write is asked through a callback that reads mayWrite at each call, so a
        // test can take it away while the dialog is open.
        SupplyPlanSubstitutionsDialog::Services s{supplyPlans, services.products, [this] { return mayWrite; }};
        // The product picker gets an empty page, since these tests choose their rows among those
        // already in the dialog.
        auto dialog = std::make_unique<SupplyPlanSubstitutionsDialog>(
            &host, plan, [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> { co_return {}; }, s);
        // The dialog loads by itself once built, and its rows can be read after that load. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, kWaitMs));
        return dialog;
    }
    // The substitutions by p2 of the plan that are not cancelled, as the
    // service holds them.
    int activeOfP2()
    {
        int n = 0;
        // Asks the service and not the dialog, so the count is right even while the dialog still
        // shows older rows.
        for (const SupplyPlanSubstitutionView& v : runSync(supplyPlans->listSubstitutions(plan.id)).items)
            n += v.substitution.substituteProductId == QLatin1String("p2") && !v.substitution.cancelledAt;
        return n;
    }
    // Returns a copy, which stays valid when the dialog reloads its rows. Callers dereference it
    // unchecked, so they should ask for products that the set-up has put in the dialog.
    std::optional<SubstitutionRow> row(SupplyPlanSubstitutionsDialog& d, const char* product)
    {
        for (const SubstitutionRow& r : d.rows())
            if (r.productId == QLatin1String(product))
                return r;
        return std::nullopt;
    }

    SupplyPlan plan;
    QString contract;
    // Parent of the dialogs. Each test destroys its dialogs before the fixture's members go, so
    // the host does not delete them a second time.
    QWidget host;
};

} // namespace

TEST_F(SubstitutionsDialogTest, RowsFromTheServiceAndRights)
{
    auto d = open();
    QStringList ids;
    for (const SubstitutionRow& r : d->rows())
        ids << r.productId + (r.isActive() ? QStringLiteral("+") : QString());
    // A plus marks an active row: the analogs p2 and p3 come first, p3 without a plus because its
    // substitution was cancelled, and p4 follows as a substitute that is no analog.
    EXPECT_EQ(ids, (QStringList{"p2+", "p3", "p4+"}));
    EXPECT_EQ(row(*d, "p2")->substitution->substitution.documents.size(), 1);
    EXPECT_EQ(row(*d, "p2")->substitution->userName, QStringLiteral("Ann"));
    EXPECT_FALSE(row(*d, "p4")->ratio);
    EXPECT_TRUE(d->canWrite());
    // A reader opens rows but may not change them.
    mayWrite = false;
    service.recorder().clear();
    // The task ends by itself here, without a save or a close, so the reader is not left with a
    // form waiting for input.
    runSync(d->openForm(*row(*d, "p3"), false));
    EXPECT_FALSE(runSync(d->cancelSubstitution(*row(*d, "p4"))));
    EXPECT_EQ(service.recorder().count(), 0u);
}

// An edit is not an update in place: a new substitution is created and then the old one is
// cancelled. In this order a failure between the two leaves one too many, which can be put right,
// and never none.
TEST_F(SubstitutionsDialogTest, AnEditCreatesFirstCancelsAfterAndKeepsTheDocuments)
{
    auto d = open();
    // Copies from before any reload, so that the old id can still be compared after the rows have
    // changed.
    const SubstitutionRow p2 = *row(*d, "p2");
    const SupplyPlanSubstitution old = p2.substitution->substitution;

    // The create fails: the old substitution stays as it was.
    service.recorder().clear();
    sink.messages.clear();
    service.faults().failNext("/morlan.WsSupplyPlansService/CreateSubstitution",
                              grpc::Status(grpc::StatusCode::INTERNAL, "down"));
    using Outcome = SupplyPlanSubstitutionsDialog::SaveOutcome;
    EXPECT_EQ(runSync(d->saveSubstitution(p2, old, "6", "7", QString(), {contract})), Outcome::notSaved);
    // No cancel may follow a failed create, or the plan would be left without a substitution by
    // p2.
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CancelSubstitution"), 0u);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages.first().status, AppMessageStatus::error);
    // Reloads from the service, so the next check sees what is stored and not what the dialog
    // remembered.
    runSync(d->load());
    EXPECT_EQ(row(*d, "p2")->substitution->substitution.id, old.id);

    // Typed quantities: refused before anything is sent.
    service.recorder().clear();
    sink.messages.clear();
    // First the planned quantity is bad, being zero, and in the next call the substitute one,
    // being no number. Each refusal gives one message, which makes the two expected below.
    EXPECT_EQ(runSync(d->saveSubstitution(p2, old, "0", "7", QString(), {})), Outcome::notSaved);
    EXPECT_EQ(runSync(d->saveSubstitution(p2, old, "6", "x", QString(), {})), Outcome::notSaved);
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_EQ(sink.messages.size(), 2);

    // It succeeds: created (with the carried document) before the old one
    // is cancelled.
    service.recorder().clear();
    EXPECT_EQ(runSync(d->saveSubstitution(p2, old, "6,5", " 7 ", QStringLiteral(" moved "), {contract})),
              Outcome::saved);
    const auto create = service.recorder().last("/morlan.WsSupplyPlansService/CreateSubstitution");
    const auto cancel = service.recorder().last("/morlan.WsSupplyPlansService/CancelSubstitution");
    // Both calls must have been recorded before their sequence numbers are compared.
    ASSERT_TRUE(create && cancel);
    EXPECT_LT(create->sequence, cancel->sequence);
    const auto* sent = create->requestAs<morlan::CreateSubstitutionRequest>();
    // The typed values reach the service normalized: "6,5" as 6.5, " 7 " as 7, and the reason
    // without its outer spaces.
    EXPECT_EQ(sent->qtyplanned(), "6.5");
    EXPECT_EQ(sent->qtysubstitute(), "7");
    EXPECT_EQ(sent->reason(), "moved");
    EXPECT_FALSE(sent->has_operationid());
    // The reload after a save may still be running when the save returns, so the rows are read
    // once it has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->loading(); }, kWaitMs));
    const SubstitutionRow now = *row(*d, "p2");
    EXPECT_NE(now.substitution->substitution.id, old.id);
    EXPECT_EQ(now.substitution->substitution.qtyPlanned, QStringLiteral("6.5"));
    // The document moved over because its id was passed to the save; the new substitution starts
    // with just the documents it is given.
    EXPECT_EQ(now.substitution->substitution.documents.size(), 1);
}

TEST_F(SubstitutionsDialogTest, AFailedCancelOfAnEditKeepsTheFormToTryItAgain)
{
    auto d = open();
    const SupplyPlanSubstitution old = row(*d, "p2")->substitution->substitution;
    // The task is not awaited, as it would wait for the form to close. QCoro starts a coroutine at
    // once, so the form is already there to be found.
    d->openForm(*row(*d, "p2"), true);
    auto* form = morlan::test::shownDialog<LinkedItemFormScaffold>();
    ASSERT_TRUE(form);
    // Turns null when the form is deleted, so the later checks can ask whether it still exists
    // without touching a dead pointer.
    QPointer<LinkedItemFormScaffold> alive(form);
    auto* planned = form->findChild<QLineEdit*>(QStringLiteral("qtyPlanned"));
    auto* note = form->findChild<MyText*>(QStringLiteral("oldStillActive"));
    ASSERT_TRUE(planned && note);
    planned->setText(QStringLiteral("9"));

    // The new one is stored, the old one's cancel fails: the form says so,
    // keeps what was stored locked, and save now repeats only the cancel.
    service.recorder().clear();
    sink.messages.clear();
    service.faults().failNext("/morlan.WsSupplyPlansService/CancelSubstitution",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    form->saveButton()->click();
    // Waits for the failed cancel and for the end of saving, since the call is recorded while the
    // form is still handling the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("/morlan.WsSupplyPlansService/CancelSubstitution") == 1
                                             && !form->isSaving(); }, kWaitMs));
    QCoreApplication::processEvents(); // a close the save asked for would be done now: the form stays open
    ASSERT_TRUE(alive);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(note->isVisible());
    // The quantity 9 is already stored in the new substitution, so editing it now would change
    // nothing on the service.
    EXPECT_FALSE(planned->isEnabled());
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateSubstitution"), 1u);
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_EQ(sink.messages.last().status, AppMessageStatus::error);
    // The new substitution with 9 and the old one with 4 are both active at this point.
    EXPECT_EQ(activeOfP2(), 2);

    form->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alive || !form->isVisible(); }, kWaitMs));
    // Still one create after the second click: repeating it would have stored a third
    // substitution.
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateSubstitution"), 1u);
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CancelSubstitution"), 2u);
    // The repeated cancel must name the old substitution; naming the new one would also bring the
    // count down to one but lose the edit.
    EXPECT_EQ(service.recorder().last("/morlan.WsSupplyPlansService/CancelSubstitution")
                  ->requestAs<morlan::CancelSubstitutionRequest>()->id(),
              old.id.toStdString());
    EXPECT_EQ(activeOfP2(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->loading(); }, kWaitMs));
    EXPECT_EQ(row(*d, "p2")->substitution->substitution.qtyPlanned, QStringLiteral("9"));
}

// However the edit form closes while the old substitution is still active
// (its cancel, its close icon, or with the substitutions dialog while the
// edit was being saved), the old one gets one more cancel; when that fails
// too the user is told that both are active, through the app-wide notifier.
TEST_F(SubstitutionsDialogTest, AnEditClosedWithTheOldStillActiveTriesOnceMoreOrTells)
{
    // Makes the given number of coming cancels fail; those after them go through again.
    const auto cancelFails = [&](int times) {
        service.faults().failNext("/morlan.WsSupplyPlansService/CancelSubstitution",
                                  grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"), times);
    };
    // Compares message keys and not texts, so it works in any language, and looks through all
    // messages because others may arrive as well.
    const auto told = [&](const char* key) {
        for (const ResolvedAppMessage& m : sink.messages)
            if (m.key == QLatin1String(key))
                return true;
        return false;
    };
    const auto toldBothActive = [&] { return told("ws_substitution_both_active"); };
    struct Case {
        const char* name;
        std::function<void(LinkedItemFormScaffold*)> close;
        bool lastAttemptFails;
    };
    const std::vector<Case> cases{
        {"cancel, the last attempt works",
         [](LinkedItemFormScaffold* f) { f->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click(); },
         false},
        {"close icon, the last attempt fails", [](LinkedItemFormScaffold* f) { f->closeButton()->click(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = open();
        // Each case starts from one active substitution, which the clean-up at the end of the loop
        // has to leave behind.
        ASSERT_EQ(activeOfP2(), 1);
        d->openForm(*row(*d, "p2"), true);
        auto* form = morlan::test::shownDialog<LinkedItemFormScaffold>();
        ASSERT_TRUE(form);
        QPointer<LinkedItemFormScaffold> alive(form);
        service.recorder().clear();
        sink.messages.clear();
        // The first cancel belongs to the save and the second to the closing of the form. One
        // failure lets the closing attempt succeed; two make both fail.
        cancelFails(c.lastAttemptFails ? 2 : 1);
        form->saveButton()->click();
        // The note shows that the form has reached the state in which the new substitution is
        // stored and the old one is still active.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->findChild<MyText*>(QStringLiteral("oldStillActive"))->isVisible()
                                             && !form->isSaving(); }, morlan::test::kWaitMs));
        ASSERT_EQ(activeOfP2(), 2);

        c.close(form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, morlan::test::kWaitMs));
        // Two calls are the save's attempt and the one made on closing. The form can be gone
        // before the second is sent, hence a wait of its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls("/morlan.WsSupplyPlansService/CancelSubstitution") == 2u; },
                                    morlan::test::kWaitMs));
        if (c.lastAttemptFails) {
            ASSERT_TRUE(QTest::qWaitFor(toldBothActive, morlan::test::kWaitMs)) << sink.all().toStdString();
            EXPECT_EQ(activeOfP2(), 2);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return told("ws_substitution_updated"); }, morlan::test::kWaitMs)) << sink.all().toStdString();
            // After a cancel that worked at the second attempt the edit is reported as an ordinary
            // update, without the warning.
            EXPECT_FALSE(toldBothActive());
            EXPECT_EQ(activeOfP2(), 1);
        }
        // Back to one active substitution for the next case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->loading(); }, morlan::test::kWaitMs));
        // The row shows one of the two active substitutions. Cancelling whichever it is leaves
        // one, which is all the next case needs.
        if (activeOfP2() == 2) {
            runSync(supplyPlans->cancelSubstitution(row(*d, "p2")->substitution->substitution.id));
        }
    }

    // The substitutions dialog closes while the edit is being saved; the old
    // one's cancel then fails: that was the edit's last attempt, and the
    // user is told.
    auto d = open();
    d->openForm(*row(*d, "p2"), true);
    auto* form = morlan::test::shownDialog<LinkedItemFormScaffold>();
    ASSERT_TRUE(form);
    service.recorder().clear();
    sink.messages.clear();
    // The delay keeps the create under way long enough for the dialog to be destroyed before the
    // answer comes.
    service.faults().delayNext("/morlan.WsSupplyPlansService/CreateSubstitution", std::chrono::milliseconds(300));
    // One failure is enough: with the form gone there is no closing step left to make a second
    // attempt.
    cancelFails(1);
    form->saveButton()->click();
    // Saving starts within the click, so this holds before any event is processed and proves that
    // the dialog closes during the save.
    ASSERT_TRUE(form->isSaving());
    // Destroys the form along with the dialog, so the form pointer must not be used from here on.
    d.reset();
    ASSERT_TRUE(QTest::qWaitFor(toldBothActive, morlan::test::kWaitMs)) << sink.all().toStdString();
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateSubstitution"), 1u);
    // One failed cancel and no other, while the message still arrives: the edit outlives the
    // widgets it was started from.
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CancelSubstitution"), 1u);
    EXPECT_EQ(activeOfP2(), 2);
}

// An edit goes on after its substitutions dialog closed, but not into the
// workspace connected meanwhile: the new substitution stored in North, the
// old one's cancel is not sent with South's session, and the user is told
// that both stay active in North.
TEST_F(SubstitutionsDialogTest, AnEditClosedAcrossAWorkspaceSwitchCancelsNothingThere)
{
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    WorkspaceSessionService& session = WorkspaceSessionService::instance();
    // The session is a singleton, so it is cleared on every way out, also when an ASSERT leaves
    // the test early.
    const auto reset = qScopeGuard([] { WorkspaceSessionService::instance().clear(); });
    session.setWorkspaceId(QStringLiteral("ws-1"));
    session.setConnected(QStringLiteral("North"));
    // Kept to go back to North at the end, where the plan and its substitutions are stored.
    const TokenPair north = *wsTokens->cached();

    auto d = open();
    d->openForm(*row(*d, "p2"), true);
    auto* form = morlan::test::shownDialog<LinkedItemFormScaffold>();
    ASSERT_TRUE(form);
    service.recorder().clear();
    sink.messages.clear();
    // Holds the create at the service until the gate opens, so the switch to South is sure to
    // happen while the edit is under way.
    const auto gate = service.faults().holdNext("/morlan.WsSupplyPlansService/CreateSubstitution");
    form->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    d.reset(); // closed with its form while the new substitution is stored

    // South connected as the workspace list connects one.
    session.beginReplace();
    // Replaces the tokens in the store that the edit's calls use too. A cancel sent from now on
    // would carry South's session.
    wsTokens->save(TokenPair{QString::fromStdString(testservice::issueWorkspaceAccessToken(service.state(), userId, "ws-2")),
                             QStringLiteral("ws-refresh")});
    session.setWorkspaceId(QStringLiteral("ws-2"));
    session.setConnected(QStringLiteral("South"));
    gate->open();
    // The cancel, had it gone, would have gone before anything was told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.messages.isEmpty(); }, kWaitMs));
    // Gives a stray second message or call the chance to show up before they are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateSubstitution"), 1u);
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CancelSubstitution"), 0u);
    ASSERT_EQ(sink.messages.size(), 1) << sink.all().toStdString();
    EXPECT_EQ(sink.messages.first().key, QStringLiteral("ws_substitution_left_workspace"));
    EXPECT_TRUE(sink.messages.first().text.startsWith(
        QStringLiteral("The edited substitution is saved as a new one in “North”, but the old one was not cancelled")))
        << sink.all().toStdString();
    // The count below reads North's plan, so North's tokens have to be back first.
    wsTokens->save(north);
    // Both the old and the new substitution are active, as the message told the user.
    EXPECT_EQ(activeOfP2(), 2);
}

// Each refused quantity of the substitution form says why beneath it; no
// message, nothing sent, and the form keeps what was typed.
TEST_F(SubstitutionsDialogTest, RefusedQuantitiesSayWhyBesideTheirFields)
{
    auto d = open();
    // Kept, unlike in the tests above, to see at the end that the task finishes once a valid form
    // is saved. The substitution of p3 was cancelled, so the form adds a new one.
    auto opened = d->openForm(*row(*d, "p3"), false);
    auto* form = morlan::test::shownDialog<LinkedItemFormScaffold>();
    ASSERT_TRUE(form);
    auto* planned = form->findChild<QLineEdit*>(QStringLiteral("qtyPlanned"));
    auto* substitute = form->findChild<QLineEdit*>(QStringLiteral("qtySubstitute"));
    // Found in the order of the form's children: the first belongs to the planned quantity and the
    // second to the substitute one. The indices below depend on that order.
    const QList<KitFieldError*> why = form->findChildren<KitFieldError*>();
    ASSERT_TRUE(planned && substitute);
    ASSERT_EQ(why.size(), 2);
    const QString required = kitTranslate(TR_KEY("ws_substitution_qty_required"));
    // The cases cover an empty text, zero, a negative number, a lone point, letters and blanks.
    // The last one refuses both fields at once, to show that the check does not stop at the first.
    const struct {
        const char *planned, *substitute;
        bool plannedRefused, substituteRefused;
    } cases[] = {
        {"", "5", true, false}, {"0", "5", true, false}, {"3", "-5", false, true},
        {"3", ".", false, true}, {"x", "  ", true, true},
    };
    service.recorder().clear();
    sink.messages.clear();
    for (const auto& c : cases) {
        const std::string label = std::string(c.planned) + "|" + c.substitute;
        planned->setText(QString::fromUtf8(c.planned));
        substitute->setText(QString::fromUtf8(c.substitute));
        // The reasons are checked right after the click without waiting, because a refusal is
        // decided before any request.
        form->saveButton()->click();
        EXPECT_EQ(why[0]->error(), c.plannedRefused ? required : QString()) << label;
        EXPECT_EQ(why[1]->error(), c.substituteRefused ? required : QString()) << label;
        // Visibility is asked relative to the form, so the answer depends on the label and not on
        // whether the windows around it are shown.
        EXPECT_EQ(why[0]->isVisibleTo(form), c.plannedRefused) << label;
        EXPECT_EQ(why[1]->isVisibleTo(form), c.substituteRefused) << label;
        EXPECT_EQ(substitute->text(), QString::fromUtf8(c.substitute)) << label;
        EXPECT_TRUE(form->isVisible()) << label;
    }
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.all().toStdString();
    // The last case left both fields refused, so one key in the planned field must clear its own
    // reason and leave the other standing.
    QTest::keyClick(planned, Qt::Key_2);
    EXPECT_FALSE(why[0]->isVisibleTo(form)) << "typing again takes the reason away";
    EXPECT_TRUE(why[1]->isVisibleTo(form));

    planned->setText(QStringLiteral("2"));
    substitute->setText(QStringLiteral("3"));
    form->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.isReady(); }, 30000));
    // Six clicks on save in all, five of them refused, and a single create.
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateSubstitution"), 1u);
}

TEST_F(SupplyPlanFixture, CsvImportChecksTheHeaderAndCleansUpDocuments)
{
    // The header captions come from the delivered texts, in Russian here.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    // Puts the asset directory and the translator back on any exit after this point. Declared
    // before the controller and the panel, it is destroyed after them, so they keep their texts to
    // the end.
    struct Reset {
        ~Reset()
        {
            AppAssets::setBaseDir({});
            Translator::reset();
        }
    } reset;
    WsSupplyPlanListController c(services);
    SupplyPlanPositionsPanel panel(&c);
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree().findNodeById(site)));
    // Sums up the four buttons in one string: A for add, C for CSV, E for edit and D for delete,
    // with a dash for each disabled one. It rebuilds the panel first, so a changed right or
    // selection is taken in.
    const auto buttons = [&] {
        panel.rebuild();
        return QString::fromLatin1("%1%2%3%4")
            .arg(panel.addButton()->isEnabled() ? 'A' : '-')
            .arg(panel.csvButton()->isEnabled() ? 'C' : '-')
            .arg(panel.editButton()->isEnabled() ? 'E' : '-')
            .arg(panel.deleteButton()->isEnabled() ? 'D' : '-');
    };
    EXPECT_EQ(buttons(), QStringLiteral("AC--"));
    c.setPlanSelected(c.plans()[0].id, true);
    // With one row selected the buttons change sides: edit and delete are on, add and import off.
    // A second row also turns edit off, since an edit concerns one position.
    EXPECT_EQ(buttons(), QStringLiteral("--ED"));
    c.setPlanSelected(c.plans()[1].id, true);
    EXPECT_EQ(buttons(), QStringLiteral("---D"));
    EXPECT_EQ(panel.shownRows().size(), 2);
    runSync(c.toggleCheck(c.tree().findNodeById(shop)));
    EXPECT_EQ(buttons(), QStringLiteral("----")) << "a checked stock disables adding";
    // The panel now shows the five positions of the checked stock; the two of the selected Site
    // are not added to them.
    EXPECT_EQ(panel.countText(), QStringLiteral("5"));
    panel.setFilterText(QStringLiteral("m-p1"));
    EXPECT_EQ(panel.countText(), QStringLiteral("1/5"));
    // Goes through the root to clear the check marks, so that selecting Site counts again. The
    // missing right is then the one thing that differs from the first "AC--".
    c.selectRoot();
    runSync(c.selectNode(c.tree().findNodeById(site)));
    mayWrite = false;
    EXPECT_EQ(buttons(), QStringLiteral("----")) << "a reader changes nothing";
    mayWrite = true;

    const QString doc = runSync(documents->upload(QByteArray("waybill"), std::nullopt, std::nullopt,
                                                  QStringLiteral("waybill.pdf"), std::nullopt))
                            .id;
    // Cleared after the upload, so the calls counted below are those of the import alone.
    service.recorder().clear();
    sink.messages.clear();
    EXPECT_FALSE(runSync(c.importCsv(QByteArray("product;amount\nBolt;3\n"), {doc}, factory, site)));
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateCSV"), 0u);
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_EQ(sink.messages.first().status, AppMessageStatus::error);
    EXPECT_EQ(sink.messages.first().text,
              QStringLiteral("Неверный заголовок CSV. Ожидается: ") +
                  CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';')));
    // The expected text above is built from the same captions, so untranslated keys would match on
    // both sides. This compares with a real Russian caption.
    EXPECT_TRUE(sink.messages.first().text.contains(QStringLiteral("Наименование;")));
    EXPECT_EQ(CsvHeaderController::stockAndPlanColumns().keys().size(), 9);
    // The document uploaded for the import is not left behind.
    EXPECT_EQ(calls("/morlan.DocumentsService/Delete"), 1u);

    // A good file goes in one request with its documents.
    const QString doc2 = runSync(documents->upload(QByteArray("waybill"), std::nullopt, std::nullopt,
                                                   QStringLiteral("waybill2.pdf"), std::nullopt))
                             .id;
    const QStringList headers = CsvHeaderController::stockAndPlanColumns().localizedHeaders();
    // The row has nine fields for the nine columns counted above, with the empty ones kept as bare
    // semicolons; leaving one out would shift the 4 into another column.
    QByteArray csv = headers.join(QLatin1Char(';')).toUtf8() + "\nBolt;;M-p1;B-1;;;;4;\n";
    service.recorder().clear();
    EXPECT_TRUE(runSync(c.importCsv(csv, {doc2}, factory, site))) << sink.texts().join('|').toStdString();
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateCSV"), 1u);
    // The documents now belong to the imported positions, so the clean-up of a refused import must
    // not run.
    EXPECT_EQ(calls("/morlan.DocumentsService/Delete"), 0u);
}

// A CSV import of plan positions started in North: the workspace left
// before the file goes out sends neither the file nor the deletes of its
// documents; a file refused after the workspace was left leaves its
// documents rather than deleting them with the next session. Each time the
// user is told, and told where the documents are left.
TEST_F(SupplyPlanFixture, ACsvImportSendsNothingPastItsWorkspace)
{
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    WorkspaceSessionService& session = WorkspaceSessionService::instance();
    const auto reset = qScopeGuard([] { WorkspaceSessionService::instance().clear(); });
    WsSupplyPlanListController c(services);
    SupplyPlanPositionsPanel panel(&c);
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree().findNodeById(site)));
    // The captions follow the current language, so the header is built after the switch to
    // English.
    const QByteArray csv =
        CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';')).toUtf8() +
        "\nBolt;;M-p1;B-1;;;;4;\n";
    const auto uploadDocument = [&] {
        return runSync(documents->upload(QByteArray("waybill"), std::nullopt, std::nullopt,
                                         QStringLiteral("waybill.pdf"), std::nullopt))
            .id;
    };
    session.setWorkspaceId(QStringLiteral("ws-1"));
    session.setConnected(QStringLiteral("North"));

    const QString early = uploadDocument();
    // The binding is taken while North is connected and the workspace is left right after it, so
    // the import starts with a binding that no longer holds.
    const FlowBinding started = FlowBinding::current();
    session.beginReplace();
    service.recorder().clear();
    sink.messages.clear();
    EXPECT_FALSE(runSync(c.importCsv(csv, {early}, factory, site, started)));
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/CreateCSV"), 0u);
    EXPECT_EQ(calls("/morlan.DocumentsService/Delete"), 0u);
    // Compares the whole list: first that the operation was not sent, then where the one document
    // stayed, and no third message.
    EXPECT_EQ(sink.texts(),
              (QStringList{QStringLiteral("The operation was not sent: the workspace “North” was left before it went out."),
                           QStringLiteral("Documents attached for the import stayed unlinked in “North”: 1. The "
                                          "workspace was left before they were deleted.")}));

    session.setConnected(QStringLiteral("North"));
    const QString late = uploadDocument();
    service.recorder().clear();
    sink.messages.clear();
    // Holds the request and has it fail with INTERNAL once the gate opens, so the refusal arrives
    // after the workspace was left.
    const auto gate = service.faults().holdNext("/morlan.WsSupplyPlansService/CreateCSV",
                                                grpc::Status(grpc::StatusCode::INTERNAL, "down"));
    // No binding is passed here, and North is still connected when the import starts.
    QCoro::Task<bool> importing = c.importCsv(csv, {late}, factory, site);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    session.beginReplace();
    gate->open();
    // A task can be moved but not copied, so it is handed over to be waited for.
    EXPECT_FALSE(runSync(std::move(importing)));
    // A refused import deletes its documents as long as its workspace stays; here that delete
    // would go out with the wrong session.
    EXPECT_EQ(calls("/morlan.DocumentsService/Delete"), 0u);
    EXPECT_TRUE(sink.has(AppMessageStatus::error,
                         QStringLiteral("Documents attached for the import stayed unlinked in “North”: 1.")))
        << sink.all().toStdString();
}

// Adding a position goes through the stock screen's arrival form: the
// provider picked first is named in it, and a quantity typed in another
// unit of the product (with a comma) reaches the service in the base unit.
TEST_F(SupplyPlanFixture, AddingAPositionUsesTheArrivalFormInTheBaseUnit)
{
    service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
        // Gives p3 the base unit kg and a further unit t of 1000 kg, so a quantity typed in tonnes
        // has to be converted.
        morlan::UnitData* u = s.products["p3"].mutable_units();
        u->mutable_base()->set_name("kg");
        u->mutable_base()->set_tobase("1");
        auto* ton = u->add_additional();
        ton->set_key("t");
        ton->mutable_value()->set_name("t");
        ton->mutable_value()->set_tobase("1000");
        u->set_precision(3);
    });
    WsSupplyPlanListController c(services);
    SupplyPlanPositionsPanel panel(&c);
    panel.show();
    runSync(c.loadTree());
    // Yard lies below Site and is loaded when Site is opened; without this the lookup on the next
    // line would find no node.
    runSync(c.toggleNode(c.tree().findNodeById(site)));
    runSync(c.selectNode(c.tree().findNodeById(yard)));
    ASSERT_TRUE(c.plans().isEmpty());

    // One task runs the whole chain: stock picker, product picker, arrival form. The test answers
    // each dialog in turn and keeps the task to see when the chain is done.
    auto flow = panel.showAddSupplyPlanDialog();
    auto* picker = morlan::test::shownDialog<StockPickerDialog>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->tree()->loading(); }, kWaitMs));
    QStringList offered;
    for (const StockTreeNodePtr& n : picker->tree()->roots()) {
        offered << n->stock.name;
        if (n->stock.id == factory)
            picker->tree()->select(n);
    }
    EXPECT_FALSE(offered.contains(QStringLiteral("Site"))) << "the target's own branch is no provider";
    picker->confirm();

    auto* search = morlan::test::shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search);
    // Not loading is also true before the first load has begun, so both conditions are needed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->loadedOnce() && !search->loading(); }, kWaitMs));
    EXPECT_TRUE(search->addButton()) << "a missing product can be made on the way";
    // The row is found by its title, so the test does not depend on the order of the products. If
    // the title is missing, the -1 is caught before the row is tapped.
    int row = -1;
    for (int i = 0; i < search->rowCount(); ++i)
        if (search->rows()[i].title == QLatin1String("Product p3"))
            row = i;
    ASSERT_GE(row, 0);
    search->tapRow(row);

    auto* form = morlan::test::shownDialog<AddProductToStockDialog>();
    ASSERT_TRUE(form);
    QStringList lines;
    // Collects the texts of the form's labels, so the two lines naming the target and the provider
    // are found wherever the form puts them.
    for (MyText* t : form->findChildren<MyText*>())
        lines << t->text();
    EXPECT_TRUE(lines.contains(kitTranslate(TR_KEY("ws_stock_target_stock")) + QStringLiteral(": Yard")))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(kitTranslate(TR_KEY("ws_supply_plan_col_provider")) + QStringLiteral(": Factory")));
    EXPECT_EQ(form->windowTitle(), kitTranslate(TR_KEY("ws_supply_plan_add_product")));
    // The unit is chosen before the quantity is typed: 0,25 t times 1000 gives the 250 kg expected
    // below.
    form->unitBox()->setCurrentText(QStringLiteral("t"));
    form->quantityEdit()->setText(QStringLiteral("0,25"));
    service.recorder().clear();
    form->save();
    // The task is ready after the form has closed and the positions have been read again, so the
    // list can be checked without a further wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs)) << sink.texts().join('|').toStdString();

    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/Create"), 1u);
    ASSERT_EQ(c.plans().size(), 1) << "the positions are reloaded";
    const SupplyPlan added = c.plans().first();
    EXPECT_EQ(added.productId, QStringLiteral("p3"));
    EXPECT_EQ(added.providerId, factory);
    EXPECT_EQ(added.targetId, yard);
    // Compared as a number, so 250 and 250.000 both pass.
    EXPECT_DOUBLE_EQ(added.plannedQty.toDouble(), 250.0) << added.plannedQty.toStdString();
}

// The form of a product made on the way while adding a position edits its
// manufacturer with the directory's card and its contact, branch and
// bank-account dialogs.
TEST_F(SupplyPlanFixture, TheFormsManufacturerCardReachesTheDirectorysDialogs)
{
    WsSupplyPlanListController c(services);
    SupplyPlanPositionsPanel panel(&c);
    panel.show();
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree().findNodeById(shop)));
    auto flow = panel.showAddSupplyPlanDialog();
    auto* picker = morlan::test::shownDialog<StockPickerDialog>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->tree()->loading(); }, kWaitMs));
    // Picks the factory as provider, since the product picker with its add button comes after a
    // confirmed stock.
    for (const StockTreeNodePtr& n : picker->tree()->roots())
        if (n->stock.id == factory)
            picker->tree()->select(n);
    picker->confirm();
    auto* search = morlan::test::shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search && search->addButton());
    // Takes the way of a missing product: the add button opens the product form on top of the
    // picker, and the manufacturer card is part of that form.
    search->addButton()->click();
    auto* form = morlan::test::shownDialog<ProductFormDialog>();
    ASSERT_TRUE(form);
    expectManufacturerCardReachesTheDirectorysDialogs(service, form, mayWrite);
    // Closes whatever dialogs are still open, one after another, until the task ends. Otherwise it
    // would still be waiting on a dialog when the panel and the controller are destroyed.
    ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
}
