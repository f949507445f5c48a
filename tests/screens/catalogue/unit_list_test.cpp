// The unit-set list controller against the local test service, the units
// JSON file, and the unit dialog's checks.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/languages.h"
#include "support/shot_by_hand.h"
#include "support/wait.h"
#include "pieces_unit.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/units/units_repository_impl.h"
#include "domain/units/units_use_cases.h"
#include "screens/shared/catalogue/unit_data_builder.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/shared/catalogue/units_file.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"

#include "units.pb.h"

#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

using morlan::test::runSync;
using morlan::test::CapturingSink;

namespace {

// Each test starts signed in, with the real use cases and repository built on the inherited
// client, so a call made through units or a controller goes all the way to the local test service.
// What the app would show as a message lands in sink instead, where tests read it as infos and
// errors.
class UnitListTest : public AuthorizedClientFixture {
protected:
    // The base SetUp and the sign-in come first because the repository is built from the inherited
    // authorized and tokens.
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        signIn();
        units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        AppTooltipNotifier::instance().setSink(&sink);
    }
    // The notifier is one object for the whole process, while sink belongs to this fixture and
    // dies with it. It has to be taken out here, or a message in a later test could reach a
    // destroyed sink.
    void TearDown() override {
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }
    // Creates the sets one at a time, waiting for each, so they reach the service in list order.
    // It goes through the use cases rather than a controller, which leaves a controller's own
    // flags and rows untouched. The results are not looked at: a failed creation shows only in a
    // test's later counts.
    void seed(const QStringList &names) {
        for (const QString &n : names)
            runSync(units->createUnit(n, pieces()));
    }
    std::shared_ptr<UnitsUseCases> units;
    CapturingSink sink;
};

} // namespace

// With 23 sets and pages of 20, the first fetch gives 20 rows and the second the remaining 3,
// which makes it the last. The delete and the update that follow must then alter those loaded rows
// without fetching them again.
TEST_F(UnitListTest, PagingDeleteAndUpdateChangeRowsInPlace) {
    QStringList names;
    // The number is padded to two digits, "Set 01" to "Set 23", so sorting by text gives the same
    // order as sorting by number.
    for (int i = 1; i <= 23; ++i)
        names << QStringLiteral("Set %1").arg(i, 2, 10, QLatin1Char('0'));
    seed(names);
    UnitListController c(units);
    // True starts over from the first page, false asks for the page after the ones already loaded.
    auto first = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_FALSE(first.isLast);
    auto second = runSync(c.fetchPageForScroll(false));
    EXPECT_EQ(second.items.size(), 3);
    EXPECT_TRUE(second.isLast);
    ASSERT_EQ(c.units().size(), 23);
    EXPECT_EQ(c.total, 23);

    // A copy, since the row leaves the list with the delete and its id is still needed for the
    // checks after it.
    const Unit victim = c.units()[0];
    EXPECT_TRUE(runSync(c.deleteUnit(victim)));
    EXPECT_EQ(c.total, 22);
    // Both pages stay counted as loaded: 22 sets at 20 a page still need two pages, so the delete
    // changes total but neither page nor totalPages.
    EXPECT_EQ(c.page, 2);
    EXPECT_EQ(c.totalPages, 2);
    EXPECT_FALSE(c.getUnitById(victim.id).has_value());
    EXPECT_TRUE(c.rowsChanged);
    EXPECT_FALSE(c.isUnitBusy(victim.id));

    // The former second row is now the first. The copy keeps the old createdAt to compare with
    // after the update.
    const Unit kept = c.units()[0];
    // The delete has already raised this flag. Without the reset the check after the update would
    // pass whatever the update did.
    c.rowsChanged = false;
    EXPECT_TRUE(runSync(c.updateUnit(kept.id, QStringLiteral("  Renamed  "), pieces({{"box", "box", "12"}}))));
    EXPECT_EQ(c.getUnitById(kept.id)->name, QStringLiteral("Renamed"));
    EXPECT_EQ(c.getUnitById(kept.id)->createdAt, kept.createdAt);
    EXPECT_TRUE(c.rowsChanged);
    // An update replaces the row where it stands, so no reload is asked for. A create, at the end
    // of this test, does ask for one.
    EXPECT_FALSE(c.reloadRequested);

    // Blank names are refused before any request.
    const auto calls = service.recorder().count("/morlan.UnitsService/Create");
    EXPECT_FALSE(runSync(c.createUnit(QStringLiteral("   "), pieces())));
    // Seeding has already made Create calls, so the count is compared with the one taken just
    // before, not with zero.
    EXPECT_EQ(service.recorder().count("/morlan.UnitsService/Create"), calls);
    // The early refusal must not leave the submitting flag raised.
    EXPECT_FALSE(c.isCreateUnitSubmitting());
    EXPECT_TRUE(runSync(c.createUnit(QStringLiteral("New"), pieces())));
    EXPECT_TRUE(c.reloadRequested);
}

// A page asked for before a refresh answers after the refresh's first page:
// it adds nothing and does not end the paging of the new rows.
TEST_F(UnitListTest, APageOvertakenByARefreshKeepsThePagingOpen) {
    // 45 sets make pages of 20, 20 and 5. The second page is thus full and not the last, which is
    // what the final checks of this test rely on.
    QStringList names;
    for (int i = 1; i <= 45; ++i)
        names << QStringLiteral("Set %1").arg(i, 2, 10, QLatin1Char('0'));
    seed(names);
    UnitListController c(units);
    runSync(c.fetchPageForScroll(true));
    // The hold applies to the next List call only, so it is set before the stale request starts.
    // The refresh after it passes freely.
    const auto gate = service.faults().holdNext("/morlan.UnitsService/List");
    // Not awaited: the request stays under way in stale while the refresh runs.
    auto stale = c.fetchPageForScroll(false);
    // Waits until the service really holds the stale request. Otherwise the refresh could arrive
    // first and be the one held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    const auto fresh = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(fresh.items.size(), 20);
    // The refresh has filled the list by now, so the old page's answer arrives late on purpose.
    gate->open();
    const auto old = runSync(std::move(stale));
    EXPECT_TRUE(old.items.isEmpty());
    // An empty page would normally look like the end of the list. Were it marked as last here,
    // scrolling would stop after 20 of 45 rows.
    EXPECT_FALSE(old.isLast);
    EXPECT_EQ(c.units().size(), 20);
    // This must be page 2 of the refreshed list. Had the late answer moved the paging on, the call
    // would ask for page 3 and get 5 rows with isLast set.
    const auto next = runSync(c.fetchPageForScroll(false));
    EXPECT_EQ(next.items.size(), 20);
    EXPECT_FALSE(next.isLast);
}

TEST_F(UnitListTest, SelectAllUnderSearchSelectsOnlyWhatTheSearchFinds) {
    seed({QStringLiteral("Bolt box"), QStringLiteral("Bolt pack"), QStringLiteral("Nut"), QStringLiteral("Washer")});
    UnitListController c(units);
    // The search text is set before the fetch, which then brings only the two "Bolt" sets of the
    // four.
    c.resetSearchState(QStringLiteral("Bolt"));
    runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(c.units().size(), 2);
    runSync(c.selectAllFilteredAsync());
    EXPECT_EQ(c.selectedUnitIds().size(), 2);
    EXPECT_TRUE(c.allSelected());

    // Without a search every unit set of the service is selected.
    c.deselectAllFiltered();
    c.resetSearchState(QString());
    // No page is fetched after the search is cleared, and only two rows were loaded before. Four
    // selected ids therefore show that the selection is not built from the loaded rows.
    runSync(c.selectAllFilteredAsync());
    EXPECT_EQ(c.selectedUnitIds().size(), 4);

    // A new search keeps the selection but not the "all" mark.
    c.resetSearchState(QStringLiteral("Nut"));
    EXPECT_EQ(c.selectedUnitIds().size(), 4);
    EXPECT_FALSE(c.allSelected());
}

TEST_F(UnitListTest, BulkDeleteReportsTheServicesCount) {
    seed({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    UnitListController c(units);
    runSync(c.fetchPageForScroll(true));
    // Nothing selected: nothing sent, nothing shown.
    runSync(c.deleteSelectedUnits());
    EXPECT_EQ(service.recorder().count("/morlan.UnitsService/DeleteBatch"), 0);
    EXPECT_TRUE(sink.infos.isEmpty());

    // Two of the three seeded sets are selected, so one row is left after the delete.
    c.setUnitSelected(c.units()[0].id, true);
    c.setUnitSelected(c.units()[1].id, true);
    // Gone meanwhile: the service deletes two and does not find the third,
    // which was deleted all the same.
    c.setUnitSelected(987654, true);
    runSync(c.deleteSelectedUnits());
    ASSERT_FALSE(sink.infos.isEmpty());
    // Two deleted and one not found count together as 3. Only the end of the message is compared,
    // so its wording and language do not matter.
    EXPECT_TRUE(sink.infos.last().endsWith(QStringLiteral(" (3)"))) << sink.infos.last().toStdString();
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    EXPECT_TRUE(c.selectedUnitIds().isEmpty());
    // Rows are marked busy while an operation on them runs. The marks must be gone when the delete
    // ends, also for the id the service did not find.
    EXPECT_FALSE(c.hasBusyUnits());
    EXPECT_EQ(c.units().size(), 1); // reloaded from the first page
}

TEST_F(UnitListTest, ImportSendsBytesUnchangedAndFailuresAreShown) {
    UnitListController c(units);
    // The id 0 has no effect, as the encoded file carries only the name and the units. The
    // Cyrillic text would come back changed if the bytes were converted anywhere on the way.
    const QByteArray file = UnitsFile::encodeUnits({Unit{0, QStringLiteral("Крепёж"), pieces({{"box", "коробка", "12"}})}});
    EXPECT_TRUE(runSync(c.importUnitsFromFile(file)));
    // An import adds no rows by itself but asks for a reload, so the test fetches the first page
    // by hand.
    EXPECT_TRUE(c.reloadRequested);
    runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(c.units().size(), 1);
    EXPECT_EQ(c.units()[0].name, QStringLiteral("Крепёж"));
    EXPECT_EQ(c.units()[0].units.additional.size(), 1);

    // Well-formed JSON, but the name is a number: the import returns false, shows an error and
    // lowers the submitting flag that it shares with create.
    EXPECT_FALSE(runSync(c.importUnitsFromFile(QByteArrayLiteral("{\"name\": 5}"))));
    EXPECT_FALSE(sink.errors.isEmpty());
    EXPECT_FALSE(c.isCreateUnitSubmitting());
}

// A unit-set file with a precision no quantity can carry is refused whole,
// naming the set, and nothing reaches the service; a precision a quantity
// carries goes out as it is. The service stores any whole precision it is
// sent.
TEST_F(UnitListTest, AnImportWithAPrecisionNoQuantityCarriesSendsNothing) {
    // The refusal is compared word for word below, so the language has to be fixed.
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    UnitListController c(units);
    // The precision is pasted in as raw JSON text, which lets the cases write values an int could
    // not hold, such as 2.5 or a quoted "25".
    const auto set = [](const char *name, const char *precision) -> QByteArray {
        return QByteArray("{\"name\": \"") + name + "\", \"units\": {\"base\": {\"name\": \"pc\", \"full_name\": \"\"}, "
               "\"precision\": " + precision + ", \"additional\": {}}}";
    };
    // The first case puts a good set before a bad one, to show that one bad precision stops the
    // whole file. 18 and 19 stand on either side of the upper limit, and -1 just below the lower
    // one.
    const struct {
        QByteArray file;
        const char *refused; // the set named; none: sent
    } cases[] = {
        {"[" + set("Fine", "3") + ", " + set("Huge", "2000000000") + "]", "Huge"},
        {set("Nineteen", "19"), "Nineteen"},
        {set("Negative", "-1"), "Negative"},
        {set("Half", "2.5"), "Half"},
        // protobuf's JSON of the service's own list, a number written as text
        {"{\"units\": [" + set("Quoted", "\"25\"") + "]}", "Quoted"},
        {set("Eighteen", "18"), nullptr},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.file.toStdString());
        // Recorder and errors are emptied for each case, so the counts and the message below
        // belong to this import alone.
        service.recorder().clear();
        sink.errors.clear();
        const bool sent = runSync(c.importUnitsFromFile(t.file));
        EXPECT_FALSE(c.isCreateUnitSubmitting());
        if (t.refused == nullptr) {
            EXPECT_TRUE(sent);
            EXPECT_EQ(service.recorder().count("/morlan.UnitsService/CreateJSON"), 1u);
            EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
            continue;
        }
        EXPECT_FALSE(sent);
        EXPECT_EQ(service.recorder().count("/morlan.UnitsService/CreateJSON"), 0u);
        // The whole list is compared, so a second message beside the expected one fails too.
        EXPECT_EQ(sink.errors, QStringList{QStringLiteral("Nothing was imported: the precision of the unit set “%1” "
                                                          "must be a whole number from 0 to 18")
                                               .arg(QString::fromUtf8(t.refused))});
    }
    runSync(c.fetchPageForScroll(true));
    // Only "Eighteen" is stored. "Fine", with its valid precision of 3, is absent because it
    // shared a file with "Huge".
    ASSERT_EQ(c.units().size(), 1);
    EXPECT_EQ(c.units()[0].units.precision, 18);
}

// The precision the dialog reads is the one the service receives: each
// way of writing a whole number arrives as that number, an empty field as
// the default, and a text the field refuses says why beneath it and sends
// nothing.
TEST_F(UnitListTest, TheUnitDialogSendsThePrecisionItRead) {
    QWidget host;
    host.resize(1200, 900);
    host.show();
    UnitListController c(units);
    // "4,", "4.0" and " 4 " all mean 4, and an empty field means 3. "4.5" is refused, not rounded.
    // 99999999999 does not fit an int, while 2147483647 does and is still refused for being above
    // 18.
    const struct {
        const char *typed;
        std::optional<int> sent; // none: refused
    } cases[] = {
        {"4", 4}, {"4.0", 4}, {"+4", 4}, {"4,", 4}, {" 4 ", 4}, {"0", 0}, {"", 3},
        {"4.5", std::nullopt}, {"-4", std::nullopt}, {"four", std::nullopt}, {"1e3", std::nullopt},
        {"99999999999", std::nullopt},
        // No more places than a quantity carries.
        {"18", 18}, {"19", std::nullopt}, {"2147483647", std::nullopt},
    };
    int n = 0;
    for (const auto &t : cases) {
        // The quotes keep the empty text and the spaces of " 4 " visible in a failure message.
        const std::string label = std::string("\"") + t.typed + "\"";
        // Without this, last() could return the Create call of an earlier case and hide that a
        // refused text sent nothing.
        service.recorder().clear();
        // Each case has its own name, which the request check below uses to tie the recorded call
        // to this dialog.
        const QString name = QStringLiteral("Precision %1").arg(++n);
        // The callback hands the set to the real controller, so the precision is followed from the
        // typed text to the request the service receives. Inside the lambda, n is the set's name,
        // not the case counter.
        auto *dialog = new UnitFormDialog(&host, UnitCreateDialogOptions{},
                                          [&c](QWidget *, QString n, UnitData d) { return c.createUnit(n, d); });
        dialog->show();
        dialog->nameEdit()->setText(name);
        dialog->baseNameEdit()->setText(QStringLiteral("pc"));
        dialog->precisionEdit()->setText(QString::fromUtf8(t.typed));
        // Waiting for save() to finish means that a request, if there is one, has been recorded
        // before the recorder is read.
        runSync(dialog->save());
        const std::optional<testservice::RecordedCall> call = service.recorder().last("/morlan.UnitsService/Create");
        if (t.sent) {
            ASSERT_TRUE(call.has_value()) << label;
            const auto *request = call->requestAs<morlan::CreateUnitRequest>();
            ASSERT_NE(request, nullptr) << label;
            EXPECT_EQ(request->name(), name.toStdString()) << label;
            // Presence is checked apart from the value: an unset protobuf number reads as 0, so
            // for the case "0" the value alone could not tell a zero that was sent from one left
            // out.
            ASSERT_TRUE(request->units().has_precision()) << label;
            EXPECT_EQ(request->units().precision(), *t.sent) << label;
            // isVisibleTo asks whether the line would show if the dialog did, so the answer holds
            // even if a successful save has closed the dialog.
            EXPECT_FALSE(dialog->precisionError()->isVisibleTo(dialog)) << label;
        } else {
            EXPECT_FALSE(call.has_value()) << label << " was sent";
            EXPECT_TRUE(dialog->precisionError()->isVisibleTo(dialog)) << label;
            EXPECT_FALSE(dialog->precisionError()->error().isEmpty()) << label;
        }
        delete dialog;
    }
    // A refused precision is explained beneath its field only; it must not also raise a message.
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
}

// Fixes the exported file byte for byte: two-space indent, member order and escapes. The id 7 and
// the base unit's factor "1" are given but must not appear in the output.
TEST(UnitsFile, GoldenBytes) {
    Unit u{7, QStringLiteral("Tape \"A\"\\1"), {}, {}, {}};
    u.units.base = UnitItem{QStringLiteral("m"), QStringLiteral("metre\tline"), QStringLiteral("1")};
    u.units.precision = 2;
    // "roll" stands before "cm" on purpose: an encoder that sorted the keys would swap them and
    // fail.
    u.units.additional = {{QStringLiteral("roll"), UnitItem{QStringLiteral("roll"), QStringLiteral("рулон"), QStringLiteral("50")}},
                          {QStringLiteral("cm"), UnitItem{QStringLiteral("cm"), QString(QChar(1)), QStringLiteral("0.01")}}};
    const QByteArray expected = "{\n"
                                "  \"name\": \"Tape \\\"A\\\"\\\\1\",\n"
                                "  \"units\": {\n"
                                "    \"base\": {\n"
                                "      \"name\": \"m\",\n"
                                "      \"full_name\": \"metre\\tline\"\n"
                                "    },\n"
                                "    \"precision\": 2,\n"
                                "    \"additional\": {\n"
                                "      \"roll\": {\n"
                                "        \"name\": \"roll\",\n"
                                "        \"full_name\": \"\xd1\x80\xd1\x83\xd0\xbb\xd0\xbe\xd0\xbd\",\n"
                                "        \"to_base\": \"50\"\n"
                                "      },\n"
                                "      \"cm\": {\n"
                                "        \"name\": \"cm\",\n"
                                "        \"full_name\": \"\\u0001\",\n"
                                "        \"to_base\": \"0.01\"\n"
                                "      }\n"
                                "    }\n"
                                "  }\n"
                                "}";
    EXPECT_EQ(UnitsFile::encodeUnit(u), expected);

    // The selection is always an array, also of one set; no additional units: {}.
    Unit plain{1, QStringLiteral("pcs"), pieces(), {}, {}};
    const QByteArray one = UnitsFile::encodeUnits({plain});
    EXPECT_TRUE(one.startsWith("[\n  {\n    \"name\": \"pcs\","));
    EXPECT_TRUE(one.contains("\"additional\": {}\n"));
    EXPECT_TRUE(one.endsWith("  }\n]"));

    // Both parse as the JSON Python reads, with the member order kept.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("u.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(UnitsFile::encodeUnit(u));
    // Closing writes out what is still buffered; Python opens the file by its path and must find
    // it complete.
    f.close();
    QProcess py;
    // Needs Python 3 at this path. The script gets the file as sys.argv[1], passed as a separate
    // argument, so no shell quoting is involved.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8'));"
                                                   "print(d['name'], list(d['units']), list(d['units']['additional']))"),
              f.fileName()});
    ASSERT_TRUE(py.waitForFinished(20000));
    // Python's dict keeps the order of the file, so the printed keys show the member order. Only
    // ASCII text is printed, which keeps the output encoding out of the comparison.
    EXPECT_EQ(py.readAllStandardOutput().trimmed(),
              QByteArray("Tape \"A\"\\1 ['base', 'precision', 'additional'] ['roll', 'cm']"));
}

TEST(UnitsFile, ImportCheckAndFileName) {
    // Bytes pass only if they are both valid UTF-8 and complete JSON. The content is not judged
    // here: an empty array passes, as does an object that is no unit set.
    const struct {
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"[]", true},
        {"{\"a\": [1, 2]}", true},
        {"{\"a\": ", false},
        {"\xff\xfe{}", false},          // not UTF-8
        {"{\"n\": \"\xd0\"}", false},   // a cut multi-byte sequence
        {"{\"n\": \"\xd0\x9a\"}", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UnitsFile::isUtf8Json(c.bytes), c.ok) << c.bytes.toStdString();

    EXPECT_EQ(UnitsFile::fileNameFor(Unit{1, QStringLiteral("Boxes")}), QStringLiteral("Boxes.json"));
    // Each slash becomes an underscore, so the result is a single file name and cannot lead into
    // another directory.
    EXPECT_EQ(UnitsFile::fileNameFor(Unit{1, QStringLiteral("../../etc/passwd")}), QStringLiteral(".._.._etc_passwd.json"));
    EXPECT_EQ(UnitsFile::fileNameFor(Unit{1, QStringLiteral("a:b?")}), QStringLiteral("ab.json"));
    // A name of ".." leaves nothing usable as a file name, so the fixed name "unit" takes its
    // place.
    EXPECT_EQ(UnitsFile::fileNameFor(Unit{1, QStringLiteral("..")}), QStringLiteral("unit.json"));
}

TEST(UnitDataBuilder, RowsPrecisionAndFactors) {
    // Four rows become two. The row with a blank name is dropped, and the second "box" replaces
    // the values of the first but keeps its place ahead of "pack".
    const UnitData d = UnitDataBuilder::build(QStringLiteral(" pcs "), QStringLiteral(" pieces "), 3,
                                              {{QStringLiteral(" box "), QStringLiteral("first"), QStringLiteral("10")},
                                               {QStringLiteral(""), QStringLiteral("dropped"), QStringLiteral("5")},
                                               {QStringLiteral("pack"), QString(), QString()},
                                               {QStringLiteral("box"), QStringLiteral("later"), QStringLiteral(" 12 ")}});
    // The builder is given no factor for the base unit and fills in "1", since the base is one of
    // itself.
    EXPECT_EQ(d.base, (UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")}));
    EXPECT_EQ(d.precision, 3);
    ASSERT_EQ(d.additional.size(), 2);
    EXPECT_EQ(d.additional[0].first, QStringLiteral("box"));
    EXPECT_EQ(d.additional[0].second, (UnitItem{QStringLiteral("box"), QStringLiteral("later"), QStringLiteral("12")}));
    // An empty factor passes through unchanged: build() does not refuse anything here, and
    // checking factors is left to isPositiveFactor.
    EXPECT_EQ(d.additional[1].second, (UnitItem{QStringLiteral("pack"), QString(), QString()}));

    // Comma and point both serve as the decimal sign, spaces around the number are ignored, and
    // the digit before the sign may be missing.
    for (const char *good : {"1", "0,5", "12.25", " 3 ", ".5"})
        EXPECT_TRUE(UnitDataBuilder::isPositiveFactor(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "0", "0.0", "-1", "abc", "1e3", "1,2,3", "0x10", "-0,5"})
        EXPECT_FALSE(UnitDataBuilder::isPositiveFactor(QString::fromUtf8(bad))) << bad;

    // A factor typed with a comma is sent with a point.
    const UnitData comma = UnitDataBuilder::build(QStringLiteral("kg"), QString(), 3,
                                                  {{QStringLiteral("bag"), QString(), QStringLiteral(" 1,50 ")}});
    // " 1,50 " becomes "1.50": the final zero stays because the factor is handled as text and
    // never turned into a number.
    EXPECT_EQ(comma.additional[0].second.toBase, QStringLiteral("1.50"));
}

TEST(UnitFormDialog, ChecksBeforeSavingAndCopiesEditedValues) {
    // There is no fixture here, so the test sets its own sink and must clear it at the end, before
    // this local object goes out of scope.
    CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    QWidget host;
    host.resize(1200, 900);
    host.show();
    Unit unit{5, QStringLiteral("Boxes"), pieces({{"box", "box", "12"}}), {}, {}};
    int calls = 0;
    UnitData saved;
    bool answer = false;
    std::optional<UnitCopyValues> copied;
    UnitEditDialogOptions options;
    // Locks the rows the set already has, here "box", while rows added in the dialog stay
    // editable.
    options.additionalReadOnly = true;
    options.onCopy = [&](UnitCopyValues v) { copied = std::move(v); };
    // Counts the calls and keeps the data handed over. It returns answer, which stays false, so
    // that the test sees the dialog after a failed save.
    auto *dialog = new UnitFormDialog(&host, unit, options, [&](QWidget *, QString, UnitData d) -> QCoro::Task<bool> {
        ++calls;
        saved = d;
        co_return answer;
    });
    dialog->show();
    // The stored row cannot be removed; a new one can.
    EXPECT_FALSE(dialog->removeRow(0));
    dialog->addRow();
    ASSERT_EQ(dialog->rowCount(), 2);
    // The new row's fields may not be visible at once, so the test waits before it types. Column 0
    // holds the unit's name and column 2 its factor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->rowEdit(1, 2)->isVisible(); }, 30000));
    dialog->rowEdit(1, 0)->setText(QStringLiteral("pack"));
    dialog->rowEdit(1, 2)->setText(QStringLiteral("0"));
    runSync(dialog->save());
    EXPECT_EQ(calls, 0); // a zero factor is refused
    EXPECT_TRUE(dialog->factorError(1)->isVisibleTo(dialog));
    dialog->rowEdit(1, 2)->setText(QStringLiteral("0x10"));
    runSync(dialog->save());
    EXPECT_EQ(calls, 0); // not a decimal
    // The factor is made valid in the same step that blanks the base name, so the next refusal can
    // only come from the base name.
    dialog->rowEdit(1, 2)->setText(QStringLiteral("1,5"));
    dialog->baseNameEdit()->setText(QStringLiteral("  "));
    runSync(dialog->save());
    EXPECT_EQ(calls, 0); // no base unit
    dialog->baseNameEdit()->setText(QStringLiteral("pc"));
    runSync(dialog->save());
    // The three refused saves never reached the callback, so this is its first call.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(saved.additional.size(), 2);
    EXPECT_EQ(saved.additional[1].second.toBase, QStringLiteral("1.5"));
    EXPECT_TRUE(dialog->isVisible()); // the callback said no: the dialog stays
    // The flag must drop after a failed save too, or the user could not try again in the dialog
    // that stays open.
    EXPECT_FALSE(dialog->saving());

    // copy() takes what the fields hold now, trimmed, and not the stored "Boxes"; no save comes
    // between.
    dialog->nameEdit()->setText(QStringLiteral(" Edited "));
    dialog->copy();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->name, QStringLiteral("Edited"));
    EXPECT_EQ(copied->baseName, QStringLiteral("pc"));
    ASSERT_EQ(copied->additional.size(), 2);
    // The "box" row is locked in this dialog, yet its copy is not, because the copied values are
    // meant for a new set.
    EXPECT_FALSE(copied->additional[0].readOnly);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    AppTooltipNotifier::instance().clearSink(&sink);
}

// Every field the save refuses says why beneath it, and nothing else does:
// no message, no call; typing in a field takes its reason away.
TEST(UnitFormDialog, EachRefusedFieldSaysWhyBesideIt) {
    CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    QWidget host;
    host.resize(1200, 900);
    host.show();
    // The expected texts come from the same translation keys, so the test holds in whatever
    // language is active. The set's name and the base unit's name share one reason.
    const QString nameRequired = kitTranslate(TR_KEY("admin_unit_name_required"));
    const QString factorInvalid = kitTranslate(TR_KEY("admin_unit_factor_invalid"));
    // The first five cases break one field each. The last breaks all three, to show that the check
    // goes on after the first bad field.
    const struct {
        const char *name, *base, *factor;
        bool nameRefused, baseRefused, factorRefused;
    } cases[] = {
        {"", "pc", "2", true, false, false},
        {"Boxes", "  ", "2", false, true, false},
        {"Boxes", "pc", "-5", false, false, true},
        {"Boxes", "pc", "abc", false, false, true},
        {"Boxes", "pc", "", false, false, true},
        {" ", "", "0", true, true, true},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.name) + "|" + c.base + "|" + c.factor;
        int calls = 0;
        auto *dialog = new UnitFormDialog(&host, UnitCreateDialogOptions{}, [&](QWidget *, QString, UnitData) -> QCoro::Task<bool> {
            ++calls;
            co_return false;
        });
        dialog->show();
        dialog->nameEdit()->setText(QString::fromUtf8(c.name));
        dialog->baseNameEdit()->setText(QString::fromUtf8(c.base));
        dialog->addRow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->rowEdit(0, 2)->isVisible(); }, 30000));
        // The row needs a name: the builder drops rows without one, and the factor under test
        // would go with it.
        dialog->rowEdit(0, 0)->setText(QStringLiteral("box"));
        dialog->rowEdit(0, 2)->setText(QString::fromUtf8(c.factor));
        runSync(dialog->save());
        EXPECT_EQ(calls, 0) << label;
        EXPECT_TRUE(sink.errors.isEmpty()) << label << ": " << sink.errors.join('|').toStdString();
        // Pairs each error line with its expected state. A field that was accepted must have its
        // line hidden and also empty, so no old reason is left behind.
        const struct {
            KitFieldError *line;
            bool refused;
            QString why;
        } lines[] = {{dialog->nameError(), c.nameRefused, nameRequired},
                     {dialog->baseNameError(), c.baseRefused, nameRequired},
                     {dialog->factorError(0), c.factorRefused, factorInvalid}};
        for (const auto &l : lines) {
            EXPECT_EQ(l.line->isVisibleTo(dialog), l.refused) << label;
            EXPECT_EQ(l.line->error(), l.refused ? l.why : QString()) << label;
        }
        // The factor is a char pointer, so it is wrapped to compare the text and not the address.
        // One picture of a refused factor is enough.
        if (QByteArray(c.factor) == "-5") {
            morlan::test::saveShotByHand(dialog, QStringLiteral("unit_factor_refused.png"));
        }
        delete dialog;
    }

    // A reason goes with the next keystroke in its field, or with the next
    // save that takes the value; the set is then handed on.
    int calls = 0;
    auto *dialog = new UnitFormDialog(&host, UnitCreateDialogOptions{}, [&](QWidget *, QString, UnitData) -> QCoro::Task<bool> {
        ++calls;
        co_return false;
    });
    dialog->show();
    dialog->addRow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->rowEdit(0, 2)->isVisible(); }, 30000));
    dialog->rowEdit(0, 0)->setText(QStringLiteral("box"));
    // The set's name and the base name are still empty, so this save refuses three fields at once.
    dialog->rowEdit(0, 2)->setText(QStringLiteral("-5"));
    runSync(dialog->save());
    ASSERT_TRUE(dialog->nameError()->isVisibleTo(dialog));
    ASSERT_TRUE(dialog->factorError(0)->isVisibleTo(dialog));
    // Sends real key presses, as a user would. Only the reason under the name goes; the factor's
    // stays, because each field clears its own.
    QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Boxes"));
    EXPECT_FALSE(dialog->nameError()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->factorError(0)->isVisibleTo(dialog));
    dialog->baseNameEdit()->setText(QStringLiteral("pc"));
    dialog->rowEdit(0, 2)->setText(QStringLiteral("12"));
    runSync(dialog->save());
    // The first save was refused before the callback, so only the second one counts.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialog->baseNameError()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->factorError(0)->isVisibleTo(dialog));
    delete dialog;
    AppTooltipNotifier::instance().clearSink(&sink);
}
