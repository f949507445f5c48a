/*
 * Pins down the form rules for company details. Each rule takes an optional text and answers with
 * a message, or with nothing when the text passes, which lets combine chain rules and stop at the
 * first message. Messages are taken in the interface language at the time of the call: the first
 * two tests rely on the Russian default, and the last one switches languages and puts the default
 * back.
 */
#include "core/text/russian_org_validators.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"

#include "support/coro.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using V = RussianOrgValidators;

namespace {
// A typed empty optional, so that comparisons have the same type on both sides and read as "the
// rule passes".
std::optional<QString> none() { return std::nullopt; }
std::optional<QString> msg(const char *text) { return QString::fromUtf8(text); }
} // namespace

TEST(RussianOrgValidators, TableOfRules) {
    // Blank text and no text count alike as empty here; the given field name opens the message.
    EXPECT_EQ(V::validateRequired(QString("   "), "КПП"), msg("КПП не может быть пустым"));
    EXPECT_EQ(V::validateRequired(std::nullopt, "ИНН"), msg("ИНН не может быть пустым"));
    EXPECT_EQ(V::validateRequired(QString("x"), "ИНН"), none());

    EXPECT_EQ(V::validatePositiveInteger(QString(" 12 ")), none());
    // Zero passes despite the rule's name; only negative values are refused for their sign.
    EXPECT_EQ(V::validatePositiveInteger(QString("0")), none());
    EXPECT_EQ(V::validatePositiveInteger(QString("0x1F")), msg("Должно быть целым числом"));
    EXPECT_EQ(V::validatePositiveInteger(QString("0x10")), msg("Должно быть целым числом"));
    // Empty text passes, leaving it to validateRequired to insist on a value, but spaces alone,
    // checked below, are refused as no integer.
    EXPECT_EQ(V::validatePositiveInteger(QString("")), none());
    EXPECT_EQ(V::validatePositiveInteger(QString("-1")), msg("Значение не может быть отрицательным"));
    // The lowest 64-bit value still parses and so gets the sign message. 9223372036854775808 does
    // not parse and is called no integer, while 2147483648 parses and meets the upper limit.
    EXPECT_EQ(V::validatePositiveInteger(QString("-9223372036854775808")), msg("Значение не может быть отрицательным"));
    EXPECT_EQ(V::validatePositiveInteger(QString("1.5")), msg("Должно быть целым числом"));
    EXPECT_EQ(V::validatePositiveInteger(QString("9223372036854775808")), msg("Должно быть целым числом"));
    // A count is stored in 32 bits.
    EXPECT_EQ(V::validatePositiveInteger(QString("2147483647")), none());
    EXPECT_EQ(V::validatePositiveInteger(QString("2147483648")), msg("Не больше 2 147 483 647"));
    EXPECT_EQ(V::validatePositiveInteger(QString("   ")), msg("Должно быть целым числом"));

    // Blank text passes for this rule but not for the BIK below, where only a missing value
    // passes.
    EXPECT_EQ(V::validateKpp(QString("   ")), none());
    // Nine characters, so the letter alone is at fault; the next text has digits only and is one
    // short.
    EXPECT_EQ(V::validateKpp(QString("12345678a")), msg("КПП должен содержать только цифры"));
    EXPECT_EQ(V::validateKpp(QString("12345678")), msg("КПП должен содержать 9 цифр"));
    EXPECT_EQ(V::validateKpp(QString(" 123456789 ")), none());

    EXPECT_EQ(V::validateBik(QString("   ")), msg("БИК должен содержать только цифры"));
    EXPECT_EQ(V::validateBik(QString("1234567890")), msg("БИК должен содержать 9 цифр"));
    EXPECT_EQ(V::validateBik(std::nullopt), none());

    // Nineteen digits, one short of the required twenty.
    EXPECT_EQ(V::validateCorrespondentAccount(QString("3010181040000000022")),
              msg("Корреспондентский счет должен содержать 20 цифр"));
    EXPECT_EQ(V::validateCorrespondentAccount(QString("30101810400000000225")), none());

    // Empty and blank text get different messages: spaces are not taken as empty by this rule, but
    // as characters other than digits.
    EXPECT_EQ(V::validateSettlementAccount(QString("")), msg("Расчетный счет не может быть пустым"));
    EXPECT_EQ(V::validateSettlementAccount(QString("  ")), msg("Расчетный счет должен содержать только цифры"));
    EXPECT_EQ(V::validateSettlementAccount(QString("40702810900000000001")), none());

    EXPECT_EQ(V::validateEmail(QString("info@завод.рф")), none());
    EXPECT_EQ(V::validateEmail(QString("info@")), msg("Неверный формат email"));
    EXPECT_EQ(V::validatePhone(QString("+7 900 123-45-67")), none());
    EXPECT_EQ(V::validatePhone(QString("12345")), msg("Неверный формат телефона"));
}

TEST(RussianOrgValidators, CombineAnswersTheFirstMessage) {
    // The lambda fixes the field name so that validateRequired takes a single argument like
    // validateKpp. Order matters for blank text: validateKpp alone would let it pass, so the
    // message can only come from the first rule.
    const auto kpp = V::combine({[](const std::optional<QString> &t) { return V::validateRequired(t, "КПП"); },
                                 &V::validateKpp});
    EXPECT_EQ(kpp(QString("  ")), msg("КПП не может быть пустым"));
    EXPECT_EQ(kpp(QString("12")), msg("КПП должен содержать 9 цифр"));
    EXPECT_EQ(kpp(QString("123456789")), none());
}

// The rules speak the interface language: English texts in the English
// interface, the Russian wording in the Russian one.
TEST(RussianOrgValidators, MessagesFollowTheInterfaceLanguage) {
    // Points the assets at the source tree before the language is changed.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    // A failed ASSERT returns from the test early, so the language and the asset directory are put
    // back by a guard rather than by last lines that might not be reached.
    const auto reset = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    // Waits for the change to finish; going on after a failed one would compare texts of the wrong
    // language.
    ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    EXPECT_EQ(V::validateBik(QString("04452522a")), msg("The BIC must contain digits only"));
    EXPECT_EQ(V::validateSettlementAccount(QString("123")), msg("The settlement account must contain 20 digits"));
    EXPECT_EQ(V::validateEmail(QString("not-an-address")), msg("Invalid e-mail format"));
    EXPECT_EQ(V::validatePhone(QString("12")), msg("Invalid phone number format"));
    // The field name is inserted as given and is not translated, so the caller supplies the
    // English one.
    EXPECT_EQ(V::validateRequired(QString(" "), "KPP"), msg("KPP cannot be empty"));
    // Same inputs as before the switch: the messages have to follow the language and not stay as
    // first looked up.
    ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    EXPECT_EQ(V::validateBik(QString("04452522a")), msg("БИК должен содержать только цифры"));
    EXPECT_EQ(V::validateEmail(QString("not-an-address")), msg("Неверный формат email"));
}
