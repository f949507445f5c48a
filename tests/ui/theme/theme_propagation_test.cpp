/*
 * Checks that a theme or language change reaches open widgets, the admin theme, the application's
 * style sheet, the stored preferences and the notifier's signal. The fixture starts from light
 * themes, with storage in a temporary file and secrets in memory. ThemeCustomizer, AppTheme,
 * AdminTheme and LocalStorage are reached through static calls and shared by the whole process, so
 * the fixture sets them up before a test and puts the themes back after it. The icon and text font
 * test stands apart and uses no fixture.
 */
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "ui/theme/admin_theme.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/palette_sharing_style.h"
#include "core/storage/theme_customizer.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include "support/coro.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class ThemePropagation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which then finds `root` null;
        // resetting a null pointer does nothing.
        ASSERT_TRUE(dir.isValid());
        LocalStorage::close();
        morlan::test::runSync(LocalStorage::init(
            LocalStorage::Options{dir.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
        ThemeCustomizer::resetForTesting();
        AppTheme::setTheme(AppTheme::lightTheme());
        root = std::make_unique<AppNotifier>();
        AppStyle::init();
    }
    void TearDown() override
    {
        root.reset();
        ThemeCustomizer::resetForTesting();
        AppTheme::setTheme(AppTheme::lightTheme());
        AdminTheme::setTheme();
        qApp->setStyleSheet(QString());
        // Flushing has to precede closing, and both run while `dir` still exists, since its
        // destructor removes the directory only after TearDown.
        morlan::test::runSync(LocalStorage::flush());
        LocalStorage::close();
    }

    QTemporaryDir dir;
    std::unique_ptr<AppNotifier> root;
};

} // namespace

TEST_F(ThemePropagation, SwitchRestylesEveryOpenWindowAndIsStored)
{
    QWidget first;
    QWidget second;
    auto* card = new QLabel(QStringLiteral("card"), &second);
    // Set before the label is shown: a style sheet rule that selects on a property is not
    // re-evaluated by itself when the property changes later.
    card->setProperty("role", "card");
    first.show();
    second.show();
    QSignalSpy rebuilt(root.get(), &AppNotifier::changed);

    ThemeCustomizer::setTheme(ThemeMode::dark);

    const QColor darkPage = AppTheme::darkTheme().scaffoldBackground;
    EXPECT_EQ(first.palette().color(QPalette::Window), darkPage);
    EXPECT_EQ(second.palette().color(QPalette::Window), darkPage);
    EXPECT_EQ(card->palette().color(QPalette::WindowText), AppTheme::darkTheme().colorScheme.onSurface);
    EXPECT_EQ(AdminTheme::theme(), AdminTheme::dark());
    EXPECT_TRUE(qApp->styleSheet().contains(ContentTheme::darkContentTheme().card.name()));
    EXPECT_EQ(rebuilt.count(), 1);
    // The whole string is compared, so an extra key would fail too; with nothing stored, the empty
    // fallback fails the comparison.
    EXPECT_EQ(LocalStorage::getCustomizer().value_or(QString()), QStringLiteral("{\"theme\":\"dark\"}"));

    // The same mode again restyles and stores again.
    ThemeCustomizer::setTheme(ThemeMode::dark);
    // The spy's count runs on from the first switch: 1 + 1 = 2.
    EXPECT_EQ(rebuilt.count(), 2);

    ThemeCustomizer::setTheme(ThemeMode::light);
    EXPECT_EQ(first.palette().color(QPalette::Window), AppTheme::lightTheme().scaffoldBackground);
    EXPECT_EQ(AdminTheme::theme(), AdminTheme::light());
}

// The program's style draws through the palette-sharing style (beneath the
// application's style sheet).
TEST_F(ThemePropagation, TheApplicationDrawsWithTheSharedPalette)
{
    EXPECT_NE(qApp->findChild<PaletteSharingStyle*>(), nullptr);
}

TEST_F(ThemePropagation, StoredSystemModeShowsOneModeForPageAndBars)
{
    ThemeCustomizer::fromJSON(QStringLiteral("{\"theme\":\"system\"}"));
    ThemeCustomizer::setTheme(ThemeCustomizer::instance().theme);
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::system) << "the stored value is kept";
    // Passes when both are dark or both are light; a dark page with light bars gives true against
    // false.
    EXPECT_EQ(AppTheme::theme().dark, AdminTheme::theme() == AdminTheme::dark());
    EXPECT_EQ(AppTheme::getThemeFromThemeMode(ThemeMode::system), AppTheme::lightTheme());
}

TEST_F(ThemePropagation, MixinRebuildsAfterTheFrameOnlyWhileTheViewExists)
{
    // On the heap, so that the test picks the moment each view dies.
    auto* kept = new QWidget;
    auto* disposed = new QWidget;
    int keptRebuilds = 0;
    int disposedRebuilds = 0;
    new ThemeRebuildMixin(kept, [&] { ++keptRebuilds; });
    new ThemeRebuildMixin(disposed, [&] { ++disposedRebuilds; });

    ThemeCustomizer::toggleLeftBarCondensed(); // every notification counts
    EXPECT_EQ(keptRebuilds, 0) << "after the frame, not during the notification";
    // Deleted between the notification and the delivery of posted events, when its rebuild would
    // still be pending.
    delete disposed;
    // Delivers what is already queued without entering an event loop, so the deferred rebuild
    // happens at this exact point.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(keptRebuilds, 1);
    EXPECT_EQ(disposedRebuilds, 0);

    delete kept;
    ThemeCustomizer::setTheme(ThemeMode::dark); // unsubscribed: nothing to call
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(keptRebuilds, 1);
}

TEST(AppFonts, IconFontComesFromTheResourcesAndInterFromTheSystem)
{
    AppFonts::load();
    ASSERT_TRUE(AppFonts::hasIcons());
    const QFontMetrics icons(AppFonts::icons(18));
    EXPECT_TRUE(icons.inFontUcs4(0xE178)); // sun
    EXPECT_TRUE(icons.inFontUcs4(0xE11E)); // moon
    // A code point below 0x10000 takes a single UTF-16 unit, hence a string of size 1.
    EXPECT_EQ(AppFonts::icon(0xE178).size(), 1);
    // Inter may not be installed on the machine, so its family is checked only when present;
    // QFontInfo reports the font really used, not the one asked for.
    if (AppFonts::hasInter()) {
        EXPECT_EQ(QFontInfo(AppFonts::text(14)).family(), QStringLiteral("Inter"));
    }
}

TEST_F(ThemePropagation, LanguageChangeIsStoredRefreshesPushAndTellsTheRoot)
{
    QStringList pushed;
    AppNotifier::setPushLanguageRefresher([&](const Language& l) -> QCoro::Task<void> {
        pushed << l.code();
        co_return;
    });
    QSignalSpy rebuilt(root.get(), &AppNotifier::changed);
    int listenerCalls = 0;
    ThemeCustomizer::addListener([&](const ThemeCustomizer&, const ThemeCustomizer&) { ++listenerCalls; });

    const Language russian = Language::getLanguageFromCode(QStringLiteral("ru"));
    morlan::test::runSync(root->changeLanguage(russian));

    EXPECT_EQ(ThemeCustomizer::instance().language.code(), QStringLiteral("ru"));
    EXPECT_EQ(ThemeCustomizer::oldInstance().language.code(), QStringLiteral("en"));
    EXPECT_EQ(LocalStorage::getLanguage().value_or(QString()), QStringLiteral("ru"));
    // A default-constructed QLocale takes the process-wide default, so this shows that the default
    // itself was switched.
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(pushed, QStringList{"ru"});
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(listenerCalls, 0) << "the menu that changed the language notifies";

    // The refresher captures the local `pushed` by reference and is held beyond `root`, so it is
    // replaced before the list goes out of scope.
    AppNotifier::setPushLanguageRefresher({});
    QLocale::setDefault(QLocale::c());
}
