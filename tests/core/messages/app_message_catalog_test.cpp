/*
 * Loads sets of message files into the one shared catalog and checks what it then answers for
 * error and event keys. Each test points the asset folder at a set, awaits a change of language
 * and reads the catalog. The change gives true or false, and the texts and events held afterwards
 * show which parts were replaced.
 */
#include "core/config/app_assets.h"
#include "support/coro.h"
#include "support/languages.h"
#include "core/messages/app_message_catalog.h"

#include <gtest/gtest.h>

using morlan::test::kEn;
using morlan::test::kRu;
using morlan::test::runSync;

namespace {

QString messageSet(const char *name) {
    return QStringLiteral(MORLAN_TEST_DATA_DIR "/messages/") + QLatin1String(name);
}

class AppMessageCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { catalog.clear(); }
    // The catalog and the asset folder are shared by the whole process, so both go back to empty
    // for the next test.
    void TearDown() override {
        catalog.clear();
        AppAssets::setBaseDir({});
    }
    bool load(const char *set, const Language &language) {
        AppAssets::setBaseDir(messageSet(set));
        return runSync(catalog.changeLanguage(language));
    }
    AppMessageCatalog &catalog = AppMessageCatalog::instance();
};

TEST_F(AppMessageCatalogTest, LoadsErrorsAndEventsForTheLanguage) {
    ASSERT_TRUE(load("good", kRu));
    EXPECT_EQ(catalog.textByErrorKey("common.timeout"), QStringLiteral("Сервис не ответил вовремя"));
    // A known key still gives a text when the language asked for has none: here Russian gets an
    // English sentence, and auth.code_only below gets its own key in English. A key with no entry
    // gives nothing instead.
    EXPECT_EQ(catalog.textByErrorKey("common.file_access_error"), QStringLiteral("The file cannot be read"));
    EXPECT_EQ(catalog.textByErrorKey("auth.code_only"), QStringLiteral("только русский"));
    EXPECT_EQ(catalog.textByErrorKey("auth.shared"), QStringLiteral("from user")); // later in sorted order
    EXPECT_FALSE(catalog.textByErrorKey("not_an_entry"));

    ASSERT_TRUE(load("good", kEn));
    EXPECT_EQ(catalog.textByErrorKey("auth.code_only"), QStringLiteral("auth.code_only"));
    struct Case {
        const char *key;
        bool view;
        AppMessageStatus stat;
    };
    // An event is found even when its view is false, and issues.error_stat comes out as info
    // rather than error.
    const Case cases[] = {
        {"issues.created", true, AppMessageStatus::info},
        {"issues.hidden", false, AppMessageStatus::info},
        {"issues.no_view", false, AppMessageStatus::info},
        {"issues.view_text", false, AppMessageStatus::info},
        {"issues.warned", true, AppMessageStatus::warn},
        {"issues.warn", true, AppMessageStatus::warn},
        {"issues.error_stat", true, AppMessageStatus::info},
    };
    for (const Case &c : cases) {
        const auto event = catalog.eventByKey(c.key);
        ASSERT_TRUE(event) << c.key;
        EXPECT_EQ(event->view, c.view) << c.key;
        EXPECT_EQ(event->stat, c.stat) << c.key;
    }
}

TEST_F(AppMessageCatalogTest, ABrokenFileKeepsWhatItsCatalogHeld) {
    ASSERT_TRUE(load("good", kEn));
    // A broken error file: both catalogs stay.
    EXPECT_FALSE(load("broken_errors", kEn));
    EXPECT_EQ(catalog.textByErrorKey("common.unknown_error"), QStringLiteral("Something went wrong"));
    EXPECT_TRUE(catalog.eventByKey("issues.warned"));
    // A broken event file: the new errors, the previous events.
    EXPECT_FALSE(load("broken_events", kEn));
    EXPECT_EQ(catalog.textByErrorKey("common.unknown_error"), QStringLiteral("From the broken-events set"));
    EXPECT_TRUE(catalog.eventByKey("issues.warned"));
}

TEST_F(AppMessageCatalogTest, TheReadAheadServesOneChangeAndLaterChangesReadAgain) {
    AppAssets::setBaseDir(messageSet("good"));
    AppMessageCatalog::preload();
    ASSERT_TRUE(runSync(catalog.changeLanguage(kRu)));
    EXPECT_EQ(catalog.textByErrorKey("common.timeout"), QStringLiteral("Сервис не ответил вовремя"));
    EXPECT_TRUE(catalog.eventByKey("issues.warned"));
    // The read-ahead was used up by the change above, so this load has to read the broken set;
    // served the good files again, it would succeed.
    EXPECT_FALSE(load("broken_errors", kEn));
}

TEST_F(AppMessageCatalogTest, MissingFilesGiveEmptyCatalogs) {
    ASSERT_TRUE(load("good", kEn));
    // Absent files are no failure, unlike broken ones: the change succeeds and empties both
    // catalogs, so nothing of the good set is left.
    EXPECT_TRUE(load("missing", kEn));
    EXPECT_TRUE(catalog.errors().isEmpty());
    EXPECT_TRUE(catalog.events().isEmpty());
}

} // namespace
