// The pure rules of the workspace editor's billing dialogs: transaction
// descriptions, the plans a picker offers, the top-up form's checks, the
// payment address, dates and the searches.
#include "screens/workspaces/workspace_billing_texts.h"
#include "screens/workspaces/yoo_kassa_top_up_input.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"

#include "support/coro.h"
#include "support/languages.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QUrlQuery>

using namespace WorkspaceBillingTexts;

namespace {

// Only the three fields that the picker and search checks depend on are set; the rest keep the
// defaults of BillingPlan.
BillingPlan plan(const QString& id, const QString& name, bool active)
{
    BillingPlan p;
    p.id = id;
    p.name = name;
    p.isActive = active;
    return p;
}

// Keeps the order of the plans, so comparing the result checks where a plan stands in the list as
// well as whether it is there.
QStringList ids(const QList<BillingPlan>& plans)
{
    QStringList out;
    for (const auto& p : plans)
        out << p.id;
    return out;
}

} // namespace

TEST(WorkspaceBillingTexts, TransactionDescriptions)
{
    // The expected texts below contain the caption ИНН, so Russian has to be in force while the
    // table runs. The English one near the end is put on top of it.
    const morlan::test::ScopedLanguage russian(morlan::test::kRu);
    // An absent `shown` means there is nothing to display, which is a different result from an
    // empty string.
    struct Case {
        std::optional<QString> description;
        QString type;
        std::optional<QString> shown;
    };
    // Used three ways: composed for a top-up, returned raw for another type, and composed again
    // with the English caption.
    const QString legal = R"({"desc":"Пополнение","paytype":"legal_entity","name":"ООО Ромашка","inn":"7707083893"})";
    // The tax number appears both as a JSON string and as a JSON number. 7707083893 does not fit
    // in 32 bits, so the numeric case also fails if the value is read through a plain int.
    const std::vector<Case> cases{
        {std::nullopt, "topup", std::nullopt},
        {QStringLiteral("   "), "topup", std::nullopt},
        {QStringLiteral("  Opening balance "), "topup", QStringLiteral("Opening balance")},
        {legal, "topup", QStringLiteral("Пополнение (ООО Ромашка ИНН 7707083893)")},
        // No text: the payer alone; a private payer: the text alone.
        {R"({"paytype":"legal_entity","name":"ООО Ромашка","inn":"7707083893"})", "topup",
         QStringLiteral("(ООО Ромашка ИНН 7707083893)")},
        {R"({"paytype":"legal_entity","inn":7707083893})", "topup", QStringLiteral("(ИНН 7707083893)")},
        {R"({"desc":"Пополнение","paytype":"individual","name":"Ann"})", "topup", QStringLiteral("Пополнение")},
        // Nothing usable: the raw text.
        {R"({"paytype":"individual"})", "topup", QStringLiteral(R"({"paytype":"individual"})")},
        {R"({"desc":"x","paytype":"legal_entity","name":"","inn":""})", "topup", QStringLiteral("x")},
        // Not a top-up, not JSON, not an object: shown as stored.
        {legal, "topdown", legal},
        {QStringLiteral("{not json}"), "topup", QStringLiteral("{not json}")},
        {QStringLiteral("{\"a\":1"), "topup", QStringLiteral("{\"a\":1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTxDescription(c.description, c.type), c.shown) << c.description.value_or("(none)").toStdString();
    // The payer's tax number is captioned in the interface language; the
    // service's own texts stay as they are.
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    EXPECT_EQ(formatTxDescription(legal, QStringLiteral("topup")), QStringLiteral("Пополнение (ООО Ромашка INN 7707083893)"));
}

// The kind badge of a transaction: a caption in the interface language for
// the two kinds the client knows, the service's value for any other; the
// search finds a row by its caption too.
TEST(WorkspaceBillingTexts, TransactionKindCaptions)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    // Base directory and translator are static state that outlives the test. The guard restores
    // both even when a failed ASSERT returns early.
    const auto reset = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    struct Case {
        const char* lang;
        const char* type;
        QString shown;
    } cases[] = {
        {"en", "topup", QStringLiteral("Top-up")},
        {"en", "subscription", QStringLiteral("Subscription")},
        {"en", "refund_manual", QStringLiteral("refund_manual")},
        {"ru", "topup", QStringLiteral("Пополнение")},
        {"ru", "subscription", QStringLiteral("Подписка")},
    };
    // The order of the cases matters: the Russian ones come last, so Russian is still loaded for
    // the search after the loop.
    for (const Case& c : cases) {
        // An ASSERT, because with the language not loaded every caption compared afterwards would
        // fail for the wrong reason.
        ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QLatin1String(c.lang)))));
        EXPECT_EQ(transactionKindLabel(QLatin1String(c.type)), c.shown) << c.lang << " " << c.type;
    }
    BalanceTransaction tx;
    tx.type = QStringLiteral("topup");
    // The stored type is "topup", which does not contain "пополн", so the one hit can only come
    // through the caption "Пополнение". It also shows that letter case is ignored for Cyrillic.
    EXPECT_EQ(filterTransactions({tx}, QStringLiteral("пополн")).size(), 1);
}

TEST(WorkspaceBillingTexts, PlansThePickerOffers)
{
    // The inactive plan stands between the two active ones, so a result that moved it to the end
    // would differ from one that kept it in place.
    const QList<BillingPlan> plans{plan("a", "Active", true), plan("i", "Inactive", false),
                                   plan("b", "Other", true)};
    // Inactive and absent from the list above, so it can be offered only by way of the `current`
    // argument.
    const BillingPlan current = plan("old", "Retired", false);
    struct Case {
        std::optional<BillingPlan> current;
        std::optional<QString> selected;
        bool restrict;
        QStringList offered;
    };
    // Restricting drops inactive plans, so a, i, b becomes a, b. A selected "i" comes back in its
    // own place, not at the end. In the last case the current plan is already in the list and must
    // not appear twice.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, false, {"a", "i", "b"}},
        {std::nullopt, std::nullopt, true, {"a", "b"}},
        // The selected inactive plan stays offered in the restricted picker.
        {std::nullopt, QStringLiteral("i"), true, {"a", "i", "b"}},
        // The current plan, selected and missing from the list, comes last.
        {current, QStringLiteral("old"), true, {"a", "b", "old"}},
        {current, QStringLiteral("old"), false, {"a", "i", "b", "old"}},
        // ... but not when another plan is selected.
        {current, QStringLiteral("a"), true, {"a", "b"}},
        {plan("a", "Active", true), QStringLiteral("a"), false, {"a", "i", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(resolveVisiblePlansForPicker(plans, c.current, c.selected, c.restrict)), c.offered)
            << c.selected.value_or("-").toStdString() << " restrict " << c.restrict;

    // An id is looked for among the plans and then in the current plan: "zz" is in neither and
    // gives nothing, while "old" is found only as the current one.
    EXPECT_EQ(planOf(plans, QStringLiteral("zz"), current), std::nullopt);
    EXPECT_EQ(planOf(plans, QStringLiteral("old"), current)->name, "Retired");
    // The filter is trimmed and ignores case, and it matches inside a word: "act" is found in both
    // "Active" and "Inactive", but not in "Other". The active flag plays no part.
    EXPECT_EQ(ids(filterPlans(plans, QStringLiteral(" ACT "))), (QStringList{"a", "i"}));
}

TEST(WorkspaceBillingTexts, PeriodsAndExpiryDates)
{
    // Taken from the function itself, so the comparisons below hold in whatever language the test
    // runs.
    const QString unlimited = planPeriodText(std::nullopt);
    EXPECT_EQ(planPeriodText(0), unlimited);
    EXPECT_EQ(planPeriodText(-3), unlimited);
    EXPECT_EQ(planPeriodText(30), "30");
    EXPECT_EQ(fmtDt(std::nullopt), "-");
    EXPECT_EQ(fmtDtExpires(std::nullopt), "-");
    // A date at the end of 9999 stands for no expiry. 23:00 UTC is already 1 January 10000 in
    // zones an hour or more ahead, and the answer must be the same there.
    EXPECT_EQ(fmtDtExpires(QDateTime(QDate(9999, 12, 31), QTime(23, 0), Qt::UTC)), unlimited);
    // Built in local time, so the expected text does not depend on the time zone of the machine.
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6), Qt::LocalTime);
    EXPECT_EQ(fmtDtExpires(t), "2026-03-04 05:06");
    // The year is printed without padding, 812 and not 0812, while month, day, hour and minute
    // keep two digits.
    EXPECT_EQ(fmtDtFull(QDateTime(QDate(812, 1, 2), QTime(3, 4), Qt::LocalTime)), "812-01-02 03:04");
}

TEST(WorkspaceBillingTexts, SearchesUseTheStoredValues)
{
    BalanceTransaction tx;
    tx.id = "T1";
    tx.type = "topup";
    tx.amount = "100.00";
    tx.balanceAfter = "250.00";
    tx.description = QStringLiteral(R"({"name":"ООО Ромашка"})");
    tx.receipt = "RCP-77";
    tx.createdAt = QDateTime(QDate(2026, 1, 2), QTime(23, 30), Qt::UTC);
    // A copy, so description, type and amounts are shared and only id, receipt and date tell the
    // two apart. That is why "ромашка" finds both and the receipt finds one.
    BalanceTransaction other = tx;
    other.id = "T2";
    other.receipt.reset();
    other.createdAt = QDateTime(QDate(2025, 5, 6), QTime(1, 0), Qt::UTC);
    const QList<BalanceTransaction> all{tx, other};
    EXPECT_EQ(filterTransactions(all, QStringLiteral("rcp-77")).size(), 1);
    // The date is matched in its stored UTC form. In a zone ahead of UTC, 23:30 can fall on the
    // next local day, yet the search still goes by 2026-01-02. The small "t" matches because case
    // is ignored.
    EXPECT_EQ(filterTransactions(all, QStringLiteral("2026-01-02t23:30")).size(), 1);
    EXPECT_EQ(filterTransactions(all, QStringLiteral("ромашка")).size(), 2);
    // A blank filter is no filter: every row is returned.
    EXPECT_EQ(filterTransactions(all, QStringLiteral("  ")).size(), 2);
    EXPECT_TRUE(filterTransactions(all, QStringLiteral("nothing")).isEmpty());

    BillingSubscription known;
    known.planId = "p1";
    known.status = "expired";
    BillingSubscription unknown;
    // This plan is not in the list passed to the filter, so there is no name to search and the row
    // must be found by its raw plan id.
    unknown.planId = "gone-plan";
    unknown.status = "active";
    unknown.createdByEmail = "Boss@Example.test";
    const QList<BillingPlan> plans{plan("p1", "Standard", true)};
    const QList<BillingSubscription> subs{known, unknown};
    // The subscription holds only "p1"; the word "standard" is reached by looking up the plan's
    // name.
    EXPECT_EQ(filterSubscriptions(subs, plans, QStringLiteral("standard")).size(), 1);
    EXPECT_EQ(filterSubscriptions(subs, plans, QStringLiteral("GONE")).front().planId, "gone-plan");
    EXPECT_EQ(filterSubscriptions(subs, plans, QStringLiteral("boss@")).size(), 1);
    // With nothing shown the total is left out; otherwise the text is shown / total.
    EXPECT_EQ(counterText(0, 5), "0");
    EXPECT_EQ(counterText(2, 5), "2 / 5");
}

TEST(YooKassaTopUp, ValidationTable)
{
    const morlan::test::ScopedLanguage russian(morlan::test::kRu);
    using P = YooKassaPayerType;
    // Each field has its own optional error, and no value means the field is accepted. One call
    // can report several at once, as the case with blank name and number does.
    struct Case {
        QString amount;
        P payer;
        QString name, inn;
        std::optional<QString> amountError, nameError, innError;
    };
    const QString noAmount = "Укажите сумму пополнения";
    const QString notPositive = "Сумма должна быть больше 0";
    // As the balance dialog says it.
    const QString notNumber = "Введите число без пробелов и букв, например 1000 или 2,5";
    const QString digits = "ИНН должен содержать только цифры";
    const QString length = "ИНН должен содержать 10 или 12 цифр";
    // A comma is a decimal separator, so "250,75" passes, but a space inside the number does not.
    // "1e3" is refused although general number parsing would take it. "-100" counts as a number
    // that is too small. For the tax number the digit check comes before the length: "77070838a3"
    // has ten characters and still gets the digits message.
    const std::vector<Case> cases{
        {"1500", P::individual, "", "", {}, {}, {}},
        {" 99.90 ", P::individual, "", "", {}, {}, {}},
        {".5", P::individual, "", "", {}, {}, {}},
        {"", P::individual, "", "", noAmount, {}, {}},
        {"  ", P::individual, "", "", noAmount, {}, {}},
        {"0", P::individual, "", "", notPositive, {}, {}},
        {"0.00", P::individual, "", "", notPositive, {}, {}},
        {".", P::individual, "", "", notNumber, {}, {}},
        {"1.2.3", P::individual, "", "", notNumber, {}, {}},
        {"abc", P::individual, "", "", notNumber, {}, {}},
        {"1e3", P::individual, "", "", notNumber, {}, {}},
        {"1 000,5", P::individual, "", "", notNumber, {}, {}},
        {"250,75", P::individual, "", "", {}, {}, {}},
        {"-100", P::individual, "", "", notPositive, {}, {}},
        // An individual's leftover company fields are not read.
        {"10", P::individual, "", "12ab", {}, {}, {}},
        {"10", P::legalEntity, "ООО Ромашка", "7707083893", {}, {}, {}},
        {"10", P::legalEntity, "ИП Иванов", "500100732259", {}, {}, {}},
        {"10", P::legalEntity, " ", "", {}, "Укажите наименование юрлица или ИП", "Укажите ИНН"},
        {"10", P::legalEntity, "X", "77070838a3", {}, {}, digits},
        {"10", P::legalEntity, "X", "77070838", {}, {}, length},
    };
    for (const Case& c : cases) {
        const auto e = validateTopUp(c.amount, c.payer, c.name, c.inn);
        EXPECT_EQ(e.amount, c.amountError) << c.amount.toStdString();
        EXPECT_EQ(e.name, c.nameError) << c.name.toStdString();
        EXPECT_EQ(e.inn, c.innError) << c.inn.toStdString();
    }
    EXPECT_EQ(validateInnLive(""), std::nullopt);
    // Too few digits is no error while the user is typing. A letter or a thirteenth digit is
    // reported at once, since further typing cannot mend either.
    EXPECT_EQ(validateInnLive("77070"), std::nullopt);
    EXPECT_EQ(validateInnLive("77a"), digits);
    EXPECT_EQ(validateInnLive("1234567890123"), length);
    // Pasted with blanks around it, read as it is sent.
    EXPECT_EQ(validateInnLive(" 7707083893 "), std::nullopt);
    {
        const morlan::test::ScopedLanguage english(morlan::test::kEn);
        EXPECT_EQ(validateTopUp("0", P::legalEntity, "", "12").amount, QStringLiteral("The amount must be more than 0"));
        EXPECT_EQ(validateInnLive("77a"), QStringLiteral("The INN must contain digits only"));
    }
    // The same spellings appear as "paytype" in the stored descriptions tested above.
    EXPECT_EQ(payerTypeCode(P::individual), "individual");
    EXPECT_EQ(payerTypeCode(P::legalEntity), "legal_entity");
}

TEST(YooKassaTopUp, PaymentAddressKeepsTheTokenOneValue)
{
    // Each special character here would change the address if left unencoded: & starts another
    // parameter, # starts the fragment, and + may be read as a space.
    const QString hostile = QStringLiteral("ab&return=https://evil.test/#x y+z=");
    const QUrl url = buildYooKassaRedirectUrl(QStringLiteral("https://site.morlan.test:8443"), hostile);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "site.morlan.test");
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/pay/");
    EXPECT_TRUE(url.fragment().isEmpty());
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Exactly two: a token that leaked its & would add a third item, and its own "return=" could
    // stand in for the real one.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).first, "token");
    EXPECT_EQ(items.at(0).second, hostile);
    EXPECT_EQ(items.at(1).first, "return");
    // The return address is built on the same base, port included.
    EXPECT_EQ(items.at(1).second, "https://site.morlan.test:8443/pay/return.html");
    // What leaves the program is the encoded form, parsed back the same.
    const QUrl again(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    EXPECT_EQ(QUrlQuery(again).queryItemValue("token", QUrl::FullyDecoded), hostile);
}
