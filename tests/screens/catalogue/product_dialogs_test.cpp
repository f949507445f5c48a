// The dialogs the product screens open, against the local test service: the
// analogues window (add through the search and the form, the ratio as
// typed, remove row by row, the member's rights, Enter) and the unit
// dialogs of the product form (the edited-name prefix, a unit made by hand,
// the edit-mode save that only adds units).
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/shown_dialog.h"
#include "support/wait.h"
#include "pieces_unit.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/products/products_repository_impl.h"
#include "domain/products/products_use_cases.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/shared/catalogue/unit_pickers.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/linked_item_form_scaffold.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using morlan::test::runSync;
using morlan::test::CapturingSink;
using morlan::test::shownDialog;
using morlan::test::kWaitMs;

namespace {

// Drives the product and unit dialogs as a user would and checks them from three sides: what the
// dialog shows, what the message sink received, and which requests the test service recorded.
// Set-up connects a workspace and builds the use cases on the authorized client; tests then create
// products through those same use cases and open dialogs over the host widget. Flows that wait for
// the user are kept as pending tasks while the test answers the dialogs they open, and are then
// awaited.
class ProductDialogsTest : public AuthorizedClientFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the repository below is built from the base
        // fixture's authorized client and workspace tokens.
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        // The notifier is a process-wide instance while the sink belongs to this test object, so
        // TearDown has to unregister it.
        AppTooltipNotifier::instance().setSink(&sink);
        host.resize(1200, 900);
        host.show();
    }
    void TearDown() override
    {
        // Unregistered while the sink is still alive; otherwise the shared notifier would keep a
        // pointer to a destroyed object in the next test.
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }
    // Creates the product and reads it back, so the returned value is what the service stored, id
    // included. The model comes before the article here: make("Washer", "", "W-3") has an empty
    // model and the article W-3. Texts go through fromLatin1, so keep them plain ASCII.
    Product make(const char *name, const char *model, const char *article = "")
    {
        const QString id = runSync(products->createProduct(QString::fromLatin1(article), QString(), QString(),
                                                           std::nullopt, QString::fromLatin1(model),
                                                           QString::fromLatin1(name), pieces()));
        return runSync(products->getProduct(id));
    }
    // Returns once the first load has ended, so callers can look at the rows at once. The wait is
    // an EXPECT because ASSERT macros need a function returning void. Callers delete the dialog
    // themselves; one left behind goes with its parent, the host.
    ProductAnalogsDialog *openAnalogs(const Product &product)
    {
        auto *dialog = new ProductAnalogsDialog(
            &host, product,
            [p = products](int page, int limit, std::optional<QString> search) {
                // The order changes here: the picker passes page then limit, listProducts takes
                // limit then page.
                return p->listProducts(limit, page, search, true);
            },
            products, [this] { return mayWrite; });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, kWaitMs));
        return dialog;
    }
    // Picks the product named `name` in the open product search.
    void pickInSearch(const QString &name)
    {
        auto *search = shownDialog<PagedPickerDialog>();
        // A failed ASSERT leaves this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(search);
        // Both conditions are needed: loading() by itself may be false before the first request
        // has started.
        ASSERT_TRUE(QTest::qWaitFor([&] { return search->loadedOnce() && !search->loading(); }, kWaitMs));
        // The first row with an equal title is tapped and ends the helper, so FAIL is reached just
        // when no title matches.
        for (int i = 0; i < search->rowCount(); ++i)
            if (search->rows()[i].title == name)
                return search->tapRow(i);
        FAIL() << "no row " << name.toStdString();
    }
    // Counts the requests recorded since the recorder was last cleared; calls("CreateAnalog")
    // looks up /morlan.WsProductsService/CreateAnalog.
    std::size_t calls(const char *method)
    {
        return service.recorder().count(std::string("/morlan.WsProductsService/") + method);
    }

    std::shared_ptr<ProductsUseCases> products;
    // Read through the fixture by the dialog's rights callback, so a test sets it before opening
    // the dialog.
    bool mayWrite = true;
    CapturingSink sink;
    // Declared last and so destroyed first: dialogs still parented to it go while the sink, the
    // flag and the use cases they refer to exist.
    QWidget host;
};

} // namespace

TEST_F(ProductDialogsTest, AnAnalogIsAddedWithItsRatioAsTypedAndNeverToItself)
{
    const Product bolt = make("Bolt", "B-1");
    make("Nut", "N-2");
    ProductAnalogsDialog *dialog = openAnalogs(bolt);
    EXPECT_TRUE(dialog->analogs().isEmpty());

    // Enter opens the search; the product itself is refused, without a form.
    QTest::keyClick(dialog->body(), Qt::Key_Return);
    pickInSearch(QStringLiteral("Bolt"));
    // The refusal is reported after the tap through the event loop, hence the wait before reading
    // the last error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.errors.isEmpty(); }, kWaitMs));
    EXPECT_EQ(sink.errors.last(), kitTranslate(TR_KEY("ws_analog_same_product_error")));
    EXPECT_FALSE(shownDialog<LinkedItemFormScaffold>(300));

    // Held as a pending task, since it can end only after the search and the form below have been
    // answered.
    auto add = dialog->addAnalog();
    pickInSearch(QStringLiteral("Nut"));
    auto *form = shownDialog<LinkedItemFormScaffold>();
    ASSERT_TRUE(form);
    auto *ratio = form->findChild<QLineEdit *>(QStringLiteral("analogRatio"));
    ASSERT_TRUE(ratio);
    EXPECT_EQ(ratio->text(), QStringLiteral("1"));
    // A refused ratio says why beside its field, and only there.
    auto *why = form->findChild<KitFieldError *>();
    ASSERT_TRUE(why);
    for (const char *bad : {"0", "-1", "abc", "  "}) {
        // The refusal of Bolt left an error in the sink, which would fail the check below that
        // this refusal stays out of it.
        sink.errors.clear();
        ratio->setText(QString::fromLatin1(bad));
        form->saveButton()->click();
        EXPECT_EQ(why->error(), kitTranslate(TR_KEY("ws_analog_ratio_required"))) << bad;
        EXPECT_TRUE(why->isVisibleTo(form)) << bad;
        EXPECT_TRUE(sink.errors.isEmpty()) << bad;
        EXPECT_TRUE(form->isVisible()) << bad;
    }
    // The four bad ratios were stopped in the form, before any request.
    EXPECT_EQ(calls("CreateAnalog"), 0u);
    // A key press makes QLineEdit emit textEdited, which setText does not.
    QTest::keyClick(ratio, Qt::Key_2);
    EXPECT_FALSE(why->isVisibleTo(form)) << "typing again clears the reason";

    // Blanks around the number and a decimal comma are accepted: " 1,5 " leaves as "1.5" in the
    // request checked below.
    ratio->setText(QStringLiteral(" 1,5 "));
    // Closing may delete the form, so it is watched through a QPointer; the check after the save
    // accepts either a deleted or a hidden form.
    QPointer<LinkedItemFormScaffold> formGuard(form);
    form->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return add.isReady(); }, kWaitMs)) << sink.errors.join('|').toStdString();
    EXPECT_TRUE(!formGuard || !formGuard->isVisible());
    ASSERT_EQ(calls("CreateAnalog"), 1u);
    const auto sent = service.recorder().last("/morlan.WsProductsService/CreateAnalog");
    EXPECT_NE(sent->request->ShortDebugString().find("ratio: \"1.5\""), std::string::npos)
        << sent->request->ShortDebugString();
    // The list is read again and shows the new analogue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->loading() && dialog->analogs().size() == 1; }, kWaitMs));
    // The row is titled with the model, N-2, and not with the name Nut.
    EXPECT_EQ(dialog->rowTitle(dialog->analogs()[0]), QStringLiteral("N-2"));
    delete dialog;
}

// The product search of a service that does not answer says that its list
// could not be loaded (not "no data"), and its retry loads it.
TEST_F(ProductDialogsTest, AProductSearchThatCannotLoadSaysSoAndLoadsAgain)
{
    make("Nut", "N-2");
    const Product bolt = make("Bolt", "B-1");
    ProductAnalogsDialog *dialog = openAnalogs(bolt);
    // Armed after the analogues window has loaded, so the search's first page takes the failure.
    // It covers one call, which lets the retry get a real answer.
    service.faults().failNext("/morlan.WsProductsService/List", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    auto add = dialog->addAnalog();
    auto *search = shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search);
    // A failed load counts as loaded once too, so this wait ends in the failure case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->loadedOnce() && !search->loading(); }, kWaitMs));
    EXPECT_TRUE(search->showsLoadFailed());
    EXPECT_FALSE(search->showsNoData());
    ASSERT_TRUE(search->retryButton()->isVisibleTo(search));

    search->retryButton()->click();
    // Both products are listed, Bolt included: the product itself is refused when picked, not
    // filtered out of the search.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->loading() && search->rowCount() == 2; }, kWaitMs));
    EXPECT_FALSE(search->showsLoadFailed());
    // Closing the search without a choice lets the pending add end before the window it belongs to
    // is deleted.
    search->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return add.isReady(); }, kWaitMs));
    delete dialog;
}

// A new product without a name is refused beside the name, and only there.
TEST_F(ProductDialogsTest, AProductWithoutANameIsRefusedAtItsField)
{
    int submitted = 0;
    ProductFormDialog::Args args;
    // Counts the submits that got past the form's own check. It captures the counter by reference,
    // so the form is deleted before the test returns.
    args.onSubmit = [&](ProductFormData) -> QCoro::Task<bool> {
        ++submitted;
        co_return false;
    };
    auto *form = new ProductFormDialog(&host, std::move(args));
    form->show();
    // A name of blanks counts as no name.
    form->nameEdit()->setText(QStringLiteral("   "));
    runSync(form->doSubmit());
    EXPECT_EQ(submitted, 0);
    EXPECT_TRUE(form->nameError()->isVisibleTo(form));
    EXPECT_EQ(form->nameError()->error(), kitTranslate(TR_KEY("admin_product_name_required")));
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    QTest::keyClick(form->nameEdit(), Qt::Key_B);
    EXPECT_FALSE(form->nameError()->isVisibleTo(form));
    // The field now holds three blanks and a "b", which is enough for the submit to reach the
    // handler.
    runSync(form->doSubmit());
    EXPECT_EQ(submitted, 1);
    delete form;
}

TEST_F(ProductDialogsTest, AnAnalogIsRemovedRowByRowAndAFailedRemoveKeepsItsRow)
{
    const Product bolt = make("Bolt", "B-1");
    const Product nut = make("Nut", "N-2");
    const Product washer = make("Washer", "", "W-3");
    runSync(products->createAnalog(nut.id, false, std::nullopt, bolt.id, QStringLiteral("2")));
    runSync(products->createAnalog(washer.id, true, QStringLiteral("same thread"), bolt.id, QStringLiteral("1")));
    ProductAnalogsDialog *dialog = openAnalogs(bolt);
    ASSERT_EQ(dialog->analogs().size(), 2);
    // A row without a model is titled with the article the batch read.
    QStringList titles;
    for (const ProductAnalog &a : dialog->analogs())
        titles << dialog->rowTitle(a);
    EXPECT_TRUE(titles.contains(QStringLiteral("W-3"))) << titles.join('|').toStdString();

    // Copies, because the list they come from changes when a row is removed.
    const ProductAnalog first = dialog->analogs()[0];
    const ProductAnalog second = dialog->analogs()[1];
    // Taken after the opening load, so an equal count at the end shows that the removal did not
    // read the list again.
    const std::size_t lists = calls("ListAnalogs");
    // Fails one delete; the confirmed one further down reaches the service.
    service.faults().failNext("/morlan.WsProductsService/DeleteAnalog", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_FALSE(runSync(dialog->deleteAnalog(first.id)));
    EXPECT_EQ(dialog->analogs().size(), 2);
    EXPECT_FALSE(sink.errors.isEmpty());

    // Through the confirmation: only that row goes, without a reload.
    auto remove = dialog->confirmDelete(first);
    QDialog *asked = nullptr;
    // The question is found among the visible top-level dialogs, leaving out the analogues window
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d != dialog && d->isVisible())
                asked = d;
        return asked != nullptr;
    }, kWaitMs));
    // Ends the question with the result code of a confirmation, in place of a click on its button.
    asked->done(kDialogConfirmed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove.isReady(); }, kWaitMs));
    ASSERT_EQ(dialog->analogs().size(), 1);
    EXPECT_EQ(dialog->analogs()[0].id, second.id);
    EXPECT_EQ(calls("ListAnalogs"), lists);
    EXPECT_EQ(runSync(products->listAnalogs(bolt.id)).size(), 1);
    delete dialog;
}

TEST_F(ProductDialogsTest, AReaderSeesTheAnalogsWithoutActionsAndEnterCloses)
{
    const Product bolt = make("Bolt", "B-1");
    const Product nut = make("Nut", "N-2");
    // Made through the use cases directly: the flag set next restricts the dialog, not these
    // calls.
    runSync(products->createAnalog(nut.id, false, std::nullopt, bolt.id, QStringLiteral("2")));
    mayWrite = false;
    ProductAnalogsDialog *dialog = openAnalogs(bolt);
    ASSERT_EQ(dialog->analogs().size(), 1);
    EXPECT_FALSE(dialog->findChild<QWidget *>(QStringLiteral("addButton")));
    for (QToolButton *b : dialog->findChildren<QToolButton *>())
        EXPECT_NE(b->toolTip(), kitTranslate(TR_KEY("delete")));
    QPointer<ProductAnalogsDialog> guard(dialog);
    // For a member who may write, Enter opens the search, as the first test shows; here it closes
    // the window.
    QTest::keyClick(dialog->body(), Qt::Key_Enter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kWaitMs));
    EXPECT_FALSE(shownDialog<PagedPickerDialog>(300));
    EXPECT_EQ(calls("DeleteAnalog"), 0u);
    // The guard is null if closing already deleted the dialog, and deleting null does nothing.
    delete guard.data();
}

TEST_F(ProductDialogsTest, AUnitEditedInTheNewProductsFormGetsThePrefixOnce)
{
    const QString prefix = kitTranslate(TR_KEY("admin_product_unit_edited_prefix"));
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("Boxes"), prefix + QStringLiteral(" Boxes")},
        {prefix + QStringLiteral(" Boxes"), prefix + QStringLiteral(" Boxes")},
        {QString(), prefix + QStringLiteral(" pcs")}, // the base unit's name
    };
    // With an unprefixed name the prefix is put in front, with a prefixed one nothing is added,
    // and an empty name falls back to the base unit, giving the prefix and "pcs".
    for (const auto &c : cases) {
        Unit unit{7, c.name, pieces(), std::nullopt, std::nullopt};
        std::optional<Unit> edited;
        auto flow = UnitPickers::openUnitEditInlineDialog(&host, unit, [&](Unit u) { edited = u; });
        auto *form = shownDialog<UnitFormDialog>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->nameEdit()->isReadOnly());
        EXPECT_FALSE(form->baseNameEdit()->isReadOnly());
        form->precisionEdit()->setText(QStringLiteral("2"));
        runSync(form->save());
        ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
        ASSERT_TRUE(edited);
        // The unit went in with id 7 and comes back with 0: the edit yields a separate unit and
        // not a change to number 7.
        EXPECT_EQ(edited->id, 0);
        EXPECT_EQ(edited->name, c.expected);
        EXPECT_EQ(edited->units.precision, 2);
    }
}

TEST_F(ProductDialogsTest, AUnitMadeByHandFromThePickerCarriesTheFixedNameAndStaysLocal)
{
    UnitCallbacks callbacks;
    // Answers an empty page without calling the service, so the picker shows its no-data state and
    // adds nothing to the recorder.
    callbacks.fetchPage = [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedUnits> {
        co_return PaginatedUnits{{}, 1, 20, 0, 0};
    };
    std::optional<Unit> chosen;
    auto flow = UnitPickers::showUnitPickerDialog(&host, callbacks, [&](Unit u) { chosen = u; });
    auto *picker = shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(picker && picker->addButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->loadedOnce(); }, kWaitMs));
    EXPECT_TRUE(picker->showsNoData());
    // Drops the requests made during set-up, so the zero count at the end covers the hand-made
    // unit alone.
    service.recorder().clear();
    picker->addButton()->click();
    auto *form = shownDialog<UnitFormDialog>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->nameEdit()->isReadOnly());
    // Read-only stops typing but not setText, so the field really changes here; the saved unit
    // must carry the fixed name all the same.
    form->nameEdit()->setText(QStringLiteral("Something else"));
    form->baseNameEdit()->setText(QStringLiteral("m"));
    form->addRow();
    // Column 0 is the unit's name and column 2 how many base units it holds: 1 km is 1000 m. The
    // full name in column 1 stays blank.
    form->rowEdit(0, 0)->setText(QStringLiteral("km"));
    form->rowEdit(0, 2)->setText(QStringLiteral("1000"));
    runSync(form->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, 0);
    EXPECT_EQ(chosen->name, kitTranslate(TR_KEY("admin_product_unit_manual_name")));
    EXPECT_EQ(chosen->units.base.name, QStringLiteral("m"));
    ASSERT_EQ(chosen->units.additional.size(), 1);
    EXPECT_EQ(service.recorder().count(), 0u) << "nothing is sent";
}

TEST_F(ProductDialogsTest, AnEditedProductsUnitsOnlyGainUnitsAndAreSavedAtOnce)
{
    ProductListServices s;
    s.products = products;
    s.mayWrite = [] { return true; };
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    const Product bolt = make("Bolt", "B-1");
    UnitData stored = pieces();
    stored.additional.append({QStringLiteral("box"), UnitItem{QStringLiteral("box"), QString(), QStringLiteral("10")}});
    // The box of 10 is stored on the service first, so the dialog meets it as an existing unit.
    runSync(products->updateProductUnits(bolt.id, stored));
    const Unit unit{0, QStringLiteral("Bolt units"), stored, std::nullopt, std::nullopt};

    std::optional<Unit> saved;
    const auto open = [&] {
        return UnitPickers::openUnitEditDialog(&host, screen->unitCallbacks(bolt.id), unit,
                                               [&](Unit u) { saved = u; });
    };
    // A failed save keeps the dialog open and the form's unit as it was.
    auto flow = open();
    auto *form = shownDialog<UnitFormDialog>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->baseNameEdit()->isReadOnly());
    EXPECT_TRUE(form->precisionEdit()->isReadOnly());
    EXPECT_FALSE(form->removeRow(0)) << "a stored unit stays";
    form->addRow();
    // Row 0 is the stored box, so the added row has index 1.
    form->rowEdit(1, 0)->setText(QStringLiteral("crate"));
    form->rowEdit(1, 2)->setText(QStringLiteral("100"));
    service.faults().failNext("/morlan.WsProductsService/UpdateUnits", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(form->save());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(sink.errors.isEmpty());

    // The same form is saved again without retyping: the crate row survived the failure, and the
    // injected fault is used up.
    runSync(form->save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Bolt units"));
    // Read back from the service: base unit and precision are unchanged, and the crate follows the
    // box, which still holds 10.
    const UnitData now = runSync(products->getProduct(bolt.id)).units.value_or(UnitData{});
    EXPECT_EQ(now.base.name, QStringLiteral("pcs"));
    EXPECT_EQ(now.precision, 0);
    ASSERT_EQ(now.additional.size(), 2);
    EXPECT_EQ(now.additional[0].second.toBase, QStringLiteral("10"));
    EXPECT_EQ(now.additional[1].second.name, QStringLiteral("crate"));
    delete screen;
}

// The unit set's dialog closed while its save is out is deleted with its
// save callback; the save still ends, stores the units and reports them.
TEST_F(ProductDialogsTest, AUnitSetDialogClosedWhileItsSaveIsOutLetsTheSaveEnd)
{
    ProductListServices s;
    s.products = products;
    s.mayWrite = [] { return true; };
    auto *screen = new ProductListScreen(new ProductListController(s), &host);
    const Product bolt = make("Bolt", "B-1");
    const Unit unit{0, QStringLiteral("Bolt units"), pieces(), std::nullopt, std::nullopt};
    std::optional<Unit> saved;
    auto flow = UnitPickers::openUnitEditDialog(&host, screen->unitCallbacks(bolt.id), unit,
                                                [&](Unit u) { saved = u; });
    // A QPointer, because the test waits for the dialog's deletion by watching this become null.
    QPointer<UnitFormDialog> form = shownDialog<UnitFormDialog>();
    ASSERT_TRUE(form);
    form->addRow();
    form->rowEdit(0, 0)->setText(QStringLiteral("box"));
    form->rowEdit(0, 2)->setText(QStringLiteral("10"));

    const auto gate = service.faults().holdNext("/morlan.WsProductsService/UpdateUnits");
    // Kept as a task: awaiting it here would block, as its request is held until the gate opens.
    auto save = form->save();
    // The request must have reached the service before Escape, or the dialog would close with no
    // save under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    QTest::keyClick(form, Qt::Key_Escape);
    // The gate stays shut until the dialog is gone, so the answer is sure to arrive after the
    // deletion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady() && !form; }, kWaitMs));
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return save.isReady(); }, kWaitMs));
    // The callback given to the picker still fires after the dialog's end, so what it captures
    // must live until the save is done.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->units.additional.size(), 1);
    EXPECT_EQ(runSync(products->getProduct(bolt.id)).units.value_or(UnitData{}).additional.size(), 1);
    // The screen supplied the callbacks the save runs through, so it is deleted after the save has
    // ended.
    delete screen;
}
