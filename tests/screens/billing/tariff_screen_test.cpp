// The plan dialog's save step, the table's rows and the tariff page's
// toolbar against the local test service.
#include "../../data/workspaces/workspace_billing_fixture.h"
#include "app/forms/typed_input.h"

#include "core/i18n/localization_extension.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/billing/admin_tariff_list_screen.h"
#include "screens/billing/tariff_edit_dialog.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/billing/tariffs_table_box.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "support/shot_by_hand.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Keeps only the text of each message, in order, so that a test can check what was shown or that
// nothing was.
class TextSink : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override { texts << message.text; }
    QStringList texts;
};

// Opens the plan dialog with a save callback that records the values and returns a chosen answer,
// so no service is needed. The callback captures this harness, so the dialog must not outlive it:
// the tests delete it first, and one left behind by a failed ASSERT goes with host, its parent.
struct DialogHarness {
    QWidget host;
    TextSink sink;
    QList<TariffFormValues> sent;
    // What the save callback reports back; false plays a save that the service refused.
    bool answer = true;
    // Runs inside the callback, after the values are recorded and before the answer, so a test can
    // look at the dialog in the middle of a save. Left empty, it is skipped.
    std::function<void()> duringSave;
    DialogHarness() {
        host.resize(1000, 800);
        host.show();
        AppTooltipNotifier::instance().setSink(&sink);
    }
    // The notifier outlives this harness, so it must not keep the address of its sink.
    ~DialogHarness() { AppTooltipNotifier::instance().clearSink(&sink); }
    TariffEditDialog *open(std::optional<BillingPlan> plan = std::nullopt) {
        auto *d = new TariffEditDialog(&host, [this](TariffFormValues v) -> QCoro::Task<bool> {
            sent << v;
            if (duringSave)
                duringSave();
            co_return answer;
        }, std::move(plan));
        // Uses show and not exec, which would block the test until the dialog closed.
        d->show();
        return d;
    }
};

} // namespace

// Runs the save step over a table of typed inputs. Each row either names the one field that must
// be refused and its message, or leaves the field at none and gives the values that must be sent.
TEST(TariffEditDialog, SaveReadsTheFieldsOrRefuses) {
    using Field = TariffEditDialog::Field;
    // The expected texts are looked up the same way as the dialog's, so the test does not depend
    // on the wording.
    const auto key = [](const char *k) { return LocalizationExtension::key(QString::fromLatin1(k)); };
    struct Case {
        const char *name, *price, *period, *max;
        Field field; // none: sent
        QString error;
        std::optional<int> periodDays, maxMembers;
        // Rows that do not give a price to be sent expect "10", the price typed in most of them.
        const char *sentPrice = "10";
    };
    // The two number fields treat zero differently: a period of "0" is sent as no period, a member
    // limit of "0" as the number 0. Prices have their own rules: "0" is accepted but "-0" is
    // refused for its sign, and " 2490,50 " is trimmed and its comma turned into a point, giving
    // "2490.50".
    const Case cases[] = {
        {"", "10", "", "", Field::name, key("admin_tariff_fields_required"), {}, {}},
        {"Basic", "   ", "", "", Field::price, key("admin_tariff_fields_required"), {}, {}},
        {"Basic", "10", "", "", Field::none, {}, std::nullopt, std::nullopt},
        {"Basic", "10", "0", "0", Field::none, {}, std::nullopt, 0},
        {"Basic", "10", " 30 ", "5", Field::none, {}, 30, 5},
        {"Basic", "10", "99999999999", "", Field::period, key("admin_tariff_period_invalid"), {}, {}},
        {"Basic", "10", "3a0", "", Field::period, key("admin_tariff_period_invalid"), {}, {}},
        // A limit the field cannot read is refused, never read as no limit.
        {"Basic", "10", "", "99999999999", Field::maxMembers, TypedInput::reason(TypedInput::Fault::tooLarge, QStringLiteral("2147483647")), {}, {}},
        {"Basic", "10", "", "1e3", Field::maxMembers, TypedInput::reason(TypedInput::Fault::notWhole), {}, {}},
        {"Basic", "10", "", "-5", Field::maxMembers, TypedInput::reason(TypedInput::Fault::negative), {}, {}},
        {"Basic", "-5", "", "", Field::price, key("admin_tariff_price_invalid"), {}, {}},
        {"Basic", "-0", "", "", Field::price, key("admin_tariff_price_invalid"), {}, {}},
        {"Basic", "12.5x", "", "", Field::price, key("admin_tariff_price_invalid"), {}, {}},
        {"Basic", "1,2,3", "", "", Field::price, key("admin_tariff_price_invalid"), {}, {}},
        {"Basic", "1e3", "", "", Field::price, key("admin_tariff_price_invalid"), {}, {}},
        {"Basic", " 2490,50 ", "", "", Field::none, {}, std::nullopt, std::nullopt, "2490.50"},
        {"Basic", "0", "", "", Field::none, {}, std::nullopt, std::nullopt, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.price + "|" + c.period + "|" + c.max);
        // A new harness for each row, so that values and messages from one row cannot reach the
        // checks of the next.
        DialogHarness h;
        TariffEditDialog *d = h.open();
        d->nameField()->setText(QString::fromUtf8(c.name));
        // The same in each row, and meant to show the trimming: the outer spaces go and the line
        // break inside stays.
        d->descriptionField()->setPlainText(QStringLiteral("  two\nlines "));
        d->priceField()->setText(QString::fromUtf8(c.price));
        d->periodField()->setText(QString::fromUtf8(c.period));
        d->maxMembersField()->setText(QString::fromUtf8(c.max));
        // Calls the save step directly, and runSync returns once it has ended, so the checks below
        // need no waiting.
        runSync(d->_doSave());
        if (c.field != Field::none) {
            // Said beside the refused field, and only there.
            EXPECT_TRUE(h.sent.isEmpty());
            // Guards the comparison on the next line: if the expected text came out empty, a field
            // with no error at all would match it.
            EXPECT_FALSE(c.error.isEmpty());
            EXPECT_EQ(d->fieldError(c.field)->error(), c.error);
            EXPECT_TRUE(d->fieldError(c.field)->isVisibleTo(d));
            EXPECT_TRUE(h.sink.texts.isEmpty());
            EXPECT_TRUE(d->isVisible());
            // Only one row has "-5" as its price; the other "-5" is in the member limit column. So
            // at most one picture is taken.
            if (QString::fromUtf8(c.price) == QStringLiteral("-5")) {
                morlan::test::saveShotByHand(d, QStringLiteral("tariff_price_refused.png"));
            }
        } else {
            // An ASSERT, because sent[0] on an empty list would crash the run.
            ASSERT_EQ(h.sent.size(), 1);
            EXPECT_EQ(h.sent[0].name, QStringLiteral("Basic"));
            EXPECT_EQ(h.sent[0].description, QStringLiteral("two\nlines"));
            EXPECT_EQ(h.sent[0].price, QString::fromLatin1(c.sentPrice));
            EXPECT_EQ(h.sent[0].periodDays, c.periodDays);
            EXPECT_EQ(h.sent[0].maxMembers, c.maxMembers);
            EXPECT_TRUE(h.sink.texts.isEmpty());
            // An accepted dialog is hidden but still exists, so its result can be read until the
            // delete below.
            EXPECT_EQ(d->result(), QDialog::Accepted);
        }
        delete d;
    }
}

// The fields are outlined boxes with room around their text (they were the
// platform's bare fields, the text against the border).
TEST(TariffEditDialog, FieldsKeepRoomAroundTheirText) {
    DialogHarness h;
    TariffEditDialog *dialog = h.open();
    for (const char *name : {"tariffName", "tariffPrice", "tariffPeriod", "tariffMaxMembers"}) {
        auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        // The text height plus 12 pixels leaves about 6 above and 6 below a line centred in the
        // box.
        EXPECT_GE(edit->height(), edit->fontMetrics().height() + 12) << name;
        // In an empty field the cursor stands where the text will begin, so its left edge measures
        // the space between border and text.
        EXPECT_GE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << name;
    }
    auto *description = dialog->findChild<QPlainTextEdit *>(QStringLiteral("tariffDescription"));
    ASSERT_TRUE(description);
    // The text is drawn inside the viewport, so the viewport's offset within the widget is the
    // left margin.
    EXPECT_GE(description->viewport()->geometry().left(), 8);
    delete dialog;
}

// Goes through one dialog's life: opened on an existing plan, refused for a bad price, then saved
// with an answer of false while a second save is tried in the middle of the first.
TEST(TariffEditDialog, RefusedSaveStaysOpenAndASecondPressWaits) {
    DialogHarness h;
    BillingPlan plan;
    plan.id = QStringLiteral("p1");
    plan.name = QStringLiteral("Pro");
    plan.price = QStringLiteral("500.00");
    plan.maxMembers = 10;
    TariffEditDialog *d = h.open(plan);
    // Editing starts from the plan; no period shows an empty field.
    EXPECT_EQ(d->nameField()->text(), QStringLiteral("Pro"));
    EXPECT_TRUE(d->periodField()->text().isEmpty());
    EXPECT_EQ(d->maxMembersField()->text(), QStringLiteral("10"));

    // What is typed into a number field stays as typed (a filter would make
    // "3a-0" another number, 30); the save refuses it.
    d->periodField()->setFocus();
    // Sends real key events, which an input filter would act on; setText could bypass such a
    // filter and prove nothing.
    QTest::keyClicks(d->periodField(), QStringLiteral("3a-0"));
    EXPECT_EQ(d->periodField()->text(), QStringLiteral("3a-0"));
    // Puts in a valid period, so that the refusal below can come only from the price.
    d->periodField()->setText(QStringLiteral("30"));
    // The price keeps what was typed; the save refuses a sign or a word.
    d->priceField()->clear();
    // The field was cleared first because the plan filled it with "500.00", and the keys would
    // have been added to that.
    QTest::keyClicks(d->priceField(), QStringLiteral("-12.5x"));
    EXPECT_EQ(d->priceField()->text(), QStringLiteral("-12.5x"));
    runSync(d->_doSave());
    EXPECT_TRUE(h.sent.isEmpty());
    EXPECT_TRUE(h.sink.texts.isEmpty());
    EXPECT_EQ(d->fieldError(TariffEditDialog::Field::price)->error(),
              LocalizationExtension::key(QStringLiteral("admin_tariff_price_invalid")));
    d->priceField()->setText(QStringLiteral("12,5"));

    // Set only now, after the refused price: that save never reached the callback, so neither
    // setting would have mattered to it.
    h.answer = false;
    h.duringSave = [&] {
        EXPECT_TRUE(d->isSaving());
        EXPECT_FALSE(d->cancelButton()->isEnabled());
        runSync(d->_doSave()); // ignored while the first runs
    };
    runSync(d->_doSave());
    // Exactly one set of values, though _doSave was called twice. If the inner call were not
    // ignored, the callback would run again and call duringSave from within itself without end.
    EXPECT_EQ(h.sent.size(), 1);
    EXPECT_EQ(h.sent[0].periodDays, 30);
    // Typed as "12,5": the comma becomes a point, and no zeros are added to make two decimals.
    EXPECT_EQ(h.sent[0].price, QStringLiteral("12.5"));
    // An answer of false leaves the dialog open with Cancel enabled again, so the user can correct
    // the input or give up.
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isSaving());
    EXPECT_TRUE(d->cancelButton()->isEnabled());
    delete d;
}

// Builds rows straight from plans, with no table on screen. A period of 0 and a missing one both
// show "-", but a member limit of 0 shows "0" and only a missing one shows "-".
TEST(TariffsTable, RowsForPlans) {
    BillingPlan plan;
    plan.id = QStringLiteral("id-1");
    plan.name = QStringLiteral("Basic");
    plan.price = QStringLiteral("99.90");
    plan.periodDays = 0;
    plan.maxMembers = 0;
    plan.isActive = true;
    GenericTableRow row = TariffsTableBox::_buildRowForPlan(plan);
    EXPECT_EQ(row.cell(QStringLiteral("period")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("max_members")).toString(), QStringLiteral("0"));
    EXPECT_EQ(row.cell(QStringLiteral("status")).toString(), QStringLiteral("active"));
    // The action cell holds the plan's id, the same value as the row's key.
    EXPECT_EQ(row.cell(QStringLiteral("action")).toString(), QStringLiteral("id-1"));
    EXPECT_EQ(row.cell(QStringLiteral("created_at")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.key().toString(), QStringLiteral("id-1"));
    plan.periodDays.reset();
    plan.maxMembers.reset();
    plan.isActive = false;
    // One-digit month, day, hour and minute, so the expected text also checks the padding with
    // zeros.
    plan.createdAt = QDateTime(QDate(2026, 3, 7), QTime(9, 5));
    row = TariffsTableBox::_buildRowForPlan(plan);
    EXPECT_EQ(row.cell(QStringLiteral("period")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("max_members")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("status")).toString(), QStringLiteral("inactive"));
    EXPECT_EQ(row.cell(QStringLiteral("created_at")).toString(), QStringLiteral("2026-03-07 09:05"));
}

namespace {

// Fills the service with 25 plans in place of its own, one full page of 20 and 5 more, so a total
// of 25 can be told from the 20 rows loaded.
class TariffScreenTest : public WorkspaceBillingFixture {
protected:
    void SetUp() override {
        WorkspaceBillingFixture::SetUp();
        signIn();
        service.state().with<testservice::BillingState>([](testservice::BillingState &b) {
            b.plans.clear();
            b.planOrder.clear();
            for (int i = 1; i <= 25; ++i)
                b.addPlan("Plan " + std::to_string(i), "10.00", 30, 5);
        });
    }
};

} // namespace

TEST_F(TariffScreenTest, PagesToolbarAndAnEditShownAtOnce) {
    // The screen is given a plain pointer and the test keeps ownership. Declared before the
    // screen, the controller is destroyed after it, so the screen never holds a dead pointer.
    auto owned = std::make_unique<TariffListController>(billing);
    TariffListController *controller = owned.get();
    AdminTariffListScreen screen(controller);
    screen.resize(1300, 800);
    screen.show();
    TariffsTableBox *box = screen.tableBox();
    // The screen loads its first page by itself. grid() can still be null at this point, so it is
    // tested before its rows are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && box->grid()->rows().size() == 20; }, kWaitMs));
    // The counter ends with the service's total, not with the number of rows loaded.
    EXPECT_TRUE(box->counterText().endsWith(QStringLiteral(" / 25")));

    // Nothing selected: the bulk buttons are off; refresh is on.
    EXPECT_FALSE(screen.bulkDeleteButton()->isEnabled());
    EXPECT_TRUE(screen.refreshButton()->isEnabled());
    // Changes the controller and not a checkbox: the toolbar has to follow the controller, and the
    // wait below gives it time to do so.
    controller->setPlanSelected(controller->plans()[0].id, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.bulkDeleteButton()->isEnabled(); }, kWaitMs));
    EXPECT_TRUE(screen.selectionText().endsWith(QStringLiteral(" - 1")));

    // A busy plan turns the bulk and refresh buttons off.
    controller->beginPlanBusy(controller->plans()[1].id);
    // The busy plan is plans()[1] while the ticked one is plans()[0], so a busy plan turns the
    // buttons off even when it is not part of the selection.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !screen.bulkDeleteButton()->isEnabled() && !screen.refreshButton()->isEnabled(); }, kWaitMs));
    controller->endPlanBusy(controller->plans()[1].id);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return screen.bulkDeleteButton()->isEnabled() && screen.refreshButton()->isEnabled(); }, kWaitMs));

    // An edited plan shows its new name in the grid without a reload.
    const QString id = controller->plans()[2].id;
    // Drops the calls of the first page load, so that the later count covers only what the edit
    // caused.
    service.recorder().clear();
    ASSERT_TRUE(runSync(controller->updatePlan(id, QStringLiteral("Renamed"), QString(), QStringLiteral("11.00"),
                                               7, std::nullopt)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks for the row by its key, so the check does not depend on its position. If the
            // row is missing, the answer is false and the wait goes on.
            for (const GenericTableRow &r : box->grid()->rows())
                if (r.key().toString() == id)
                    return r.cell(QStringLiteral("name")).toString() == QStringLiteral("Renamed");
            return false;
        },
        kWaitMs));
    // No list request was made, so the new name in the grid came from the controller's own row.
    EXPECT_EQ(service.recorder().count("/morlan.BillingService/ListPlans"), 0u);

    // A created plan makes the table start over from the first page.
    ASSERT_TRUE(runSync(controller->createPlan(QStringLiteral("New"), QString(), QStringLiteral("1.00"), std::nullopt,
                                               std::nullopt)));
    // The test makes no fetch itself. The screen must act on the controller's reload request, and
    // the new total of 26 shows that it did.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->counterText().endsWith(QStringLiteral(" / 26")); }, kWaitMs));
}

// Like the other administrative lists, the tariffs table shows the plans
// ticked for a bulk action first.
TEST_F(TariffScreenTest, TickedPlansComeFirst) {
    auto owned = std::make_unique<TariffListController>(billing);
    AdminTariffListScreen screen(owned.get());
    screen.resize(1300, 800);
    screen.show();
    TariffsTableBox *box = screen.tableBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && box->grid()->rows().size() == 20; }, kWaitMs));
    GenericTableModel *model = box->table()->model();
    // Index 5 counts from zero, so five rows stand before this one and it has to move to reach the
    // top.
    const QString fifth = box->grid()->rows().at(5).key().toString();
    // Ticks the box through the model, as a click would. The column is found by its field name, so
    // the test holds if the columns are rearranged.
    ASSERT_TRUE(model->setData(model->index(5, model->columnOfField(QStringLiteral("check"))), Qt::Checked,
                               Qt::CheckStateRole));
    // Compared by key, since after the move index 5 holds a different plan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid()->rows().constFirst().key().toString() == fifth; }, kWaitMs));
    EXPECT_TRUE(box->grid()->rows().constFirst().checked());
    // The tick must reach the controller as well as the grid, because the controller holds the
    // selection that bulk actions work on.
    EXPECT_TRUE(owned->isRowSelected(fifth));
}
