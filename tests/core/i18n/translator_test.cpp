#include "core/config/app_assets.h"
#include "support/coro.h"
#include "support/languages.h"
#include "core/i18n/localization_extension.h"
#include "core/i18n/translator.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::kEn;
using morlan::test::kRu;
using morlan::test::runSync;

namespace {

QString fixture(const char *name) {
    return QStringLiteral(MORLAN_TEST_DATA_DIR "/i18n/") + QLatin1String(name);
}

class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Translator::reset();
        LocalStorage::close();
        runSync(LocalStorage::init({dir.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        AppAssets::setBaseDir(fixture("good"));
    }
    void TearDown() override {
        runSync(LocalStorage::flush());
        LocalStorage::close();
        AppAssets::setBaseDir({});
        Translator::reset();
    }
    QStringList recorded() const { return LocalStorage::getStringList("test_tr").value_or(QStringList()); }
    QTemporaryDir dir;
};

TEST_F(TranslatorTest, LoadsTheFilesInOrderForTheLanguage) {
    struct Case {
        const char *key;
        const char *en;
        const char *ru;
    };
    const Case cases[] = {
        {"ok", "OK", "Хорошо"},
        {"shared_key", "Support", "Поддержка"}, // the later file wins
        {"only_en", "Only English", "Only English"},
        {"col_code", "col_code", "Код"},         // neither "en" nor the language: the key
        {"list_form", "Save", "Сохранить"},
        {"one_element", "Only", "one_element"},
        {"null_second", "First", "null_second"},
        {"plain_number", "plain_number", "plain_number"},
    };
    for (const Language &language : {kEn, kRu}) {
        ASSERT_TRUE(runSync(Translator::changeLanguage(language)));
        for (const Case &c : cases)
            EXPECT_EQ(Translator::translate(c.key), QString::fromUtf8(language.index == 0 ? c.en : c.ru))
                << c.key << " in " << language.code().toStdString();
    }
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(TranslatorTest, VariantsFallBackToEnglishThenToTheText) {
    ASSERT_TRUE(runSync(Translator::changeLanguage(kRu)));
    EXPECT_EQ(Translator::translateVariant("col_name", "csv"), QStringLiteral("name"));
    EXPECT_EQ(Translator::translateVariant("col_note", "csv"), QStringLiteral("Note"));
    EXPECT_EQ(Translator::translateVariant("col_code", "csv"), QStringLiteral("Код"));
    EXPECT_EQ(Translator::translateVariant("list_form", "csv"), QStringLiteral("Сохранить"));
    EXPECT_EQ(Translator::translateVariant("col_name", "ru"), QStringLiteral("Наименование"));
}

TEST_F(TranslatorTest, ReplacesNamedParameters) {
    ASSERT_TRUE(runSync(Translator::changeLanguage(kEn)));
    EXPECT_EQ(LocalizationExtension::key("issue_files_count", {{"count", 3}}), QStringLiteral("3 files, 3 in all"));
    // A value holding a later parameter's braces is replaced too.
    EXPECT_EQ(Translator::translate("chain", {{"a", "{b}"}, {"b", "x"}}), QStringLiteral("x then x"));
    EXPECT_EQ(Translator::translate("chain", {{"b", "{a}"}, {"a", "y"}}), QStringLiteral("y then y"));
    EXPECT_EQ(Translator::translate("ok", {{"unused", 1}}), QStringLiteral("OK"));
}

TEST_F(TranslatorTest, MissingKeysShowTheirWordsAndAreRecordedOnce) {
    struct Case {
        const char *key;
        const char *shown;
    };
    const Case cases[] = {
        {"ws_document_title", "Ws Document Title"},
        {"single", "Single"},
        {"a__b", "a__b"},
        {"_lead", "_lead"},
        {"trail_", "trail_"},
        {"", ""},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases)
            EXPECT_EQ(LocalizationExtension::key(c.key), QString::fromUtf8(c.shown)) << c.key;
    }
    EXPECT_EQ(recorded(), (QStringList{"ws_document_title", "single", "a__b", "_lead", "trail_", ""}));
    ASSERT_TRUE(runSync(Translator::changeLanguage(kEn)));
    EXPECT_EQ(Translator::translate("still_missing_{n}", {{"n", 2}}), QStringLiteral("Still Missing 2"));
}

TEST_F(TranslatorTest, TheRecordOfMissingKeysIsBounded) {
    for (int i = 0; i < Translator::maxRecordedMissingKeys + 50; ++i)
        Translator::translate(QStringLiteral("missing_%1").arg(i));
    EXPECT_EQ(recorded().size(), Translator::maxRecordedMissingKeys);
    EXPECT_EQ(recorded().first(), QStringLiteral("missing_0"));
}

TEST_F(TranslatorTest, ABrokenFileIsSkippedAndTheOthersLoad) {
    AppAssets::setBaseDir(fixture("broken"));
    ASSERT_TRUE(runSync(Translator::changeLanguage(kRu)));
    EXPECT_EQ(Translator::translate("ok"), QStringLiteral("Хорошо"));
}

TEST_F(TranslatorTest, WithNothingLoadableThePreviousTablesStay) {
    ASSERT_TRUE(runSync(Translator::changeLanguage(kEn)));
    for (const char *set : {"allbroken", "missing"}) {
        AppAssets::setBaseDir(fixture(set));
        EXPECT_FALSE(runSync(Translator::changeLanguage(kRu))) << set;
        EXPECT_EQ(Translator::translate("ok"), QStringLiteral("OK")) << set;
    }
}

TEST_F(TranslatorTest, TheReadAheadServesOneChangeAndLaterChangesReadAgain) {
    Translator::preload();
    ASSERT_TRUE(runSync(Translator::changeLanguage(kRu)));
    EXPECT_EQ(Translator::translate("ok"), QStringLiteral("Хорошо"));
    EXPECT_EQ(Translator::translateVariant("col_name", "csv"), QStringLiteral("name"));
    // Files changed after the read ahead was taken are read on the next change.
    AppAssets::setBaseDir(fixture("broken"));
    ASSERT_TRUE(runSync(Translator::changeLanguage(kEn)));
    EXPECT_EQ(Translator::translate("ok"), QStringLiteral("OK"));
    EXPECT_EQ(Translator::translate("col_name"), QStringLiteral("Col Name"));
}

TEST_F(TranslatorTest, BeforeAnyLoadEveryTextIsItsMissingForm) {
    EXPECT_FALSE(Translator::hasTables());
    EXPECT_EQ(Translator::translate("msg_error"), QStringLiteral("Msg Error"));
    LocalStorage::close();
    EXPECT_EQ(Translator::translate("no_store_yet"), QStringLiteral("No Store Yet"));
}

} // namespace

// Qt's own texts (its file dialogs, message boxes and edit menus) follow
// the interface language through the program's one switch of language,
// and going back to English leaves no Russian catalog behind.
TEST(QtTranslationsTest, QtsOwnTextsFollowTheLanguageSwitch) {
    const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto qtFileName = [] { return QCoreApplication::translate("QFileDialog", "File &name:"); };
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    const Language before = ThemeCustomizer::instance().language;
    const auto restore = qScopeGuard([before] {
        runSync(ThemeCustomizer::changeLanguage(before));
        AppAssets::setBaseDir({});
        Translator::reset();
    });
    ASSERT_EQ(qtCancel(), QStringLiteral("Cancel"));

    runSync(ThemeCustomizer::changeLanguage(kRu));
    EXPECT_EQ(qtCancel(), QStringLiteral("Отмена"));
    EXPECT_EQ(qtFileName(), QStringLiteral("&Имя файла:"));
    runSync(ThemeCustomizer::changeLanguage(kRu));
    runSync(ThemeCustomizer::changeLanguage(kEn));
    EXPECT_EQ(qtCancel(), QStringLiteral("Cancel")) << "no catalog is left installed";
    EXPECT_EQ(qtFileName(), QStringLiteral("File &name:"));
}
