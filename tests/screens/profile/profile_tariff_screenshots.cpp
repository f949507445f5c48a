// Screenshots of the tariff page with 25 plans, the plan dialog, and the
// profile dialog with its body 560 and 559 px wide, over the local test
// service. Pictures go to $MORLAN_SHOTS (default "shots").
#include "support/grab_with_dialogs.h"
#include "support/shown_dialog.h"
#include "support/wait.h"
#include "../../data/account/repository_fixture.h"

#include "app/system_info_service.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "data/billing/billing_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "screens/billing/admin_tariff_list_screen.h"
#include "screens/billing/tariff_edit_dialog.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/billing/tariffs_table_box.h"
#include "screens/profile/profile_controller.h"
#include "screens/profile/profile_screen.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include "billing_state.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Called for each picture. mkpath creates missing parent folders and also succeeds when the folder
// is there already; a relative path counts from the working directory.
QString outDir()
{
    const QString dir = qEnvironmentVariableIsSet("MORLAN_SHOTS") ? qEnvironmentVariable("MORLAN_SHOTS")
                                                                  : QStringLiteral("shots");
    QDir().mkpath(dir);
    return dir;
}

// A fixed wait of at least 600 ms, 20 rounds of 30 ms, with events handled throughout. Unlike
// qWaitFor it has no condition: a picture needs layouts and repaints to come to rest, and no
// single flag tells that.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// The host with every visible dialog drawn at its place.
void shoot(QWidget *host, const QString &name)
{
    settle();
    const QPixmap picture = morlan::test::grabWithDialogs(host);
    const QString path = QDir(outDir()).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Fixture for the pictures: a signed-in session over the local test service, as in the profile
// tests, plus the real assets, fonts, style and language, which a picture needs and a plain check
// does not. Visible dialogs are drawn into the host's picture by shoot(), while the profile tests
// grab the dialog alone.
class Screenshots : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        // Assets, fonts, style and language belong to the whole process, so the first test sets
        // them for all. The registry below is set for each test, because its lambdas capture the
        // fixture of that test.
        static bool once = false;
        if (!once) {
            once = true;
            AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
            AppFonts::load();
            AppStyle::init();
            // MORLAN_LANG picks the language of the pictures, with "en" as the default. runSync
            // finishes the change before a window is built, so texts are not read halfway through
            // it.
            const QString lang = qEnvironmentVariableIsSet("MORLAN_LANG") ? qEnvironmentVariable("MORLAN_LANG")
                                                                          : QStringLiteral("en");
            runSync(Translator::changeLanguage(Language::getLanguageFromCode(lang)));
        }
        AuthService::instance().setRegistry({.ensureBuilt = {},
                                             .authUseCases = [this] { return auth; },
                                             .infoUseCases = [this] { return info; },
                                             .userUseCases = [this] { return user; },
                                             .convertGrpcError = {}});
        AuthService::instance().setSignedIn(true);
        SystemInfoService::instance().setAclList({});
    }
    // The profile screen in a shown window of `host`, its profile loaded;
    // null when it did not load.
    ProfileScreen *openProfile(QWidget &host) {
        host.resize(1000, 860);
        host.setAutoFillBackground(true);
        host.show();
        // The screen is a child of host, so when loading fails and null is returned, the caller's
        // host still deletes it.
        auto *screen = new ProfileScreen(&host, new ProfileController(auth, user));
        screen->show();
        return QTest::qWaitFor([&] { return !screen->controller()->isLoading; }, kWaitMs) ? screen : nullptr;
    }
    void TearDown() override {
        // The registry holds lambdas bound to this fixture, so it is emptied before the fixture
        // goes away.
        AuthService::instance().clearSession();
        AuthService::instance().setRegistry({});
        RepositoryFixture::TearDown();
    }
};

} // namespace

TEST_F(Screenshots, TariffPageAndDialog) {
    service.state().with<testservice::BillingState>([](testservice::BillingState &b) {
        // The plans already in the test service go first, so the list holds exactly the 25 added
        // below, in the order they were added.
        b.plans.clear();
        b.planOrder.clear();
        const char *names[] = {"Start", "Team", "Business", "Enterprise", "Trial"};
        // The remainders mix the plans so that the page shows filled and empty cells side by side.
        // For i = 3 this gives "Enterprise 4", "400.00", 30 and no last value; for i = 4 "Trial
        // 5", "500.00", no third value and 5 as the last.
        for (int i = 0; i < 25; ++i) {
            const std::string id = b.addPlan(std::string(names[i % 5]) + " " + std::to_string(i + 1),
                                             std::to_string(100 * (i % 5 + 1)) + ".00", i % 5 == 4 ? std::optional<int>()
                                                                                                    : std::optional<int>(30),
                                             i % 3 == 0 ? std::optional<int>() : std::optional<int>(5 * (i % 4 + 1)));
            b.plans[id].set_description(i % 2 ? "Monthly plan for small teams" : "");
            // Switches off the plans with i = 3, 7, 11, 15, 19 and 23, so the first page shows
            // active and inactive rows together.
            if (i % 4 == 3)
                b.plans[id].set_isactive(false);
        }
    });
    auto billing = std::make_shared<BillingUseCases>(std::make_shared<BillingRepositoryImpl>(authorized, tokens));
    // Declared before host so that it is destroyed after it: the screen, owned by host through the
    // layout, holds a raw pointer to this controller.
    auto controller = std::make_unique<TariffListController>(billing);
    QWidget host;
    host.resize(1360, 820);
    auto *column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto *screen = new AdminTariffListScreen(controller.get());
    column->addWidget(screen);
    host.show();
    // 20 of the 25 plans are awaited, which is one page, so the picture also shows a list that
    // goes on. The table must exist as well, as loaded data alone would not be drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->tableBox()->grid() && controller->plans().size() == 20; }, kWaitMs));
    // Two selected rows and one busy row put both states into a single picture.
    controller->setPlanSelected(controller->plans()[1].id, true);
    controller->setPlanSelected(controller->plans()[2].id, true);
    controller->beginPlanBusy(controller->plans()[4].id);
    shoot(&host, QStringLiteral("tariff_list"));
    // Ended before the dialogs are opened, since the page stays visible behind them in their
    // pictures.
    controller->endPlanBusy(controller->plans()[4].id);

    // The callback is there because the dialog needs one; nothing is submitted here. A plan as the
    // last argument opens the dialog for editing, and nullopt below opens it for a new plan.
    auto *dialog = new TariffEditDialog(&host, [](TariffFormValues) -> QCoro::Task<bool> { co_return false; },
                                        controller->plans()[1]);
    dialog->show();
    shoot(&host, QStringLiteral("tariff_dialog"));
    // Deleted before the next dialog is shown, because shoot() draws all visible dialogs and would
    // put both into one picture.
    delete dialog;
    auto *create = new TariffEditDialog(&host, [](TariffFormValues) -> QCoro::Task<bool> { co_return false; },
                                        std::nullopt);
    create->show();
    shoot(&host, QStringLiteral("tariff_dialog_new"));
    delete create;
}

TEST_F(Screenshots, ProfileEitherSideOf560) {
    QWidget host;
    ProfileScreen *screen = openProfile(host);
    ASSERT_TRUE(screen != nullptr);
    // The two widths lie on either side of the layout limit, so the pair shows the avatar beside
    // the form and then the narrow arrangement.
    for (int width : {560, 559}) {
        QWidget *body = screen->nameField()->parentWidget()->parentWidget();
        body->setFixedWidth(width);
        // A new width alone does not rearrange the screen; update() makes it choose the layout
        // again. The dialog is fitted to its content after that has settled, as its size depends
        // on the arrangement chosen.
        screen->controller()->update();
        settle();
        screen->adjustSize();
        settle();
        const QString path = QDir(outDir()).filePath(QStringLiteral("profile_%1.png").arg(width));
        screen->grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }
    delete screen;
}

// The password window with an empty field and a repeat that differs, in both
// themes.
TEST_F(Screenshots, PasswordWindowRefusals) {
    const AppNotifier notifier; // restyles the windows on a theme change
    QWidget host;
    ProfileScreen *screen = openProfile(host);
    ASSERT_TRUE(screen != nullptr);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Set before the window is opened, so that it is built in the theme its picture is named
        // after.
        ThemeCustomizer::setTheme(mode);
        auto flow = screen->_showChangePasswordDialog();
        QWidget *dialog = morlan::test::shownWindowNamed(QStringLiteral("ProfilePasswordDialog"));
        ASSERT_NE(dialog, nullptr);
        // The old password stays empty and the repeat "other" differs from "new", so one picture
        // shows both the required and the mismatch reason. Enter in the last field submits the
        // window just as its OK button does.
        dialog->findChild<QLineEdit *>(QStringLiteral("profileNewPassword"))->setText(QStringLiteral("new"));
        auto *repeat = dialog->findChild<QLineEdit *>(QStringLiteral("profileRepeatPassword"));
        repeat->setText(QStringLiteral("other"));
        QTest::keyClick(repeat, Qt::Key_Return);
        settle();
        const QString path = QDir(outDir()).filePath(
            QStringLiteral("password_refused_%1.png").arg(mode == ThemeMode::dark ? "dark" : "light"));
        dialog->grab().save(path);
        std::printf("%s\n", qPrintable(path));
        // The flow runs on the screen, so it has to end before the next theme opens its own window
        // and before the screen is deleted.
        ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
    }
    // The theme belongs to the process, and a dark one left here would carry over into tests that
    // run later.
    ThemeCustomizer::setTheme(ThemeMode::light);
    delete screen;
}
