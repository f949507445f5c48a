#pragma once

// What the screenshot programs share: the start-up, a window to hold the
// screen, letting it settle and saving a picture. Taken by hand under Xvfb;
// the environment says where and how:
//   MORLAN_SHOTS        the folder of the pictures ("shots" by default)
//   MORLAN_SHOTS_LANG   the language ("en" by default)
//   MORLAN_SHOTS_THEME  "dark" asks for the dark theme where a program
//                       takes one theme only
#include "support/coro.h"
#include "support/grab_with_dialogs.h"

#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace morlan::test {

// Lets queued events and short timers run: loads, layouts and fades.
inline void settle(int rounds = 40)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(25);
    }
}

// Sets up the folder, the assets under `sourceRoot`, the fonts, the style,
// the root notifier and the language, and keeps the notifier for the run.
class ScreenshotSession {
public:
    explicit ScreenshotSession(const QString& sourceRoot)
    {
        QDir().mkpath(folder());
        AppAssets::setBaseDir(sourceRoot);
        AppFonts::load();
        AppStyle::init();
        _notifier = std::make_unique<AppNotifier>();
        _lang = qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en"));
        runSync(Translator::changeLanguage(Language::getLanguageFromCode(_lang)));
    }

    const QString& lang() const { return _lang; }
    static bool darkAsked() { return qEnvironmentVariable("MORLAN_SHOTS_THEME") == QLatin1String("dark"); }
    static QString folder() { return qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots")); }

    // A shown window of `size` whose only content, without margins, is
    // `screen`; it is kept to the end of the run.
    static QWidget& host(QWidget* screen, QSize size)
    {
        auto& window = *new QWidget;
        window.setAutoFillBackground(true);
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.show();
        return window;
    }

    // Saves `host` with the visible dialogs drawn over it where they stand
    // as NAME.png in the folder, and prints the path.
    static void shoot(QWidget* host, const QString& name)
    {
        settle();
        const QPixmap picture = grabWithDialogs(host);
        const QString path = QDir(folder()).filePath(name + QStringLiteral(".png"));
        picture.save(path);
        std::printf("%s\n", qPrintable(path));
    }

private:
    std::unique_ptr<AppNotifier> _notifier;
    QString _lang;
};

} // namespace morlan::test
