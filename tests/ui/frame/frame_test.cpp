#include "app/frame/top_bar_actions_controller.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "domain/account/user.h"
#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "app/admin_issues_badge_service.h"
#include "app/notifications_inbox_service.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "ui/theme/admin_theme.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "core/storage/theme_customizer.h"
#include "shell/my_app.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/notifications_bell_button.h"
#include "screens/home/home_screen.h"
#include "screens/errors/error_404_screen.h"
#include "ui/frame/about_program_modal.h"
#include "ui/frame/account_menu.h"
#include "ui/frame/layout.h"
#include "ui/frame/left_bar.h"
#include "ui/frame/frame_icon_view.h"
#include "ui/frame/navigation_item.h"
#include "ui/frame/right_bar.h"
#include "ui/frame/top_bar.h"
#include "ui/kit/custom_switch.h"
#include "ui/kit/inbox_count_badge.h"
#include "ui/kit/inbox_count_badge_host.h"
#include "ui/navigation/navigator.h"

#include "support/coro.h"
#include "support/shown_as_written.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using morlan::test::kWaitMs;

namespace {

constexpr qint64 kRoot = 1LL << 1;
constexpr qint64 kAdmin = 1LL << 2;
constexpr qint64 kUser = 1LL << 3;

void signIn(qint64 acl, const QString& name = QStringLiteral("Анна Петрова"))
{
    User u;
    u.id = QStringLiteral("u1");
    u.name = name;
    u.acl = acl;
    AuthService::instance().applyUser(u);
}

QStringList routesShown(LeftBar* bar)
{
    QStringList out;
    for (auto* item : bar->items()) {
        out << item->route();
    }
    return out;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ThemeCustomizer::resetForTesting();
        AdminTheme::setTheme();
        AuthService::instance().clearSession();
        WorkspaceSessionService::instance().clear();
    }
    void TearDown() override
    {
        AuthService::instance().clearSession();
        WorkspaceSessionService::instance().clear();
        ThemeCustomizer::resetForTesting();
    }

    // A frame in a top-level window of the given width.
    std::unique_ptr<QWidget> frameWindow(int width, Layout** frame, int height = 700)
    {
        auto window = std::make_unique<QWidget>();
        auto* content = new QLabel(QStringLiteral("content"));
        content->setObjectName(QStringLiteral("ScreenContent"));
        *frame = new Layout(content, nullptr, true, window.get());
        window->resize(width, height);
        (*frame)->setGeometry(0, 0, width, height);
        window->show();
        QApplication::processEvents();
        return window;
    }
};

} // namespace

TEST_F(FrameTest, WideFromSevenHundredSixtyNineAndContentKeptAcrossTheLimit)
{
    Layout* frame = nullptr;
    auto window = frameWindow(769, &frame);
    ASSERT_TRUE(frame->isWide());
    ASSERT_NE(frame->leftBar(), nullptr);
    ASSERT_NE(frame->topBar(), nullptr);
    EXPECT_EQ(frame->appBar(), nullptr);
    QWidget* child = frame->child();
    // The content starts 84 below the top of the content area: nothing of
    // it lies under the 60-high top bar.
    EXPECT_EQ(frame->scrollArea()->geometry().top(), 84);
    EXPECT_EQ(frame->topBar()->height(), 60);

    window->resize(768, 700);
    frame->setGeometry(0, 0, 768, 700);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isWide());
    EXPECT_EQ(frame->topBar(), nullptr);
    ASSERT_NE(frame->appBar(), nullptr);
    // The same content widget moved into the narrow arrangement.
    EXPECT_EQ(frame->child(), child);
    EXPECT_EQ(frame->scrollArea()->widget(), child);

    frame->setGeometry(0, 0, 769, 700);
    QApplication::processEvents();
    EXPECT_TRUE(frame->isWide());
    EXPECT_EQ(frame->scrollArea()->widget(), child);
}

// The content changes arrangement (wide <-> narrow) inside one resize, before
// the old arrangement is deleted: only the new scroll view fits it. A content
// taller than a short narrow page (so the narrow view shows its scroll bar)
// used to be resized back and forth between the old and the new viewport
// until the stack overflowed.
TEST_F(FrameTest, ContentFollowsOnlyTheCurrentScrollViewAcrossTheLimit)
{
    QWidget host;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* tall = new QWidget;
    tall->setMinimumSize(200, 500);
    column->addWidget(tall);
    auto* frame = new Layout(content, nullptr, false, &host);
    host.resize(1400, 900);
    frame->setGeometry(0, 0, 640, 360);
    host.show();
    QApplication::processEvents();
    ASSERT_FALSE(frame->isWide());
    ASSERT_TRUE(frame->scrollArea()->verticalScrollBar()->isVisible());

    const QSize sizes[] = {{1400, 900}, {640, 360}, {1280, 800}, {700, 300}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        frame->resize(size); // no events in between: the old arrangements are still there
        EXPECT_EQ(frame->isWide(), size.width() >= 769);
        EXPECT_EQ(frame->scrollArea()->widget(), content);
        EXPECT_EQ(content->width(), frame->scrollArea()->viewport()->width());
    }
    QApplication::processEvents();
    EXPECT_EQ(content->width(), frame->scrollArea()->viewport()->width());
}

// The floating button stands at the bottom right of the content in both
// arrangements (in the narrow one it was left where it was made, over the
// page's title), at its whole size also when its caption grows (a change
// of language).
TEST_F(FrameTest, FloatingButtonAtTheBottomRightInBothArrangements)
{
    QWidget host;
    auto* content = new QWidget;
    auto* fab = new QPushButton(QStringLiteral("+"));
    auto* frame = new Layout(content, fab, false, &host);
    host.resize(1400, 900);
    host.show();
    for (const QSize& size : {QSize(1280, 800), QSize(700, 800), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        frame->setGeometry(QRect(QPoint(0, 0), size));
        for (const QString& caption : {QStringLiteral("+"), QStringLiteral("+ A much longer caption")}) {
            fab->setText(caption);
            QApplication::processEvents();
            const QRect shown(fab->mapTo(frame, QPoint(0, 0)), fab->size());
            EXPECT_TRUE(fab->isVisible());
            EXPECT_EQ(fab->size(), fab->sizeHint()) << caption.toStdString();
            EXPECT_GT(shown.left(), size.width() / 2);
            EXPECT_GT(shown.top(), size.height() / 2);
            EXPECT_LE(shown.right(), size.width());
            EXPECT_LE(shown.bottom(), size.height());
        }
    }
}

TEST_F(FrameTest, ThemeChangeClosesTheRightDrawerAndRedraws)
{
    signIn(kUser);
    Layout* frame = nullptr;
    auto window = frameWindow(1200, &frame);
    frame->openEndDrawer();
    ASSERT_TRUE(frame->isEndDrawerOpen());
    // Tapping the light switch while light is on still counts as a change.
    auto* light = frame->rightBar()->lightSwitch();
    ASSERT_TRUE(light->value());
    QTest::mouseClick(light, Qt::LeftButton, {}, light->rect().center());
    QApplication::processEvents();
    EXPECT_FALSE(frame->isEndDrawerOpen());
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::light);

    frame->openEndDrawer();
    auto* dark = frame->rightBar()->darkSwitch();
    QTest::mouseClick(dark, Qt::LeftButton, {}, dark->rect().center());
    QApplication::processEvents();
    EXPECT_FALSE(frame->isEndDrawerOpen());
    EXPECT_EQ(ThemeCustomizer::instance().theme, ThemeMode::dark);
    // The rebuilt drawer shows the dark switch on.
    EXPECT_TRUE(frame->rightBar()->darkSwitch()->value());
}

TEST_F(FrameTest, NavigationByRoleAndWorkspaceSession)
{
    struct Case {
        const char* name;
        qint64 acl;
        int items;
        bool inbox;
        const char* brand;
    };
    const Case cases[] = {
        {"no roles", 0, 0, false, "/"},
        {"user", kUser, 2, false, "/app/workspace/list"},
        {"admin", kAdmin, 9, false, "/app/contact/member_list"},
        {"root", kRoot, 10, true, "/app/contact/member_list"},
    };
    for (const auto& c : cases) {
        AuthService::instance().clearSession();
        signIn(c.acl);
        LeftBar bar(false);
        EXPECT_EQ(bar.items().size(), c.items) << c.name;
        EXPECT_EQ(routesShown(&bar).contains("/app/admin/inbox"), c.inbox) << c.name;
        EXPECT_EQ(bar.brandRoute(), c.brand) << c.name;
    }

    // Connecting a workspace swaps the list at once; leaving restores it.
    LeftBar bar(false);
    EXPECT_EQ(bar.leaveWorkspaceEntry(), nullptr);
    auto& ws = WorkspaceSessionService::instance();
    ws.setWorkspaceId(QStringLiteral("w1"));
    ws.setConnected(QStringLiteral("Склад"));
    EXPECT_EQ(routesShown(&bar).first(), "/app/ws/warehouses");
    EXPECT_NE(bar.leaveWorkspaceEntry(), nullptr);
    EXPECT_EQ(bar.brandRoute(), "/app/ws/warehouses");
    ws.clear();
    EXPECT_EQ(routesShown(&bar).first(), "/app/tools/vesper-converter");
}

// The issue entry's badge: over the icon's top-right corner when condensed,
// after the title when wide; "99+" above 99; it pulses when the count
// grows, not when it falls or is told again.
TEST_F(FrameTest, IssueBadgeOverTheIconWhenCondensedAfterTheTitleWhenWide)
{
    signIn(kAdmin);
    for (bool condensed : {false, true}) {
        SCOPED_TRACE(condensed ? "condensed" : "wide");
        Observable<int> count(0);
        QWidget window;
        auto* item = new NavigationItem(0xE5BD, QStringLiteral("Issues"), condensed,
                                        QStringLiteral("/app/admin/issues"), &count, &window);
        item->setGeometry(0, 0, condensed ? 60 : 250, 42);
        window.resize(item->size());
        window.show();
        QApplication::processEvents();
        ASSERT_NE(item->badge(), nullptr);
        EXPECT_TRUE(item->badgeRect().isEmpty()) << "nothing below 1";
        EXPECT_FALSE(item->badge()->rippleRunning());

        count.set(120);
        EXPECT_TRUE(QTest::qWaitFor([&] { return item->badge()->rippleRunning(); }, kWaitMs));
        EXPECT_EQ(item->count(), 120);
        EXPECT_EQ(item->badge()->mark()->label(), QStringLiteral("99+"));
        const QRect badge = item->badgeRect();
        ASSERT_EQ(badge.size(), QSize(16, 16));
        const QRect icon(6 + 12, (42 - 20) / 2, 20, 20);
        if (condensed) {
            // The mark's centre lies 4 px inside the icon's top-right corner.
            EXPECT_NEAR(badge.center().x(), icon.right() - 3, 1);
            EXPECT_NEAR(badge.center().y(), icon.top() + 4, 1);
        } else {
            // After the title, which takes three quarters of what the icon,
            // the mark and the gap of 8 after it leave (the gap of 16 before
            // it a quarter at most).
            const int rest = 250 - (icon.right() + 1) - 16 - 8;
            EXPECT_EQ(badge.left(), icon.right() + 1 + 16 + rest * 3 / 4);
            EXPECT_EQ(badge.center().y(), 42 / 2 - 1);
        }

        // Falling, or the same number told again, does not pulse.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !item->badge()->rippleRunning(); }, 3 * kWaitMs));
        count.set(5);
        count.refresh();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(item->badge()->rippleRunning());
        EXPECT_EQ(item->count(), 5);
        count.set(0);
        EXPECT_TRUE(item->badgeRect().isEmpty());
    }
    // An entry without a count has no badge.
    NavigationItem plain(0xE290, QStringLiteral("Orgs"), true, QStringLiteral("/app/contact/org_list"));
    EXPECT_EQ(plain.badge(), nullptr);
    EXPECT_TRUE(plain.badgeRect().isEmpty());
}

// The bell of both frames shows the unread count over its top-right corner
// and pulses when it grows; the issue entry of the bar follows the waiting
// issue count.
TEST_F(FrameTest, BadgesFollowTheUnreadAndTheWaitingIssueCounts)
{
    signIn(kRoot | kUser);
    auto& unread = NotificationsInboxService::instance().unreadCount;
    auto& waiting = AdminIssuesBadgeService::instance().count;
    const auto reset = qScopeGuard([&] {
        unread.set(0);
        waiting.set(0);
    });
    unread.set(0);
    Layout* frame = nullptr;
    auto window = frameWindow(1200, &frame);
    for (bool wide : {true, false}) {
        if (!wide) {
            frame->setGeometry(0, 0, 700, 700);
            QApplication::processEvents();
        }
        SCOPED_TRACE(wide ? "wide" : "narrow");
        unread.set(0);
        auto* bell = frame->findChild<NotificationsBellButton*>();
        ASSERT_NE(bell, nullptr);
        EXPECT_TRUE(bell->badgeRect().isEmpty()) << "nothing at 0";
        unread.set(120);
        EXPECT_EQ(bell->count(), 120);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bell->badge()->rippleRunning(); }, kWaitMs));
        const QRect badge = bell->badgeRect();
        const QRect icon(bell->icon()->mapTo(bell, QPoint(0, 0)), bell->icon()->size());
        EXPECT_EQ(badge.size(), QSize(16, 16));
        EXPECT_NEAR(badge.center().x(), icon.right() - 3, 1) << "over the icon's top-right corner";
        EXPECT_NEAR(badge.center().y(), icon.top() + 4, 1);
        EXPECT_TRUE(bell->rect().contains(badge)) << "the mark fits the button";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bell->badge()->rippleRunning(); }, 3 * kWaitMs));
        unread.set(119);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(bell->badge()->rippleRunning()) << "a falling count does not pulse";
    }
    LeftBar bar(false);
    NavigationItem* issues = nullptr;
    for (auto* item : bar.items()) {
        if (item->route() == QStringLiteral("/app/admin/issues")) {
            issues = item;
        }
        EXPECT_EQ(item->hasCount(), item == issues) << item->route().toStdString();
    }
    ASSERT_NE(issues, nullptr);
    waiting.set(4);
    EXPECT_EQ(issues->count(), 4);
    waiting.set(0);
    EXPECT_EQ(issues->count(), 0);
}

// The root lands the signed-in user from "/" and remembers every route
// worth returning to; back on "/", the remembered one is opened.
TEST_F(FrameTest, RootRemembersTheRouteAndLandsOnIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    morlan::test::runSync(
        LocalStorage::init({dir.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    signIn(kUser);
    {
        MyApp app;
        app.resize(1280, 800);
        app.show();
        NavigationService* nav = app.navigator();
        const auto remembered = [] { return LocalStorage::getLastAppRoute(QStringLiteral("u1")).value_or(QString()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav->currentRoute() == QStringLiteral("/app/workspace/list"); }, kWaitMs))
            << nav->currentRoute().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return remembered() == QStringLiteral("/app/workspace/list"); }, kWaitMs))
            << remembered().toStdString();

        nav->replaceAllNamed(QStringLiteral("/app/tools/vesper-converter"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return remembered() == QStringLiteral("/app/tools/vesper-converter"); }, kWaitMs))
            << remembered().toStdString();
        nav->replaceAllNamed(QStringLiteral("/"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return nav->currentRoute() == QStringLiteral("/app/tools/vesper-converter"); }, kWaitMs))
            << nav->currentRoute().toStdString();
    }
    morlan::test::runSync(LocalStorage::flush());
    LocalStorage::close();
}

TEST_F(FrameTest, AccountMenuNearTheRightEdgeAndTapOutsideCloses)
{
    signIn(kUser);
    QWidget window;
    window.resize(1000, 600);
    auto* button = new QWidget(&window);
    button->setGeometry(900, 10, 96, 40);
    window.show();
    QApplication::processEvents();
    bool profileOpened = false;
    AccountMenu::Actions actions;
    actions.profile = [&] { profileOpened = true; };
    QPointer<AccountMenu> menu = AccountMenu::open(button, actions);
    ASSERT_TRUE(menu);
    const QRect panel = menu->panel()->geometry();
    EXPECT_EQ(panel.right() + 1, 1000 - 8);
    EXPECT_EQ(panel.top(), 56);
    EXPECT_EQ(panel.size(), QSize(240, 249));
    // A tap outside the menu closes it without acting.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(10, 500));
    QApplication::processEvents();
    EXPECT_FALSE(menu && menu->isVisible());
    EXPECT_FALSE(profileOpened);

    menu = AccountMenu::open(button, actions);
    ASSERT_TRUE(menu);
    auto* entry = menu->findChild<QPushButton*>(QStringLiteral("AccountMenuEntry:profile_label"));
    ASSERT_NE(entry, nullptr);
    entry->click();
    QApplication::processEvents();
    EXPECT_TRUE(profileOpened);
    EXPECT_FALSE(menu && menu->isVisible());
}

TEST_F(FrameTest, AccountButtonShowsPlaceholderWithoutName)
{
    signIn(kUser, QString());
    Layout* frame = nullptr;
    auto window = frameWindow(1200, &frame);
    auto* name = frame->topBar()->accountButton()->findChild<QLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text().isEmpty());
    AuthService::instance().updateCurrentUserName(AuthService::instance().sessionGeneration(), QStringLiteral("Иван"));
    QApplication::processEvents();
    EXPECT_EQ(name->text(), "Иван");
}

TEST_F(FrameTest, WorkspaceLabelOnlyWithAName)
{
    signIn(kUser);
    TopBar bar;
    auto& ws = WorkspaceSessionService::instance();
    ws.setWorkspaceId(QStringLiteral("w1"));
    ws.setConnected(QString());
    EXPECT_TRUE(bar.workspaceLabel()->isHidden());
    ws.setConnected(QStringLiteral("Склад"));
    EXPECT_FALSE(bar.workspaceLabel()->isHidden());
}

// A user's own name and the workspace's name are shown as written, markup
// and all, never as bold text or a link.
TEST_F(FrameTest, NamesInTheTopBarAreShownAsWritten)
{
    using morlan::test::markupData;
    signIn(kUser, markupData());
    TopBar bar;
    auto* name = bar.accountButton()->findChild<QLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), markupData());
    EXPECT_TRUE(morlan::test::shownAsWritten(name));

    auto& ws = WorkspaceSessionService::instance();
    ws.setWorkspaceId(QStringLiteral("w1"));
    ws.setConnected(markupData());
    auto* workspace = bar.workspaceLabel()->findChild<QLabel*>(QStringLiteral("WorkspaceName"));
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->text(), markupData());
    EXPECT_TRUE(morlan::test::shownAsWritten(workspace));
}

TEST_F(FrameTest, AboutShowsUnavailableWhenTheServiceCannotAnswer)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    QWidget* dialog = showAboutProgramModal(&window);
    auto* body = dialog->findChild<AboutProgramBody*>();
    ASSERT_NE(body, nullptr);
    // No health use case is reachable here: the version is "unavailable".
    EXPECT_TRUE(QTest::qWaitFor([&] { return body->isLoaded(); }, kWaitMs));
    const QString unavailable = ShellText::tr(QStringLiteral("unavailable"));
    EXPECT_EQ(body->serverVersion(), unavailable);
    auto* server = dialog->findChild<QLabel*>(QStringLiteral("version:server_version"));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->text(), unavailable);
    delete dialog;
}

TEST_F(FrameTest, HomeScreenDisposedBeforeItsFirstFrameDoesNothing)
{
    signIn(kUser);
    auto& actions = TopBarActionsController::ensure();
    actions.setFilterVisible(true);
    bool landed = false;
    auto* home = new HomeScreen([&]() -> QCoro::Task<void> {
        landed = true;
        co_return;
    }, nullptr);
    delete home;
    QCoreApplication::processEvents(); // the screen's first-frame step would run now: nothing runs
    EXPECT_FALSE(landed);
    EXPECT_TRUE(actions.filterVisible());

    HomeScreen shown([&]() -> QCoro::Task<void> {
        landed = true;
        co_return;
    }, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isOpening(); }, kWaitMs));
    EXPECT_TRUE(landed);
    EXPECT_FALSE(actions.filterVisible());
}

// The frame's pages in each language with the texts delivered in assets/:
// no text shown may lack its translation ("test_tr" stays empty). The
// pictures, for a person to look at, are written only when
// MORLAN_SCREENSHOT_DIR names a folder.
void takeFrameScreenshots(const QString& dir);

void takeBadgeScreenshots(const QString& dir);

// Saves a picture of the widget when there is a folder to save it in.
bool saveShot(QWidget* widget, const QString& dir, const QString& name)
{
    return dir.isEmpty() || widget->grab().save(dir + QLatin1Char('/') + name);
}

TEST_F(FrameTest, Screenshots)
{
    const QString base = qEnvironmentVariable("MORLAN_SCREENSHOT_DIR");
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    morlan::test::runSync(
        LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    AppNotifier notifier;
    AppStyle::init();
    // The tests that follow in this program start without texts and
    // preferences, as every test does, whatever this one ends with.
    const auto restore = qScopeGuard([&notifier] {
        morlan::test::runSync(notifier.changeLanguage(Language::english()));
        Translator::reset();
        AppMessageCatalog::instance().clear();
        AppAssets::setBaseDir({});
        morlan::test::runSync(LocalStorage::flush());
        LocalStorage::close();
    });
    for (const Language& language : Language::languages()) {
        morlan::test::runSync(notifier.changeLanguage(language));
        takeFrameScreenshots(base.isEmpty() ? base : base + QLatin1Char('/') + language.code());
        AuthService::instance().clearSession();
        WorkspaceSessionService::instance().clear();
    }
    if (!base.isEmpty()) {
        morlan::test::runSync(notifier.changeLanguage(Language::english()));
        takeBadgeScreenshots(base + QStringLiteral("/badges"));
        AuthService::instance().clearSession();
    }
    const QStringList missing = LocalStorage::getStringList(LocalStorage::kTestTr).value_or(QStringList());
    EXPECT_TRUE(missing.isEmpty()) << "shown without a translation: " << missing.join(", ").toStdString();
}

void takeFrameScreenshots(const QString& dir)
{
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
    }
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (bool signedIn : {false, true}) {
            for (int width : {1280, 700}) {
                AuthService::instance().clearSession();
                if (signedIn) {
                    signIn(kRoot | kAdmin);
                }
                // Badges on the bell and on the administrative issue entry.
                NotificationsInboxService::instance().unreadCount.set(signedIn ? 7 : 0);
                AdminIssuesBadgeService::instance().count.set(signedIn ? 3 : 0);
                ThemeCustomizer::setTheme(mode);
                HomeScreen home([]() -> QCoro::Task<void> { co_return; }, nullptr);
                home.resize(width, 800);
                home.show();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !home.isOpening(); }, kWaitMs));
                const QString name = QStringLiteral("frame_%1_%2_%3.png")
                                         .arg(width > 768 ? "wide" : "narrow",
                                              mode == ThemeMode::dark ? "dark" : "light",
                                              signedIn ? "privileged" : "signed_out");
                EXPECT_TRUE(saveShot(&home, dir, name)) << name.toStdString();
            }
        }
    }
    NotificationsInboxService::instance().unreadCount.set(0);
    AdminIssuesBadgeService::instance().count.set(0);
    // The condensed navigation with a connected workspace, and the error page.
    signIn(kUser | kAdmin);
    auto& ws = WorkspaceSessionService::instance();
    ws.setWorkspaceId(QStringLiteral("w1"));
    ws.setConnected(QStringLiteral("Склад на Лесной"));
    ThemeCustomizer::setTheme(ThemeMode::light);
    {
        HomeScreen home([]() -> QCoro::Task<void> { co_return; }, nullptr);
        home.resize(1280, 800);
        home.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !home.isOpening(); }, kWaitMs));
        EXPECT_TRUE(saveShot(&home, dir, QStringLiteral("frame_wide_light_workspace.png")));
        // The left bar's width runs to its condensed width and back.
        LeftBar* bar = home.frame()->leftBar();
        const auto toggled = [&] {
            home.frame()->topBar()->leftBarCondensedToggle();
            return QTest::qWaitFor([bar] { return bar->width() == bar->targetWidth(); }, kWaitMs);
        };
        EXPECT_TRUE(toggled());
        EXPECT_TRUE(saveShot(&home, dir, QStringLiteral("frame_wide_light_condensed_workspace.png")));
        EXPECT_TRUE(toggled());
    }
    {
        QWidget host;
        host.resize(1280, 800);
        host.show();
        QWidget* about = showAboutProgramModal(&host);
        auto* body = about->findChild<AboutProgramBody*>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return body && body->isLoaded(); }, kWaitMs));
        EXPECT_TRUE(saveShot(about, dir, QStringLiteral("about_dialog.png")));
        delete about;
    }
    Error404Screen error;
    error.resize(1280, 800);
    error.show();
    EXPECT_TRUE(saveShot(&error, dir, QStringLiteral("error_404.png")));
}

// The bell's and the issue entry's badges in the wide and the condensed bar,
// in both themes: at rest, and a third of the way through the pulse that a
// growing count starts.
void takeBadgeScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    auto& unread = NotificationsInboxService::instance().unreadCount;
    auto& waiting = AdminIssuesBadgeService::instance().count;
    signIn(kRoot | kAdmin);
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        unread.set(7);
        waiting.set(3);
        ThemeCustomizer::setTheme(mode);
        HomeScreen home([]() -> QCoro::Task<void> { co_return; }, nullptr);
        home.resize(1280, 800);
        home.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !home.isOpening(); }, kWaitMs));
        LeftBar* bar = home.frame()->leftBar();
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (bool condensed : {false, true}) {
            if (condensed) {
                home.frame()->topBar()->leftBarCondensedToggle();
                EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->width() == bar->targetWidth(); }, kWaitMs));
            }
            const QString form = condensed ? QStringLiteral("condensed") : QStringLiteral("wide");
            EXPECT_TRUE(saveShot(&home, dir, QStringLiteral("badges_%1_%2.png").arg(form, theme)));
            unread.set(8);
            waiting.set(4);
            const QList<InboxCountBadgeHost*> hosts = home.findChildren<InboxCountBadgeHost*>();
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return std::all_of(hosts.begin(), hosts.end(), [](auto* h) { return h->rippleRunning(); }); },
                kWaitMs));
            for (InboxCountBadgeHost* host : hosts) {
                auto* ripple = host->findChild<QVariantAnimation*>();
                ripple->pause();
                ripple->setCurrentTime(InboxCountBadgeHost::kRippleMs / 3);
            }
            EXPECT_TRUE(saveShot(&home, dir, QStringLiteral("badges_%1_%2_pulse.png").arg(form, theme)));
            for (InboxCountBadgeHost* host : hosts) {
                auto* ripple = host->findChild<QVariantAnimation*>();
                ripple->setCurrentTime(ripple->duration()); // at its end: finished
            }
            EXPECT_TRUE(std::none_of(hosts.begin(), hosts.end(), [](auto* h) { return h->rippleRunning(); }));
            unread.set(7);
            waiting.set(3);
        }
        home.frame()->topBar()->leftBarCondensedToggle();
        EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->width() == bar->targetWidth(); }, kWaitMs));
    }
    unread.set(0);
    waiting.set(0);
}
