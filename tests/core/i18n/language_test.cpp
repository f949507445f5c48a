#include "support/capturing_sink.h"
#include "support/coro.h"
#include "core/i18n/language.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalStorage::close();
        runSync(LocalStorage::init({dir.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    }
    void TearDown() override {
        runSync(LocalStorage::flush());
        LocalStorage::close();
        Language::setSystemLocalesProvider({});
        ThemeCustomizer::resetForTesting();
    }
    QTemporaryDir dir;
};

TEST_F(LanguageTest, ChoosesTheStartLanguage) {
    struct Case {
        const char *what;
        std::optional<QString> stored;
        QStringList preferred;
        QString primary;
        QString chosen;
    };
    const Case cases[] = {
        {"stored wins over the system", "ru", {"en-US"}, "en_US", "ru"},
        {"first supported preferred locale", std::nullopt, {"de-DE", "ru-RU", "en-GB"}, "de_DE", "ru"},
        {"no supported locale", std::nullopt, {"de-DE", "fr-FR"}, "de_DE", "en"},
        {"primary locale", std::nullopt, {}, "ru_RU", "ru"},
        {"unsupported stored code", "de", {"ru"}, "en_US", "ru"},
        {"empty stored code", "", {"ru"}, "en_US", "ru"},
        {"nothing at all", std::nullopt, {}, "", "en"},
    };
    for (const Case &c : cases) {
        // Store the raw code, supported or not.
        LocalStorage::close();
        QFile f(dir.filePath("prefs.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.stored ? QByteArray("{\"lang_code\": \"") + c.stored->toUtf8() + "\"}" : QByteArray("{}"));
        f.close();
        runSync(LocalStorage::init({dir.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        Language::setSystemLocalesProvider([&] { return Language::SystemLocales{c.preferred, c.primary}; });

        const Language chosen = runSync(Language::init());
        EXPECT_EQ(chosen.code(), c.chosen) << c.what;
        EXPECT_EQ(ThemeCustomizer::instance().language.code(), c.chosen) << c.what;
        // The stored code is kept as it was only when it was used.
        const bool keptStored = c.stored && *c.stored == c.chosen;
        EXPECT_EQ(LocalStorage::getLanguage(), keptStored ? c.stored : std::optional<QString>(c.chosen)) << c.what;
        runSync(LocalStorage::flush());
    }
}

// The choice it cannot store is only not kept: no failure reaches the user.
TEST_F(LanguageTest, WithoutAStoreTheSystemStillDecides) {
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    LocalStorage::close();
    Language::setSystemLocalesProvider([] { return Language::SystemLocales{{"ru-RU"}, "ru_RU"}; });
    EXPECT_EQ(Language::getLanguage().code(), QStringLiteral("ru"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.shown.isEmpty());
    AppTooltipNotifier::instance().clearSink(&sink);
}

TEST(LanguageList, CodesNamesAndLookups) {
    EXPECT_EQ(Language::getLanguagesCodes(), (QStringList{"en", "ru"}));
    EXPECT_EQ(Language::languages().at(1).toString(),
              QStringLiteral("Language{locale: ru, isRTL: false, languageName: Russian}"));
    EXPECT_EQ(Language::getLanguageFromCode("RU").index, 1);
    EXPECT_EQ(Language::getLanguageFromCode("xx").code(), QStringLiteral("en"));
    EXPECT_EQ(Language::canonicalCode("iw"), QStringLiteral("he"));
    EXPECT_EQ(Language::canonicalCode("ru-RU"), QStringLiteral("ru"));
    EXPECT_FALSE(Language::findFromLocale(QLocale(QLocale::German)));
    EXPECT_EQ(Language::findFromLocale(QLocale(QLocale::Russian, QLocale::Ukraine))->code(), QStringLiteral("ru"));
}

} // namespace
