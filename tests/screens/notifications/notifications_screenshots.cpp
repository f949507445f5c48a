// Screenshots of the broadcast notification dialog: a markdown broadcast,
// the lookup in progress and a notification that is not found, in English
// and Russian (light, or dark with "dark").
#include "support/grab_with_dialogs.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "screens/notifications/broadcast_notification_dialog.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "support/coro.h"

#include <QCoroTimer>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

// Set once in main before the first shoot call, which builds each file path from it.
QString outDir;

// Fifteen rounds of event handling with a 30 ms wait give a dialog about 450 ms to lay out, paint
// and take in a lookup that ends at once.
void settle()
{
    for (int i = 0; i < 15; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Waits first, so the grab shows the dialog after its lookup has had time to change it. The
// printed path tells the caller where to find the picture.
void shoot(QWidget *host, const QString &name)
{
    settle();
    const QPixmap picture = morlan::test::grabWithDialogs(host);
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppNotifier notifier; // applies theme changes to the widgets
    // The first argument names the output folder; without it the pictures go to "shots" under the
    // current directory.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    AppFonts::load();
    AppStyle::init();
    const bool dark = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("dark");
    ThemeCustomizer::setTheme(dark ? ThemeMode::dark : ThemeMode::light);

    AppNotification broadcast;
    broadcast.id = QStringLiteral("n1");
    broadcast.type = QStringLiteral("admin_broadcast");
    broadcast.title = QStringLiteral("**Planned maintenance** on Saturday");
    // One text covers a heading, bold words, a plain list, a quote with a link and a task list, so
    // a single picture shows how each is drawn.
    broadcast.body = QStringLiteral(
        "## Saturday, 19 December\n\nThe service is **unavailable from 22:00 to 23:30** (Moscow time).\n\n"
        "- Documents and reports stay readable after the works\n- Unsent operations are kept in drafts\n\n"
        "> Questions: [support](https://support.example.test)\n\n- [x] Back up exports\n- [ ] Tell the team");
    // A fixed date keeps the picture the same from one run to the next.
    broadcast.createdAt = QDateTime(QDate(2026, 12, 14), QTime(10, 15));

    // The hour is far longer than the 450 ms or so that settle waits, so the picture is taken
    // while the lookup is still pending.
    const auto never = [](QString) -> QCoro::Task<std::optional<AppNotification>> {
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return std::nullopt;
    };
    const auto none = [](QString) -> QCoro::Task<std::optional<AppNotification>> { co_return std::nullopt; };

    for (const char *code : {"en", "ru"}) {
        // The language is switched to the end before the host and its dialogs are built, so their
        // texts come out in it.
        morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code))));
        // For "en" with the dark theme this gives "_en_dark", and so the file
        // broadcast_en_dark.png.
        const QString suffix = QStringLiteral("_%1_%2").arg(QLatin1String(code), dark ? "dark" : "light");
        auto &host = *new QWidget;
        host.setAutoFillBackground(true);
        host.resize(1280, 800);
        host.show();

        auto *shown = new BroadcastNotificationDialog(&host, broadcast, none);
        shown->show();
        shoot(&host, QStringLiteral("broadcast") + suffix);
        // Removed before the next dialog is made, so that each picture holds one dialog.
        delete shown;

        // With only an id there is no text to show, so the picture depends on what the lookup
        // does.
        AppNotification idOnly;
        idOnly.id = QStringLiteral("n2");
        auto *loading = new BroadcastNotificationDialog(&host, idOnly, never);
        loading->show();
        shoot(&host, QStringLiteral("broadcast_loading") + suffix);
        delete loading;

        auto *missing = new BroadcastNotificationDialog(&host, idOnly, none);
        missing->show();
        shoot(&host, QStringLiteral("broadcast_missing") + suffix);
        delete missing;
        host.hide();
    }
    return 0;
}
