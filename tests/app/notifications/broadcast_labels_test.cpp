// Labels of the broadcast vocabulary and the list search, in English and
// Russian as loaded from the program's translation files.

#include "app/broadcast_labels.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "support/coro.h"

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

class BroadcastLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to precede the language change, which loads its texts from under this directory. If
        // that load fails, the ASSERT keeps the test body from running.
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    }
    // Translator and AppAssets hold static state, so both are put back for the tests that follow.
    void TearDown() override {
        Translator::reset();
        AppAssets::setBaseDir({});
    }
};

} // namespace

TEST_F(BroadcastLabelsTest, CodesBecomeTextsOthersStayAsGiven) {
    const QString dash = QStringLiteral("\u2014");
    EXPECT_EQ(broadcastStatusLabel("pending"), "Pending");
    // An unknown code comes back as given; only the empty one turns into a dash.
    EXPECT_EQ(broadcastStatusLabel("archived"), "archived");
    EXPECT_EQ(broadcastStatusLabel(""), dash);
    EXPECT_EQ(broadcastTargetLabel("roots"), "Root users");
    EXPECT_EQ(broadcastTargetLabel("team"), "team");
    EXPECT_EQ(broadcastTargetLabel(""), dash);
    EXPECT_EQ(broadcastPlatformLabel("macos"), "macOS");
    EXPECT_EQ(broadcastPlatformLabel("tv"), "tv");
    // Cleaned: trimmed, lower-cased, known codes once, in the fixed order.
    EXPECT_EQ(broadcastPlatformsLabel({"Windows ", "web", "windows", "tv"}), "Web, Windows");
    EXPECT_EQ(broadcastPlatformsLabel({}), "All platforms");
    // The unknown code is dropped from the list, and the empty list that remains reads as all
    // platforms. The single-platform label above keeps "tv" instead.
    EXPECT_EQ(broadcastPlatformsLabel({"tv"}), "All platforms");
    EXPECT_EQ(broadcastVersionLabel(" 1.2.3 "), "1.2.3");
    EXPECT_EQ(broadcastVersionLabel("  "), dash);
    EXPECT_EQ(broadcastPushStatusLabel("failed"), "Push failed");
    EXPECT_EQ(broadcastPushStatusLabel("   "), "Unknown");
    // Blank input gives "Unknown", but an unknown status is returned untouched, trailing space
    // included.
    EXPECT_EQ(broadcastPushStatusLabel("bounced "), "bounced ");

    // The same functions now answer in Russian, so a label follows the language set at the time of
    // the call.
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    EXPECT_EQ(broadcastStatusLabel("canceled"), QStringLiteral("Отменена"));
    EXPECT_EQ(broadcastPlatformsLabel({}), QStringLiteral("Все платформы"));
}

TEST_F(BroadcastLabelsTest, SearchMatchesLeadAudienceTitlesAndBodies) {
    const QString extra = broadcastAudienceExtra("Everyone", {"linux", "web"}, "2.0.1");
    // Platforms appear twice: as labels in the fixed order, then as raw codes in the order given.
    // That lets a search find either form, next to the audience and the version.
    EXPECT_EQ(extra, "Everyone Web, Linux linux web 2.0.1");
    const LocaleTexts titles{{"en", "Maintenance"}, {"ru", QStringLiteral("Обслуживание")}};
    const LocaleTexts bodies{{"en", "The service **stops** at 22:00"}};
    // Blank queries match everything, and case is ignored in Cyrillic too. Bodies are searched
    // with their markup, hence "stops** at". The last row would need the end of the title and the
    // start of the body joined, which does not count as a match.
    const struct {
        const char *query;
        bool match;
    } cases[] = {
        {"", true},          {"  ", true},       {"MAINT", true}, {"обслуж", true},
        {"stops** at", true}, {"web, linux", true}, {"2.0.1", true}, {"ios", false},
        {"template", true},  {"maintenance the", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(broadcastMatchesQuery("Weekly template", extra, titles, bodies, QString::fromUtf8(c.query)), c.match)
            << c.query;
    }
}

TEST(CurrentUiLanguage, BlankCodeIsEnglish) {
    // The code is trimmed and lower-cased before use.
    EXPECT_EQ(uiLanguageOrEnglish(" RU "), "ru");
    EXPECT_EQ(uiLanguageOrEnglish("  "), "en");
}
