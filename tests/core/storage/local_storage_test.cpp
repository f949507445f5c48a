/*
 * Runs the preference store on files in temporary or test folders and checks what it holds in
 * memory, in its JSON file and after a reopen. The store is static and shared, as are the current
 * theme settings, so a test opens it with init and flushes it before closing to read a file back.
 * A write changes memory at once and returns a task that tells whether it succeeded. The
 * remembered password goes another way, into a secret store, here one kept in memory.
 */
#include "core/i18n/language.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "support/coro.h"
#include "support/heap_in_use.h"
#include "support/read_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    // An earlier test may have left the static store open or another theme current; both are put
    // back before a test begins.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        LocalStorage::close();
        ThemeCustomizer::resetForTesting();
    }
    // Pending writes finish while the temporary folder still exists, as dir is removed with the
    // fixture after this. The result of the flush is not checked, so a test whose writes fail can
    // end here too.
    void TearDown() override {
        runSync(LocalStorage::flush());
        LocalStorage::close();
        ThemeCustomizer::resetForTesting();
    }
    void open() { runSync(LocalStorage::init({path(), secrets})); }
    // Flushes first, so that the file closed here holds the changes made before.
    void reopenAt(const QString &file) {
        ASSERT_TRUE(runSync(LocalStorage::flush()));
        LocalStorage::close();
        runSync(LocalStorage::init({file, secrets}));
    }
    void reopen() {
        ASSERT_TRUE(runSync(LocalStorage::flush()));
        LocalStorage::close();
        open();
    }
    QString path() const { return dir.filePath(QStringLiteral("prefs/preferences.json")); }
    QByteArray fileBytes() const { return morlan::test::readFile(path()); }
    // The folder is made first, as QFile creates none. The file is closed when f goes out of
    // scope, so an open() after this call sees all the bytes.
    void writePrefs(const QByteArray &bytes) {
        QDir().mkpath(dir.filePath(QStringLiteral("prefs")));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    // Held by the test as well as the store, so it outlives a reopen and lets a test look at its
    // entries or make it fail.
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
};

TEST_F(LocalStorageTest, BeforeInitMostOperationsFailAndTheRestAnswerDefaults) {
    const char *message = "Call LocalStorage.init() to initialize local storage";
    // Gives true for a LocalStorageException, whose text is compared too, and false when nothing
    // is thrown; an exception of another type fails the test. For a task, runSync passes the
    // exception on.
    const auto throwsNotOpen = [&](auto op) {
        try {
            op();
        } catch (const LocalStorageException &e) {
            EXPECT_STREQ(e.what(), message);
            return true;
        }
        return false;
    };
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getLoggedInUser(); }));
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getLanguage(); }));
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getLastAuthEmail(); }));
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getRememberMe(); }));
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getColumnWidths("t"); }));
    EXPECT_TRUE(throwsNotOpen([] { LocalStorage::getStringList("os_notif_seen_u1"); }));
    EXPECT_TRUE(throwsNotOpen([] { runSync(LocalStorage::setLastAuthEmail("a@b.c")); }));
    EXPECT_TRUE(throwsNotOpen([] { runSync(LocalStorage::setStringList("k", {"a"})); }));
    EXPECT_TRUE(throwsNotOpen([] { runSync(LocalStorage::setDesktopPushInstallId("id")); }));
    EXPECT_TRUE(throwsNotOpen([] { runSync(LocalStorage::getLastAuthPassword()); }));

    // From here on the calls do not throw: reads give false, nothing or the caller's default, and
    // writes give false.
    EXPECT_FALSE(LocalStorage::getListFilterBool("notifications_unread_only"));
    EXPECT_EQ(LocalStorage::getListFilterSet("issues_mine_statuses", {"open", "resolved"}, {"open"}),
              QSet<QString>{"open"});
    EXPECT_FALSE(runSync(LocalStorage::setListFilterBool("x", true)));
    EXPECT_FALSE(runSync(LocalStorage::setListFilterSet("x", {"open"})));
    EXPECT_FALSE(LocalStorage::getLastAppRoute(QStringLiteral("u1")));
    EXPECT_FALSE(runSync(LocalStorage::setLastAppRoute("/app/issues/mine", QStringLiteral("u1"))));
    EXPECT_FALSE(LocalStorage::getDesktopPushInstallId());
}

TEST_F(LocalStorageTest, AFreshStoreHoldsTheDefaults) {
    open();
    EXPECT_FALSE(LocalStorage::getLoggedInUser());
    EXPECT_FALSE(LocalStorage::getLanguage());
    EXPECT_FALSE(LocalStorage::getCustomizer());
    EXPECT_EQ(LocalStorage::getLastAuthEmail(), QString());
    EXPECT_EQ(runSync(LocalStorage::getLastAuthPassword()), QString());
    EXPECT_FALSE(LocalStorage::getRememberMe());
    EXPECT_TRUE(LocalStorage::getColumnWidths("t").isEmpty());
    EXPECT_FALSE(LocalStorage::getStringList("test_tr"));
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::light);
}

TEST_F(LocalStorageTest, ValuesAreReadBackAtOnceAndAfterAReopen) {
    open();
    // Not awaited: a read right after a write sees it.
    (void)LocalStorage::setLoggedInUser(true);
    (void)LocalStorage::setLanguage(Language::getLanguageFromCode("ru"));
    (void)LocalStorage::setLastAuthEmail("a@b.c");
    (void)LocalStorage::setRememberMe(true);
    (void)LocalStorage::setLastAppRoute("/app/issues/mine ", QStringLiteral("u1"));
    (void)LocalStorage::setDesktopPushInstallId("  desktop:windows:ab12 ");
    (void)LocalStorage::setColumnWidths("issues", {{"title", 240}, {"date", 120.5}});
    (void)LocalStorage::setListFilterBool("admin_inbox_unread_only", true);
    (void)LocalStorage::setListFilterSet("admin_broadcasts_statuses", {"sent", "canceled", "pending"});
    (void)LocalStorage::setStringList("os_notif_seen_u1", {"n2", "n1"});
    ThemeCustomizer dark;
    dark.theme = ThemeMode::dark;
    (void)LocalStorage::setCustomizer(dark);

    // The first pass reads memory, then the store is reopened and the second pass reads what came
    // from the file. The route and the install id were given with surplus blanks and come back
    // trimmed.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_TRUE(LocalStorage::getLoggedInUser());
        EXPECT_EQ(LocalStorage::getLanguage(), QStringLiteral("ru"));
        EXPECT_EQ(LocalStorage::getLastAuthEmail(), QStringLiteral("a@b.c"));
        EXPECT_TRUE(LocalStorage::getRememberMe());
        EXPECT_EQ(LocalStorage::getLastAppRoute(QStringLiteral("u1")), QStringLiteral("/app/issues/mine"));
        EXPECT_FALSE(LocalStorage::getLastAppRoute(QStringLiteral("u2")));
        EXPECT_EQ(LocalStorage::getDesktopPushInstallId(), QStringLiteral("desktop:windows:ab12"));
        EXPECT_EQ(LocalStorage::getColumnWidths("issues"), (QMap<QString, double>{{"title", 240.0}, {"date", 120.5}}));
        EXPECT_TRUE(LocalStorage::getListFilterBool("admin_inbox_unread_only"));
        EXPECT_EQ(LocalStorage::getStringList("os_notif_seen_u1"), (QStringList{"n2", "n1"}));
        reopen();
    }
    // Dark was set on a separate object; the current settings read here were filled by init from
    // the file.
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::dark);
    const QJsonObject stored = QJsonDocument::fromJson(fileBytes()).object();
    // A set has no order of its own, so it is stored sorted; the string list above keeps the order
    // given, n2 before n1.
    EXPECT_EQ(stored.value("list_filter_admin_broadcasts_statuses").toVariant().toStringList(),
              (QStringList{"canceled", "pending", "sent"}));
    // The theme is stored as JSON text inside a string, not as a nested object.
    EXPECT_EQ(stored.value("theme_customizer").toString(), QStringLiteral("{\"theme\":\"dark\"}"));

    ASSERT_TRUE(runSync(LocalStorage::removeLoggedInUser()));
    EXPECT_FALSE(LocalStorage::getLoggedInUser());
}

// Values stored over and over (the route at each page switch, a table's
// column widths each time it is shown) leave nothing behind in memory; the
// last of each is what is stored, the others (and a removed key) intact.
TEST_F(LocalStorageTest, StoringOverAndOverHoldsNoMoreMemory) {
    open();
    // Long texts make copies left behind stand out in the heap figures.
    const QString first(400, QLatin1Char('a'));
    const QString second(400, QLatin1Char('b'));
    const QMap<QString, double> widths{{QString(200, QLatin1Char('w')), 120}, {QString(200, QLatin1Char('x')), 80}};
    (void)LocalStorage::setLastAppRoute(first, QStringLiteral("u1"));
    (void)LocalStorage::setColumnWidths(QStringLiteral("issues"), widths);
    (void)LocalStorage::setLastAuthEmail(QStringLiteral("a@b.c"));
    ASSERT_TRUE(runSync(LocalStorage::flush()));

    // A round of changes, not awaited one by one (that would be a write
    // each): every change has been written once the last one is. The
    // watchers of the awaited writes are deleted later: at the round's end.
    const auto storeRound = [&] {
        // The 100 turns start 400 changes before the first is awaited. The route ends on first, as
        // the last i, 99, is odd, and the last change of the user flag is its removal; the checks
        // after the rounds rest on both.
        std::vector<QCoro::Task<bool>> stores;
        for (int i = 0; i < 100; ++i) {
            stores.push_back(LocalStorage::setLastAppRoute(i % 2 == 0 ? second : first, QStringLiteral("u1")));
            stores.push_back(LocalStorage::setColumnWidths(QStringLiteral("issues"), widths));
            stores.push_back(LocalStorage::setLoggedInUser(true));
            stores.push_back(LocalStorage::removeLoggedInUser());
        }
        for (QCoro::Task<bool> &store : stores)
            ASSERT_TRUE(runSync(std::move(store)));
        // Left waiting, those objects would count as heap in use and spoil the comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    storeRound(); // the queues grow to a round's size

    // Measured after one full round, so the 40 that follow should add nothing lasting. They make
    // 4000 route changes, and the limit of 512 KiB leaves room for ordinary movement in the heap.
    const std::size_t before = morlan::test::heapInUse();
    for (int round = 0; round < 40; ++round)
        storeRound();
    const std::size_t after = morlan::test::heapInUse();
    // Kept, the replaced texts would add 1.6 MB and the width lists as much.
    EXPECT_LT(after, before + 512 * 1024) << "grew by " << (after - before) << " bytes";

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
        EXPECT_EQ(LocalStorage::getLastAppRoute(QStringLiteral("u1")), first);
        EXPECT_EQ(LocalStorage::getColumnWidths(QStringLiteral("issues")), widths);
        EXPECT_EQ(LocalStorage::getLastAuthEmail(), QStringLiteral("a@b.c"));
        EXPECT_FALSE(LocalStorage::getLoggedInUser());
        reopen();
    }
}

// A read of the default file started ahead serves the opening of that file
// only: a store opened on another file reads its own.
TEST_F(LocalStorageTest, TheReadAheadServesTheDefaultFileOnly) {
    // Moves the standard locations to test folders, so that the default path is not that of the
    // user's real preferences. It has to come before the path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    const QString defaultFile = LocalStorage::defaultFilePath();
    QFile::remove(defaultFile);
    // An empty path opens the default file.
    runSync(LocalStorage::init({QString(), secrets}));
    ASSERT_TRUE(runSync(LocalStorage::setLastAuthEmail("default@b.c")));
    reopenAt(path());
    ASSERT_TRUE(runSync(LocalStorage::setLastAuthEmail("other@b.c")));
    ASSERT_TRUE(runSync(LocalStorage::flush()));
    LocalStorage::close();

    for (const QString &file : {defaultFile, path()}) {
        LocalStorage::preload();
        runSync(LocalStorage::init({file == defaultFile ? QString() : file, secrets}));
        EXPECT_EQ(LocalStorage::getLastAuthEmail(), file == defaultFile ? "default@b.c" : "other@b.c");
        ASSERT_TRUE(runSync(LocalStorage::flush()));
        LocalStorage::close();
    }
    QFile::remove(defaultFile);
    // The switch holds for the whole process, so it is turned off for the tests that follow.
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(LocalStorageTest, RejectedWritesLeaveTheStoreUnchanged) {
    open();
    ASSERT_TRUE(runSync(LocalStorage::setDesktopPushInstallId("id-1")));
    // Nothing but blanks is no id: the write is refused and id-1 stays.
    EXPECT_FALSE(runSync(LocalStorage::setDesktopPushInstallId("   ")));
    EXPECT_EQ(LocalStorage::getDesktopPushInstallId(), QStringLiteral("id-1"));

    EXPECT_FALSE(runSync(LocalStorage::setLastAppRoute("/app/home", QStringLiteral(""))));
    EXPECT_FALSE(runSync(LocalStorage::setLastAppRoute("/app/home", std::nullopt)));
    EXPECT_FALSE(runSync(LocalStorage::setLastAppRoute("", QStringLiteral("u1"))));
    // The file already exists through the id written above, so the missing key shows that the
    // refused routes were not stored, rather than that nothing was written at all.
    EXPECT_FALSE(QJsonDocument::fromJson(fileBytes()).object().keys().join(",").contains("last_app_route_"));
    (void)LocalStorage::setLastAppRoute("   ", QStringLiteral("u1"));
    EXPECT_FALSE(LocalStorage::getLastAppRoute(QStringLiteral("u1")));
    EXPECT_FALSE(LocalStorage::getLastAppRoute(QStringLiteral("")));
}

TEST_F(LocalStorageTest, ListFiltersKeepOnlyAllowedValues) {
    open();
    const QSet<QString> allowed{"open", "in_progress", "resolved", "withdrawn"};
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(LocalStorage::getListFilterSet("issues_mine_statuses", allowed, {"open", "in_progress"}),
              (QSet<QString>{"open", "in_progress"}));
    (void)LocalStorage::setStringList("list_filter_issues_mine_statuses", {"open", "archived"});
    // The string list was stored under the filter's full key, past the filter setter, so archived
    // is in the store; reading drops it because it is not among the allowed values.
    EXPECT_EQ(LocalStorage::getListFilterSet("issues_mine_statuses", allowed, {}), QSet<QString>{"open"});
    (void)LocalStorage::setListFilterSet("issues_mine_statuses", {});
    // A stored empty set is a choice of its own and does not bring back the default.
    EXPECT_TRUE(LocalStorage::getListFilterSet("issues_mine_statuses", allowed, {"open"}).isEmpty());
}

TEST_F(LocalStorageTest, MalformedColumnWidthsReadAsEmptyAndAreOverwritten) {
    // Widths are JSON text inside a string. In turn these are a width that is not a number, an
    // array, no JSON, blanks, and one valid table to show that its broken neighbours do not affect
    // it.
    writePrefs(R"({"table_column_widths_a": "{\"x\": \"wide\"}", "table_column_widths_b": "[1, 2]",
                   "table_column_widths_c": "not json", "table_column_widths_d": "  ",
                   "table_column_widths_e": "{\"x\": 10}"})");
    open();
    for (const char *table : {"a", "b", "c", "d"})
        EXPECT_TRUE(LocalStorage::getColumnWidths(table).isEmpty()) << table;
    EXPECT_EQ(LocalStorage::getColumnWidths("e"), (QMap<QString, double>{{"x", 10.0}}));
    (void)LocalStorage::setColumnWidths("a", {{"x", 99}});
    EXPECT_EQ(LocalStorage::getColumnWidths("a"), (QMap<QString, double>{{"x", 99.0}}));
}

TEST_F(LocalStorageTest, AnUnreadableFileStartsWithDefaultsAndIsKeptAside) {
    writePrefs("{\"user\": true, broken");
    open();
    EXPECT_TRUE(LocalStorage::isInitialized());
    // Nothing is salvaged from the broken text: user was true in it, yet the default is read.
    EXPECT_FALSE(LocalStorage::getLoggedInUser());
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::light);
    // The unreadable bytes are found unchanged beside the file, under its name with .corrupt
    // added, so the write below does not lose them.
    QFile kept(path() + ".corrupt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"user\": true, broken"));
    ASSERT_TRUE(runSync(LocalStorage::setRememberMe(true)));
    EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).isObject());
}

TEST_F(LocalStorageTest, StoredThemeSettingsBecomeCurrentAtInit) {
    struct Case {
        const char *stored;
        ThemeMode expected;
    };
    // Theme names match by exact case, so Dark gives light, as do NULL, a missing theme member, an
    // array, a bare word and blanks.
    const Case cases[] = {
        {R"({"theme_customizer": "{\"theme\":\"dark\"}"})", ThemeMode::dark},
        {R"({"theme_customizer": "{\"theme\":\"system\"}"})", ThemeMode::system},
        {R"({"theme_customizer": "{\"theme\":\"Dark\"}"})", ThemeMode::light},
        {R"({"theme_customizer": "{\"theme\":\"NULL\"}"})", ThemeMode::light},
        {R"({"theme_customizer": "{\"mode\":\"dark\"}"})", ThemeMode::light},
        {R"({"theme_customizer": "[\"dark\"]"})", ThemeMode::light},
        {R"({"theme_customizer": "dark"})", ThemeMode::light},
        {R"({"theme_customizer": " "})", ThemeMode::light},
    };
    for (const Case &c : cases) {
        LocalStorage::close();
        // Starts from dark, so that a light result shows init set it and did not just leave the
        // settings alone.
        ThemeCustomizer::instance().theme = ThemeMode::dark;
        writePrefs(c.stored);
        open();
        EXPECT_EQ(ThemeCustomizer::instance().theme, c.expected) << c.stored;
    }
}

TEST_F(LocalStorageTest, TheRememberedPasswordStaysInTheCredentialStore) {
    open();
    ASSERT_TRUE(runSync(LocalStorage::setLastAuthPassword("s3cr3t-pass")));
    EXPECT_EQ(runSync(LocalStorage::getLastAuthPassword()), QStringLiteral("s3cr3t-pass"));
    EXPECT_EQ(secrets->entries.value("last_auth_password"), QStringLiteral("s3cr3t-pass"));
    // A stored preference makes sure there is a file to look into; the two checks after it then
    // show that neither the password nor its key is there.
    ASSERT_TRUE(runSync(LocalStorage::setLastAuthEmail("a@b.c")));
    EXPECT_FALSE(fileBytes().contains("s3cr3t-pass"));
    EXPECT_FALSE(fileBytes().contains("last_auth_password"));

    ASSERT_TRUE(runSync(LocalStorage::removeLastAuthPassword()));
    EXPECT_EQ(runSync(LocalStorage::getLastAuthPassword()), QString());

    // A failing credential store makes writes and removals give false, while a read gives an empty
    // text as though nothing were stored; no exception reaches the caller.
    secrets->failing = true;
    EXPECT_FALSE(runSync(LocalStorage::setLastAuthPassword("other")));
    EXPECT_EQ(runSync(LocalStorage::getLastAuthPassword()), QString());
    EXPECT_FALSE(runSync(LocalStorage::removeLastAuthPassword()));
}

TEST_F(LocalStorageTest, AFailedWriteIsReportedAndKeepsTheValueInMemory) {
    // An ordinary file stands where the path needs a folder, so the preferences file cannot be
    // created there, whatever rights the user has.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    runSync(LocalStorage::init({dir.filePath("blocker/preferences.json"), secrets}));
    EXPECT_FALSE(runSync(LocalStorage::setRememberMe(true)));
    // The change is not undone when the file cannot be written: the new value holds for as long as
    // the store stays open.
    EXPECT_TRUE(LocalStorage::getRememberMe());
}

} // namespace
