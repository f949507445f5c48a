#pragma once

#include "core/storage/theme_customizer.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

// The change notifier at the root of the windows. The application root
// creates the one instance and rebuilds on `changed`; while none exists a
// theme change only updates the colour sets.
class AppNotifier : public QObject {
    Q_OBJECT

public:
    explicit AppNotifier(QObject* parent = nullptr);
    ~AppNotifier() override;

    // The root's notifier, or nullptr before the root is shown.
    static AppNotifier* instance();

    // The page theme for the settings' mode; the application palette and
    // style sheet (every open window restyles); `changed`; the settings are
    // stored under "theme_customizer" without waiting.
    void updateTheme(const ThemeCustomizer& settings);

    // Text direction left to right; ThemeCustomizer::changeLanguage; the
    // default locale; "lang_code" stored; the push registration's language
    // refreshed; `changed`.
    QCoro::Task<void> changeLanguage(Language language);

    // The push registration plugs its language refresh in here.
    using LanguageRefresher = std::function<QCoro::Task<void>(const Language&)>;
    static void setPushLanguageRefresher(LanguageRefresher refresher);

Q_SIGNALS:
    void changed();

private:
    static QPointer<AppNotifier> _instance;
};
