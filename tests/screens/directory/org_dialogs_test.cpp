// The organisation card and the contact dialogs: the card's conversions,
// a round trip of every field through the service, validators that block
// a save, contact changes that survive a card save, and the forms' checks.

#include "directory_fixture.h"

#include "core/storage/theme_customizer.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_form_controllers.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "ui/kit/confirm_dialogs.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/app_notifier.h"
#include "support/languages.h"
#include "support/pending_timers.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>


using morlan::test::runSync;
using morlan::test::kWaitMs;

// Works on the form's strings alone, with no widgets or service: first the list and date helpers,
// then one organisation through fromOrg and back through toOrg. toOrg is handed the opened
// organisation's registration date to fall back on.
TEST(OrgFormControllers, ConversionsKeepWhatTheCardDoesNotShow) {
    using F = OrgFormControllers;
    // _splitList
    EXPECT_FALSE(F::_splitList(QStringLiteral(" , ,, ")));
    EXPECT_FALSE(F::_splitList(QString()));
    // Items are trimmed and blank ones dropped, so five parts leave three. When nothing is left
    // the result is no list at all, as above, rather than an empty one.
    EXPECT_EQ(F::_splitList(QStringLiteral("a, ,b,,c ")), (QStringList{"a", "b", "c"}));
    // Dates: 1 January 1970 counts as none; a cleared or unreadable field
    // keeps the opened organisation's date.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(3, 0));
    const QDateTime reg(QDate(2024, 3, 5), QTime(9, 7, 3));
    // The value stands at 03:00, not midnight, and still counts as no date. The zero timestamp
    // looks just like this when read in a UTC+3 zone.
    EXPECT_EQ(F::_dateStr(epoch), QString());
    EXPECT_EQ(F::_dateStr(reg), QStringLiteral("2024-03-05"));
    EXPECT_FALSE(F::_parseDate(QStringLiteral("1970-01-01")));
    EXPECT_EQ(F::_parseDate(QStringLiteral("2024-03-05 10:30"))->time(), QTime(10, 30));
    EXPECT_EQ(F::_parseDate(QStringLiteral(" 2024-03-05 "))->date(), QDate(2024, 3, 5));
    EXPECT_EQ(F::_parseDateWithFallback(QString(), reg), reg);
    EXPECT_EQ(F::_parseDateWithFallback(QStringLiteral("soon"), reg), reg);
    // The fallback goes through the same rule: an epoch date on the opened organisation does not
    // come back as a real one.
    EXPECT_FALSE(F::_parseDateWithFallback(QString(), epoch));
    EXPECT_EQ(dirDateTimeText(reg), QStringLiteral("05/03/2024 09:07:03"));
    EXPECT_EQ(dirDateTimeText(std::nullopt), QStringLiteral("-"));

    Org org;
    org.inn = QStringLiteral("7701234567");
    org.ogrn = QStringLiteral("1027700000011");
    org.fullName = QStringLiteral("Full");
    org.okved = QStringLiteral("52.10");
    org.phones = QStringList{QStringLiteral("89123456789"), QStringLiteral("84950000001")};
    org.registrationDate = epoch;
    org.branchCount = 4;
    F f = F::fromOrg(org);
    EXPECT_EQ(f.phones, QStringLiteral("89123456789, 84950000001"));
    EXPECT_EQ(f.registrationDate, QString());
    // The count has no fallback, unlike the dates: text that is no number gives none, and the 4
    // the organisation came with is not restored.
    f.branchCount = QStringLiteral("abc");
    const Org back = f.toOrg(std::nullopt, std::nullopt, std::nullopt, std::nullopt, org.registrationDate, std::nullopt);
    EXPECT_EQ(back.phones, org.phones);
    EXPECT_EQ(back.okved, org.okved);
    EXPECT_FALSE(back.registrationDate);
    EXPECT_FALSE(back.branchCount);
    // A field that was none comes back as none, not as an empty string, so that a save does not
    // turn missing values into blank ones.
    EXPECT_FALSE(back.kpp);
}

namespace {

class OrgCardTest : public DirectoryFixture {
protected:
    void SetUp() override {
        DirectoryFixture::SetUp();
        // The controller is built by hand here, without the registry, so onInit has to be called
        // explicitly as well.
        controller = std::make_unique<OrgListController>(orgs);
        controller->onInit();
        host.resize(1200, 900);
        host.show();
    }
    // The same routes through the controller for every test: refresh and save. The callbacks for
    // the contact dialogs stay empty, and a test that needs one adds it to its copy.
    OrgCardDialog::Callbacks callbacks() {
        OrgCardDialog::Callbacks cb;
        OrgListController *c = controller.get();
        cb.onFetchOrgData = [c](QString inn) { return c->fetchOrgData(inn); };
        cb.onSave = [c](Org o) { return c->updateOrg(o); };
        return cb;
    }
    void type(OrgCardDialog &card, const char *name, const QString &text) {
        QLineEdit *e = card.field(QString::fromLatin1(name))->edit();
        // With everything selected, insert() replaces the old value instead of adding to it, and
        // del() clears it. setText() would not do in its place: it does not emit textEdited, so
        // the field could not tell it from a value set by the program.
        e->selectAll();
        if (text.isEmpty())
            e->del();
        else
            e->insert(text); // an edit, as typed (keyClicks takes ASCII only)
    }
    std::unique_ptr<OrgListController> controller;
    // Declared after the controller and so destroyed before it: dialogs that are still children of
    // the host go while the controller their callbacks point to is alive.
    QWidget host;
};

} // namespace

TEST_F(OrgCardTest, EveryFieldMakesTheRoundTripAndInvalidRequisitesAreNotSaved) {
    // Puts the organisation into the directory by its INN. The page is fetched afterwards, since
    // the card is opened from the controller's first row.
    runSync(orgs->fetchCreate(QStringLiteral("7701234567")));
    runSync(controller->fetchPageForScroll(true));
    const Org opened = controller->orgs().at(0);
    auto *card = new OrgCardDialog(&host, opened, callbacks());
    card->show();

    // A KPP of two digits is refused with the field's message; nothing is sent.
    type(*card, "kpp", QStringLiteral("12"));
    EXPECT_EQ(card->field(QStringLiteral("kpp"))->shownError(), QStringLiteral("КПП должен содержать 9 цифр"));
    // Taken right before the save, so the comparison covers this save alone. runSync returns once
    // doSave has finished, so no late call can slip past the check.
    const int updatesBefore = callCount("Update");
    runSync(card->doSave());
    EXPECT_EQ(callCount("Update"), updatesBefore);
    EXPECT_TRUE(card->isVisible());

    // The KPP is among the edits for a reason: the two digits typed above are still in the field
    // and would block this save too.
    const struct {
        const char *field;
        QString text;
    } edits[] = {
        {"kpp", QStringLiteral("770101001")},          {"fullName", QStringLiteral("Северный склад, полное")},
        {"shortName", QStringLiteral("Северный")},     {"managementPost", QStringLiteral("Директор")},
        {"managementFullName", QStringLiteral("Петров П. П.")}, {"managementShortName", QStringLiteral("Петров")},
        {"addressFull", QStringLiteral("Москва, 1")},  {"actualAddress", QStringLiteral("Москва, 2")},
        {"branchCount", QStringLiteral("3")},          {"ogrnDate", QStringLiteral("2003-02-01")},
        {"registrationDate", QStringLiteral("2005-01-01")},
    };
    for (const auto &e : edits)
        type(*card, e.field, e.text);
    // The card may be deleted when it closes. The guard then turns null instead of dangling, and
    // the check below accepts a card that is gone as well as one that is hidden.
    QPointer<OrgCardDialog> guard(card);
    runSync(card->doSave());
    EXPECT_TRUE(!guard || !guard->isVisible());

    // Read back from the service, not from the card or the controller, so the values have been
    // through both conversions and the stored record.
    const Org saved = runSync(orgs->getOrg(opened.inn));
    EXPECT_EQ(saved.kpp, QStringLiteral("770101001"));
    EXPECT_EQ(saved.fullName, QStringLiteral("Северный склад, полное"));
    EXPECT_EQ(saved.shortName, QStringLiteral("Северный"));
    EXPECT_EQ(saved.managementPost, QStringLiteral("Директор"));
    EXPECT_EQ(saved.managementFullName, QStringLiteral("Петров П. П."));
    EXPECT_EQ(saved.managementShortName, QStringLiteral("Петров"));
    EXPECT_EQ(saved.addressFull, QStringLiteral("Москва, 1"));
    EXPECT_EQ(saved.actualAddress, QStringLiteral("Москва, 2"));
    EXPECT_EQ(saved.branchCount, 3);
    // Compared in local time because the day can differ in UTC: midnight on 1 February 2003 in a
    // UTC+3 zone is 21:00 on 31 January there.
    EXPECT_EQ(saved.ogrnDate->toLocalTime().date(), QDate(2003, 2, 1));
    EXPECT_EQ(saved.registrationDate->toLocalTime().date(), QDate(2005, 1, 1));
    EXPECT_EQ(saved.okved, opened.okved); // held, not shown
    EXPECT_EQ(saved.inn, opened.inn);
    EXPECT_EQ(saved.ogrn, opened.ogrn);
    // The loaded row follows.
    EXPECT_EQ(controller->orgs().at(0).shortName, QStringLiteral("Северный"));
    // No page was fetched again after the save, so the new short name above comes from updateOrg
    // changing the loaded row, and this flag is how the controller reports it.
    EXPECT_TRUE(controller->rowsChanged);
}

// The registry refresh of an organisation the registry does not know: the
// service's reason is the one message (no "nothing found" after it) and the
// fields keep their values. A caller that gives no refresh has it not
// offered.
TEST_F(OrgCardTest, ARefreshThatFindsNothingSaysWhyOnceAndIsOfferedOnlyWithItsCallback) {
    Org maker;
    maker.inn = QStringLiteral("7700000091");
    maker.ogrn = QStringLiteral("1027700000091");
    maker.fullName = QStringLiteral("Maker");
    runSync(orgs->createOrg(maker)); // the directory's, not the registry's
    auto *card = new OrgCardDialog(&host, maker, callbacks());
    card->show();
    auto *refresh = card->findChild<QToolButton *>(QStringLiteral("orgFill"));
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(refresh->isVisible());
    // Drops what earlier steps may have shown, so that the size check below counts the messages of
    // this refresh alone.
    sink.messages.clear();
    runSync(card->doRefresh(maker.inn));
    EXPECT_EQ(callCount("FetchUpdate"), 1);
    ASSERT_EQ(sink.messages.size(), 1) << sink.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(sink.messages[0].status, AppMessageStatus::error);
    EXPECT_NE(sink.messages[0].text, kitTranslate(TR_KEY("admin_org_not_found")));
    EXPECT_EQ(card->field(QStringLiteral("fullName"))->text(), QStringLiteral("Maker"));
    EXPECT_TRUE(refresh->isVisible()) << "offered again after the answer";
    card->reject();

    OrgCardDialog::Callbacks withoutRefresh = callbacks();
    withoutRefresh.onFetchOrgData = {};
    auto *plain = new OrgCardDialog(&host, maker, withoutRefresh);
    plain->show();
    // The button exists in either case and is just hidden without the callback, so finding it
    // proves nothing: visibility is what tells the two cards apart.
    auto *none = plain->findChild<QToolButton *>(QStringLiteral("orgFill"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isVisible());
    plain->reject();
}

// A date that is not a date, or a branch count that is not a decimal
// integer, is refused at its field: nothing is sent, the card stays open
// with what was typed.
TEST_F(OrgCardTest, UnreadableDatesAndCountsAreRefusedAtTheField) {
    runSync(orgs->fetchCreate(QStringLiteral("7701234567")));
    runSync(controller->fetchPageForScroll(true));
    const Org opened = controller->orgs().at(0);
    // Each text comes close to being readable. 2005-13-45 has the shape of a date, 30 February has
    // a valid month, 0x10 would be 16 to a parser that detects the base, and 2147483648 is one
    // above the largest signed 32-bit value.
    const struct {
        const char *field;
        const char *typed;
    } cases[] = {
        {"ogrnDate", "2005-13-45"},
        {"ogrnDate", "yesterday"},
        {"registrationDate", "2005-02-30"},
        {"branchCount", "0x10"},
        {"branchCount", "2147483648"}, // more than the service's 32-bit count holds
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // A new card for each case, since a wrong value left from the case before would block the
        // save by itself and hide a field that lets its own text through.
        auto *card = new OrgCardDialog(&host, opened, callbacks());
        card->show();
        type(*card, c.field, QString::fromLatin1(c.typed));
        const int updatesBefore = callCount("Update");
        runSync(card->doSave());
        EXPECT_EQ(callCount("Update"), updatesBefore);
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->field(QString::fromLatin1(c.field))->shownError().isEmpty());
        EXPECT_EQ(card->field(QString::fromLatin1(c.field))->text(), QString::fromLatin1(c.typed));
        delete card;
    }
    // A date with a time, and an emptied date, are taken.
    auto *card = new OrgCardDialog(&host, opened, callbacks());
    card->show();
    type(*card, "ogrnDate", QStringLiteral("2005-02-01 10:30"));
    // An empty date passes the field's check, unlike an unreadable one. What toOrg then makes of
    // it is the fallback rule of _parseDateWithFallback; here it matters that the save goes
    // through.
    type(*card, "registrationDate", QString());
    QPointer<OrgCardDialog> guard(card);
    runSync(card->doSave());
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(runSync(orgs->getOrg(opened.inn)).ogrnDate->toLocalTime().date(), QDate(2005, 2, 1));
}

// The card is opened with a copy of the organisation that holds the old address. A save that sent
// this copy's list as it was would undo what the contact dialog had changed, so the card has to
// take over the list the dialog returns.
TEST_F(OrgCardTest, ContactChangesInTheSubDialogsSurviveACardSave) {
    runSync(orgs->fetchCreate(QStringLiteral("7701234567")));
    const QString inn = QStringLiteral("7701234567");
    runSync(orgs->createEmail(QStringLiteral("old@north.test"), inn));
    runSync(controller->fetchPageForScroll(true));
    const Org opened = controller->orgs().at(0);
    ASSERT_EQ(opened.emails, QStringList{QStringLiteral("old@north.test")});

    OrgContactsDialog::Callbacks emailCallbacks;
    OrgListController *c = controller.get();
    emailCallbacks.onGet = [c](QString i) { return c->getEmails(i); };
    emailCallbacks.onCreate = [c](QString i, QString v) { return c->createEmail(i, v); };
    emailCallbacks.onUpdate = [c](QString i, QString o, QString n) { return c->updateEmail(i, o, n); };
    emailCallbacks.onDelete = [c](QString i, QString v) { return c->deleteEmail(i, v); };

    OrgCardDialog::Callbacks cb = callbacks();
    QPointer<OrgContactsDialog> open;
    // Runs as a coroutine that ends when the dialog closes. It refers to open and emailCallbacks
    // in the test body, so the test must await it before they go out of scope.
    cb.onOpenEmails = [&](QWidget *context, Org o) -> QCoro::Task<std::optional<QStringList>> {
        auto *dialog = new OrgContactsDialog(context, OrgContactsDialog::Kind::emails, o, emailCallbacks);
        open = dialog;
        QStringList last;
        // The list is copied at the moment the dialog finishes, because the dialog may no longer
        // exist once the runner returns. The variable lives in the coroutine's frame, which is
        // still waiting at that point.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &last] { last = dialog->values(); });
        co_await KitDialogRunner::run(dialog);
        co_return last;
    };
    auto *card = new OrgCardDialog(&host, opened, cb);
    card->show();
    // Started but not awaited: the task cannot end while the dialog is open, and the test has to
    // work in the dialog first. The wait below covers both the dialog's creation and its first
    // load.
    auto sub = card->openEmails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open && !open->isLoading(); }, kWaitMs));
    // An empty or malformed address is not taken by the form.
    EXPECT_FALSE(OrgContactsDialog::checkedValue(OrgContactsDialog::Kind::emails, QStringLiteral("  ")));
    EXPECT_FALSE(OrgContactsDialog::checkedValue(OrgContactsDialog::Kind::emails, QStringLiteral("not-an-address")));
    runSync(open->addValue(QStringLiteral("new@north.test")));
    runSync(open->updateValue(0, QStringLiteral("first@north.test")));
    EXPECT_EQ(open->values(), (QStringList{"first@north.test", "new@north.test"}));
    // Closing by reject() loses nothing: each change was sent to the service when it was made, and
    // the returned list is the same whichever way the dialog closes.
    open->reject();
    // Lets the card receive the new list before it saves; otherwise the save could still work with
    // the old one.
    runSync(std::move(sub));

    runSync(card->doSave());
    EXPECT_EQ(runSync(orgs->getEmails(inn)), (QStringList{"first@north.test", "new@north.test"}));
    // The list's row was patched by the contact operations too.
    EXPECT_EQ(controller->orgs().at(0).emails, (QStringList{"first@north.test", "new@north.test"}));
}

TEST(OrgContactForms, PhonesAreStoredAsDigitsAndEmptyOnesRefused) {
    using K = OrgContactsDialog::Kind;
    // Receives the message key when a value is refused. The argument is optional, and the calls
    // without it check just the result.
    QString key;
    EXPECT_EQ(OrgContactsDialog::checkedValue(K::phones, QStringLiteral("8 (912) 345-67-89")), QStringLiteral("89123456789"));
    // A leading +7 becomes 8, so both spellings of a number are stored as the same eleven digits
    // and compare as equal.
    EXPECT_EQ(OrgContactsDialog::checkedValue(K::phones, QStringLiteral("+7 912 345 67 89")), QStringLiteral("89123456789"));
    EXPECT_FALSE(OrgContactsDialog::checkedValue(K::phones, QStringLiteral(""), &key));
    EXPECT_EQ(key, QStringLiteral("admin_phone_invalid"));
    // Only four digits, 8912: a number broken off within the mask is refused just as an empty one
    // is.
    EXPECT_FALSE(OrgContactsDialog::checkedValue(K::phones, QStringLiteral("8 (912)")));
    EXPECT_EQ(OrgContactsDialog::checkedValue(K::emails, QStringLiteral(" a@b.ru ")), QStringLiteral("a@b.ru"));
}

TEST(OrgSearchDialogTest, DirectoryEntriesArePickableOnlyWhereAllowed) {
    QWidget host;
    host.resize(1000, 800);
    host.show();
    Org inDb;
    inDb.inn = QStringLiteral("1111111111");
    inDb.fullName = QStringLiteral("In directory");
    inDb.source = QStringLiteral("db");
    Org outside = inDb;
    outside.inn = QStringLiteral("2222222222");
    outside.source = QStringLiteral("dadata");
    int searches = 0;
    QList<Org> picked;
    // The second argument is what this test is about: with false, an organisation whose source is
    // "db" is listed in the results but cannot be picked. The search is a lambda that counts its
    // calls, so no service takes part.
    auto *dialog = new OrgSearchDialog(
        &host, false, QStringLiteral("Add"),
        [&](QString) -> QCoro::Task<QList<Org>> {
            ++searches;
            co_return QList<Org>{inDb, outside};
        },
        [&](QDialog *, const Org &o) { picked << o; });
    dialog->show();
    // Typing and erasing within 400 ms runs no search.
    QTest::keyClicks(dialog->searchEdit(), QStringLiteral("ab"));
    dialog->searchEdit()->clear();
    // The dialog's wait for the typing to pause has ended: no search ran.
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*dialog); }, kWaitMs));
    // Runs whatever the expired timer may have queued, so that a search started late would still
    // be counted by the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(searches, 0);
    // Two keystrokes and one search: the second key comes within the pause and restarts the wait.
    // Earlier typing has not run any, so the total is 1.
    QTest::keyClicks(dialog->searchEdit(), QStringLiteral("22"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->results().size() == 2; }, kWaitMs));
    EXPECT_EQ(searches, 1);
    // Results keep the order the search gave them: row 0 is the directory's entry and is ignored,
    // row 1 is the one from outside and is handed over.
    dialog->pickAt(0);
    EXPECT_TRUE(picked.isEmpty());
    dialog->pickAt(1);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].inn, outside.inn);
    delete dialog;
}

// The search and filter fields lead with the search glyph (they showed the
// platform's document icon).
TEST(OrgSearchDialogTest, SearchFieldsLeadWithTheSearchGlyph) {
    QWidget host;
    host.resize(1000, 800);
    host.show();
    auto *search = new OrgSearchDialog(
        &host, false, QStringLiteral("Add"), [](QString) -> QCoro::Task<QList<Org>> { co_return QList<Org>{}; },
        [](QDialog *, const Org &) {});
    OrgRecordsDialog::Callbacks none;
    none.onList = [](QString, int page, int, std::optional<QString>) -> QCoro::Task<OrgRecordsDialog::Page> {
        co_return OrgRecordsDialog::Page{{}, page, 0, 1};
    };
    auto *records = new OrgRecordsDialog(&host, OrgRecordsDialog::Kind::branches, QStringLiteral("7701234567"), 0, none);
    // Icons are compared by their pixels, as two QIcon objects have no equality to test. The
    // expected glyph is drawn with the current palette at alpha 153 of 255, or 60%, so a wrong
    // colour fails as well as a wrong shape.
    const QImage glyph =
        kitGlyphIcon(KitGlyph::search, kitWithAlpha(KitPalette::current().onSurface, 153)).pixmap(20).toImage();
    for (QLineEdit *edit : {search->searchEdit(), records->searchEdit()}) {
        // Exactly one action, so that first() below is surely the leading icon and no second one
        // stands next to it.
        ASSERT_EQ(edit->actions().size(), 1) << edit->objectName().toStdString();
        EXPECT_EQ(edit->actions().first()->icon().pixmap(20).toImage(), glyph) << edit->objectName().toStdString();
    }
    delete search;
    delete records;
}

// A save refused for a field the user never touched says why beneath that
// field (it said so only in a passing snackbar), in both languages.
TEST(OrgRecordForms, ARefusedSaveSaysWhyBesideEveryUntouchedField) {
    QWidget host;
    host.resize(900, 700);
    host.show();
    // In the BIC case the settlement account is empty too, so the form has more than one thing to
    // refuse. It must still mark the BIC, where 04452 has five digits of nine, and not stop at the
    // first bad field.
    const struct {
        Language language;
        OrgRecordsDialog::Kind kind;
        const char *prefilledField, *prefilled; // set by the program, not typed
        const char *field, *why;
    } cases[] = {
        {morlan::test::kEn, OrgRecordsDialog::Kind::bankAccounts, "", "", "settlementAccount",
         "The settlement account cannot be empty"},
        {morlan::test::kRu, OrgRecordsDialog::Kind::bankAccounts, "", "", "settlementAccount",
         "Расчетный счет не может быть пустым"},
        {morlan::test::kEn, OrgRecordsDialog::Kind::bankAccounts, "bik", "04452", "bik", "The BIC must contain 9 digits"},
        {morlan::test::kEn, OrgRecordsDialog::Kind::branches, "", "", "kpp", "KPP cannot be empty"},
        {morlan::test::kRu, OrgRecordsDialog::Kind::branches, "", "", "kpp", "КПП не может быть пустым"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the form is built and restored at the end of each round, so the form's texts
        // and its error come in the same language and the next case starts clean.
        const morlan::test::ScopedLanguage language(c.language);
        auto *form = new OrgRecordFormDialog(&host, c.kind, QStringLiteral("7701234567"), std::nullopt, {});
        form->show();
        if (*c.prefilledField)
            form->field(QString::fromLatin1(c.prefilledField))->setText(QString::fromLatin1(c.prefilled));
        // Neither an empty field nor one filled by setText() shows an error yet, so the text found
        // after doSubmit is the work of the save attempt.
        EXPECT_EQ(form->field(QString::fromLatin1(c.field))->shownError(), QString());
        runSync(form->doSubmit());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->field(QString::fromLatin1(c.field))->shownError(), QString::fromUtf8(c.why));
        delete form;
    }
}

TEST_F(OrgCardTest, BankAccountsAndBranchesThroughTheirDialogs) {
    const QString inn = QStringLiteral("7701234567");
    runSync(orgs->fetchCreate(inn));

    // The counter shows the caller's count until the first page arrives.
    auto *accounts = new OrgRecordsDialog(&host, OrgRecordsDialog::Kind::bankAccounts, inn, 3,
                                          OrgListScreen::bankAccountCallbacks(controller.get()));
    accounts->show();
    // Has to be read before the event loop runs again: 3 is the caller's number, and the service's
    // answer replaces it with 0 once the wait below lets it in.
    EXPECT_EQ(accounts->counterText(), QStringLiteral("0 / 3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !accounts->isLoading() && accounts->total() == 0; }, kWaitMs));

    // Lengths are checked before any call.
    auto *form = new OrgRecordFormDialog(&host, OrgRecordsDialog::Kind::bankAccounts, inn, std::nullopt,
                                         OrgListScreen::bankAccountCallbacks(controller.get()));
    form->show();
    // Each row breaks one rule: no account, 19 digits instead of 20, then a short BIC,
    // correspondent account and KPP beside a good account. The valid row must stay last, because
    // its values remain in the form and are what doSubmit sends.
    const struct {
        const char *settlement, *bik, *correspondent, *kpp, *error;
    } checks[] = {
        {"", "", "", "", "admin_bank_account_settlement_invalid"},
        {"4070281090000000000", "", "", "", "admin_bank_account_settlement_invalid"},
        {"40702810900000000001", "04452", "", "", "admin_bank_account_bik_invalid"},
        {"40702810900000000001", "", "301018104", "", "admin_bank_account_correspondent_invalid"},
        {"40702810900000000001", "", "", "7701", "admin_branch_kpp_invalid"},
        {"40702810900000000001", "", "", "", ""},
    };
    for (const auto &c : checks) {
        form->field(QStringLiteral("settlementAccount"))->setText(QString::fromLatin1(c.settlement));
        form->field(QStringLiteral("bik"))->setText(QString::fromLatin1(c.bik));
        form->field(QStringLiteral("correspondentAccount"))->setText(QString::fromLatin1(c.correspondent));
        form->field(QStringLiteral("kpp"))->setText(QString::fromLatin1(c.kpp));
        QString key;
        const auto record = form->checkedRecord(&key);
        EXPECT_EQ(key, QString::fromLatin1(c.error)) << c.settlement << " " << c.bik;
        // The record and the key exclude each other: a refusal gives a key and no record, a valid
        // form a record and an untouched key.
        EXPECT_EQ(record.has_value(), key.isEmpty());
    }
    const int creates = callCount("CreateBankAccount");
    runSync(form->doSubmit());
    EXPECT_EQ(callCount("CreateBankAccount"), creates + 1);
    // The form was not opened from this dialog, so the dialog knows nothing of the new account
    // until its first page is loaded again.
    runSync(accounts->loadPage(1, QString(), true));
    ASSERT_EQ(accounts->items().size(), 1);
    EXPECT_FALSE(accounts->items()[0].account.bik); // empty is sent as none

    // Deleting after the number was edited deletes by the loaded number.
    auto *edit = new OrgRecordFormDialog(&host, OrgRecordsDialog::Kind::bankAccounts, inn, accounts->items()[0],
                                         OrgListScreen::bankAccountCallbacks(controller.get()));
    edit->show();
    // If the deletion went by the text in the field, it would ask for an account ending in 999
    // that does not exist, and the real one would still be listed below.
    edit->field(QStringLiteral("settlementAccount"))->setText(QStringLiteral("40702810900000000999"));
    // Kept as a running task: it waits for an answer to its confirmation, so awaiting it here
    // would block the test.
    auto del = edit->doDelete();
    // Confirm the deletion dialog.
    QDialog *confirm = nullptr;
    // The confirmation has no handle to fetch it by, so it is found by exclusion: a visible dialog
    // that is none of the three opened here. A further dialog opened in this test would have to be
    // added to the condition.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            for (QDialog *d : w->findChildren<QDialog *>())
                if (d != edit && d != accounts && d != form && d->isVisible())
                    confirm = d;
        return confirm != nullptr;
    }, kWaitMs));
    confirm->done(kDialogConfirmed);
    runSync(std::move(del));
    runSync(accounts->loadPage(1, QString(), true));
    EXPECT_TRUE(accounts->items().isEmpty());
    delete accounts;

    // Branches: the KPP must have 9 digits; an empty address goes as none.
    auto *branch = new OrgRecordFormDialog(&host, OrgRecordsDialog::Kind::branches, inn, std::nullopt,
                                           OrgListScreen::branchCallbacks(controller.get()));
    branch->show();
    QString key;
    // Eight digits, one short, so the record is refused. The corrected value below shows that a
    // refusal leaves the same form usable.
    branch->field(QStringLiteral("kpp"))->setText(QStringLiteral("77010100"));
    EXPECT_FALSE(branch->checkedRecord(&key));
    EXPECT_EQ(key, QStringLiteral("admin_branch_kpp_invalid"));
    branch->field(QStringLiteral("kpp"))->setText(QStringLiteral("770101002"));
    runSync(branch->doSubmit());
    const PaginatedBranches branches = runSync(orgs->listBranches(inn));
    ASSERT_EQ(branches.items.size(), 1);
    EXPECT_EQ(branches.items[0].kpp, QStringLiteral("770101002"));
    EXPECT_FALSE(branches.items[0].addressFull);
}

TEST(OrgContactForms, ThePhoneFieldTakesTheMaskWhileTyping) {
    QWidget host;
    host.resize(900, 700);
    host.show();
    auto *form = new ContactFormDialog(&host, OrgContactsDialog::Kind::phones, std::nullopt, {});
    form->show();
    // Ten digits are typed without the leading 8, one key event at a time, and the mask adds it
    // along with the brackets and dashes while the text grows.
    QTest::keyClicks(form->field()->edit(), QStringLiteral("9123456789"));
    EXPECT_EQ(form->field()->text(), QStringLiteral("8 (912) 345-67-89"));
    // Not awaited, unlike the card's doSave: the form sends nothing and just leaves its result,
    // with the mask taken off again.
    form->doSave();
    ASSERT_TRUE(form->result());
    EXPECT_EQ(form->result()->value, QStringLiteral("89123456789"));
    delete form;
}

namespace {

using RecordKind = OrgRecordsDialog::Kind;

// The callbacks are those of the list screen itself, so these tests also cover how the screen
// connects the dialogs to the controller.
OrgRecordsDialog::Callbacks recordCallbacks(RecordKind kind, OrgListController *c) {
    return kind == RecordKind::bankAccounts ? OrgListScreen::bankAccountCallbacks(c) : OrgListScreen::branchCallbacks(c);
}

// The full path, as the fault injection and the recorder expect it. callCount adds the service
// prefix itself and takes the bare method name.
std::string listMethod(RecordKind kind) {
    return kind == RecordKind::bankAccounts ? "/morlan.OrgsService/ListBankAccounts" : "/morlan.OrgsService/ListBranches";
}

// The confirmation a form opened over itself, confirmed or cancelled.
void answerConfirmation(QDialog *form, int answer) {
    // Searches just the form's own children, so other open dialogs do not get in the way. The
    // form's delete task must have been started before. A failed ASSERT here leaves this helper,
    // not the test that called it.
    QDialog *confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QDialog *d : form->findChildren<QDialog *>())
            if (d->isVisible())
                confirm = d;
        return confirm != nullptr;
    }, kWaitMs));
    confirm->done(answer);
}

} // namespace

TEST_F(OrgCardTest, AFailedFirstPageShowsTheFailureWithRefresh) {
    const QString inn = QStringLiteral("7701234567");
    runSync(orgs->fetchCreate(inn));
    for (RecordKind kind : {RecordKind::bankAccounts, RecordKind::branches}) {
        SCOPED_TRACE(listMethod(kind));
        // Set before the dialog exists, because the dialog loads its first page by itself. The
        // fault covers one call, so the refresh further down gets a real answer.
        service.faults().failNext(listMethod(kind), grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        auto *dialog = new OrgRecordsDialog(&host, kind, inn, 2, recordCallbacks(kind, controller.get()));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->hasFailed() && !dialog->isLoading(); }, kWaitMs));
        // The failure as such, not an empty result.
        auto *failure = dialog->findChild<MyText *>(QStringLiteral("recordsFailure"));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->isVisible());
        EXPECT_FALSE(dialog->failureText().isEmpty());
        EXPECT_EQ(failure->text(), dialog->failureText());
        EXPECT_NE(dialog->failureText(), kitTranslate(TR_KEY("admin_org_not_found")));
        // Looks through every visible text and not just the failure label, since an "empty result"
        // line elsewhere in the dialog would contradict the failure.
        for (MyText *t : dialog->findChildren<MyText *>()) {
            if (t->isVisible()) {
                EXPECT_NE(t->text(), kitTranslate(TR_KEY("admin_org_not_found")));
            }
        }
        // With no answer from the service the counter stays at the caller's 2. After the refresh
        // the total becomes the service's own 0.
        EXPECT_EQ(dialog->counterText(), QStringLiteral("0 / 2"));

        auto *refresh = dialog->findChild<QAbstractButton *>(QStringLiteral("recordsRefresh"));
        ASSERT_TRUE(refresh && refresh->isVisible());
        refresh->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading() && !dialog->hasFailed(); }, kWaitMs));
        EXPECT_FALSE(failure->isVisible());
        // One failed call and one from the button: the dialog does not retry by itself, and a
        // click asks once.
        EXPECT_EQ(service.recorder().count(listMethod(kind)), 2u);
        EXPECT_EQ(dialog->total(), 0);
        delete dialog;
        service.recorder().clear();
    }
}

TEST_F(OrgCardTest, TheLoaderRowStandsForMorePagesAndRetriesAFailedOne) {
    const QString inn = QStringLiteral("7701234567");
    runSync(orgs->fetchCreate(inn));
    // 25 branches at 20 a page make two pages: 20 rows and the loader row first, then the
    // remaining five, after which there is nothing more to load.
    for (int i = 1; i <= 25; ++i) {
        OrgBranch b;
        b.kpp = QStringLiteral("7701010%1").arg(i, 2, 10, QLatin1Char('0'));
        b.addressFull = QStringLiteral("Street %1").arg(i);
        runSync(orgs->createBranch(b, inn));
    }
    auto *dialog = new OrgRecordsDialog(&host, RecordKind::branches, inn, 25, recordCallbacks(RecordKind::branches, controller.get()));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading() && dialog->items().size() == 20; }, kWaitMs));
    EXPECT_TRUE(dialog->hasLoaderRow());

    // The next page fails: the rows stay, the loader row offers a retry.
    service.faults().failNext(listMethod(RecordKind::branches), grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // The false keeps the loaded rows and adds to them, where the reloads in the other tests pass
    // true and start over.
    runSync(dialog->loadPage(2, QString(), false));
    EXPECT_TRUE(dialog->hasFailed());
    EXPECT_EQ(dialog->items().size(), 20);
    ASSERT_TRUE(dialog->hasLoaderRow());
    auto *retry = dialog->findChild<QAbstractButton *>(QStringLiteral("recordsRetry"));
    ASSERT_TRUE(retry);
    // The large failure text is for a dialog with no rows. With 20 rows on screen the failure
    // belongs in the loader row, or it would take the place of data that is still good.
    EXPECT_FALSE(dialog->findChild<MyText *>(QStringLiteral("recordsFailure"))->isVisible());
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading() && dialog->items().size() == 25; }, kWaitMs));
    EXPECT_FALSE(dialog->hasFailed());
    EXPECT_FALSE(dialog->hasLoaderRow());
    const auto last = service.recorder().last(listMethod(RecordKind::branches));
    // The retry has to repeat the page that failed. Starting again from page 1 would lose the
    // user's place or list the first rows twice.
    EXPECT_NE(last->request->ShortDebugString().find("page: 2"), std::string::npos) << last->request->ShortDebugString();
    delete dialog;
}

TEST_F(OrgCardTest, AFailedSaveOrDeleteKeepsTheRecordFormOpenAndUsable) {
    const QString inn = QStringLiteral("7701234567");
    runSync(orgs->fetchCreate(inn));
    OrgBankAccount account;
    account.settlementAccount = QStringLiteral("40702810900000000001");
    runSync(orgs->createBankAccount(account, inn));
    OrgBranch branch;
    branch.kpp = QStringLiteral("770101001");
    runSync(orgs->createBranch(branch, inn));
    // An OrgRecord carries an account or a branch, and the other half stays empty. Each case names
    // a field that takes free text, so the edit passes the form's checks and the call is really
    // made.
    const struct {
        RecordKind kind;
        const char *field;
        const char *update;
        const char *remove;
        OrgRecord record;
    } cases[] = {
        {RecordKind::bankAccounts, "bankName", "UpdateBankAccount", "DeleteBankAccount", OrgRecord{account, {}}},
        {RecordKind::branches, "addressFull", "UpdateBranch", "DeleteBranch", OrgRecord{{}, branch}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.update);
        auto *form = new OrgRecordFormDialog(&host, c.kind, inn, c.record, recordCallbacks(c.kind, controller.get()));
        form->show();
        form->field(QString::fromLatin1(c.field))->setText(QStringLiteral("Edited"));
        // Cleared before each of the two attempts, so that exactly one message has to come from
        // each failure.
        sink.messages.clear();
        service.faults().failNext(std::string("/morlan.OrgsService/") + c.update,
                                  grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        runSync(form->doSubmit());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->saved());
        // The saving state must end on failure as well; if it stayed on, the form would be open
        // but could not be submitted again.
        EXPECT_FALSE(form->isSaving());
        EXPECT_EQ(form->field(QString::fromLatin1(c.field))->text(), QStringLiteral("Edited"));
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_EQ(sink.messages[0].status, AppMessageStatus::error);

        sink.messages.clear();
        service.faults().failNext(std::string("/morlan.OrgsService/") + c.remove,
                                  grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        // Works on the same form that has just failed to save, which shows that it can still be
        // used. As the deletion waits for its confirmation, the task is started here and awaited
        // after the answer.
        auto del = form->doDelete();
        answerConfirmation(form, kDialogConfirmed);
        runSync(std::move(del));
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->saved());
        EXPECT_FALSE(form->isSaving());
        auto *deleteButton = form->findChild<QWidget *>(QStringLiteral("deleteButton"));
        ASSERT_TRUE(deleteButton);
        EXPECT_TRUE(deleteButton->isEnabled());
        EXPECT_EQ(service.recorder().count(std::string("/morlan.OrgsService/") + c.remove), 1u);
        delete form;
    }
    // Both records are still stored: the failed deletions left no trace, and the service agrees
    // with the forms that stayed open.
    EXPECT_EQ(runSync(orgs->listBankAccounts(inn)).items.size(), 1);
    EXPECT_EQ(runSync(orgs->listBranches(inn)).items.size(), 1);
}

// On either theme's card a field shows its frame, and its hint stands apart
// from a value, a read-only value too.
TEST(DirStyledFieldTest, FrameAndHintStandApartFromValuesInBothThemes) {
    AppNotifier notifier;
    // Passes each theme change on to the local notifier. The test sets this up itself because it
    // runs without the application's own start-up code.
    ThemeCustomizer::setThemeApplier([&notifier](const ThemeCustomizer& current) { notifier.updateTheme(current); });
    // Declared after the notifier and so run before it is destroyed: going back to the light theme
    // still calls the applier, which holds a reference to it. It also runs when the test ends
    // early.
    const auto reset = qScopeGuard([] {
        ThemeCustomizer::setTheme(ThemeMode::light);
        ThemeCustomizer::resetForTesting();
    });
    // The most any pixel inside the frame stands out from the background.
    const auto ink = [](const QImage& image, const QColor& background) {
        // Skips four pixels at each edge so that the frame does not count as text. Taking the
        // absolute grey difference makes one measure serve both themes, with dark text on light
        // and light text on dark.
        int most = 0;
        for (int y = 4; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x)
                most = std::max(most, std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())));
        }
        return most;
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        ThemeCustomizer::setTheme(mode);
        // Read after the theme is set, as the palette's colours change with it.
        const QColor card = KitPalette::current().card;
        DirStyledField value(QStringLiteral("Director"), QStringLiteral("Ivanov Ivan"), {});
        // The same words appear as a value, as a hint and as a read-only value. The letter shapes
        // are then equal, and a difference in the measure comes from the colour alone.
        DirStyledField hint(QStringLiteral("Ivanov Ivan"), QString(), {});
        DirStyledField fixed(QStringLiteral("INN"), QStringLiteral("Ivanov Ivan"), {.readOnly = true});
        QMap<const DirStyledField*, QImage> shots;
        for (DirStyledField* field : {&value, &hint, &fixed}) {
            field->edit()->setFocusPolicy(Qt::NoFocus); // no caret in the picture
            field->resize(300, 80);
            field->show();
            QCoreApplication::processEvents();
            shots.insert(field, field->edit()->grab().toImage());
        }
        const QImage& shot = shots.value(&value);
        // Samples the middle of the left edge, away from the corners, where a rounded frame would
        // leave the background showing.
        const int frame = std::abs(qGray(shot.pixel(0, shot.height() / 2)) - qGray(card.rgb()));
        const char* theme = mode == ThemeMode::dark ? "dark" : "light";
        EXPECT_GE(frame, 40) << theme << ": the frame hardly shows";
        // The limits are grey levels from 0 to 255. On a card of 255, a value whose darkest pixel
        // is 30 measures 225, so the hint may measure 145 at most. A read-only value may be
        // fainter and needs a lead of just 40.
        EXPECT_GE(ink(shots.value(&value), card) - ink(shots.value(&hint), card), 80) << theme;
        EXPECT_GE(ink(shots.value(&fixed), card) - ink(shots.value(&hint), card), 40) << theme;
    }
}
