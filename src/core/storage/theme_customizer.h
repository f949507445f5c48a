#pragma once

#include "core/i18n/language.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The theme modes the settings can hold. The interface only ever sets light
// or dark; "system" can come from stored settings.
enum class ThemeMode { system, light, dark };

QString themeModeName(ThemeMode mode);
std::optional<ThemeMode> themeModeFromName(const QString& name);

// The process-wide interface settings: theme mode, language and the
// condensed left navigation, with the list of listeners told about changes.
//
// Listeners are functions of (previous, current) settings, called in the
// order they were added. `addListener` returns an id for `removeListener`;
// the form with a context object also ends the subscription when that
// object is destroyed. A listener removed while a notification runs is not
// called by it any more; one added then is called from the next one.
//
// The widget layer plugs in what must happen before the listeners run (the
// bar colours, the application style, the root's restyle and the stored
// settings) with `setThemeApplier`; this class stays free of widgets.
class ThemeCustomizer {
public:
    using Listener = std::function<void(const ThemeCustomizer& previous, const ThemeCustomizer& current)>;
    using ListenerId = int;

    ThemeMode theme = ThemeMode::light;
    Language language = defaultLanguage();
    bool leftBarCondensed = false;

    // The current settings, and a copy taken just before the last theme or
    // language change (the start values before any change).
    static ThemeCustomizer& instance();
    static const ThemeCustomizer& oldInstance();

    static ListenerId addListener(Listener listener);
    static ListenerId addListener(QObject* context, Listener listener);
    static void removeListener(ListenerId id);
    static int listenerCount();

    // oldInstance := copy of instance; mode := `mode`; then _notify.
    static void setTheme(ThemeMode mode);
    // oldInstance := copy of instance; language := `language`; then the
    // translations and the message catalogs of that language are loaded.
    // Tells nobody: its callers do.
    static QCoro::Task<void> changeLanguage(Language language);
    // Flips the condensed flag, then _notify; oldInstance stays.
    static void toggleLeftBarCondensed();
    // Every listener with (oldInstance, instance).
    static void notify();

    // The applier runs first in every _notify (bars, style, root, storage).
    using Applier = std::function<void(const ThemeCustomizer& current)>;
    static void setThemeApplier(Applier applier);

    ThemeCustomizer clone() const;
    // {"theme": "light" | "dark" | "system"}
    QString toJSON() const;
    // A new instance with the start values; a present, non-blank text sets
    // the mode from its member "theme" (light when unreadable).
    static void fromJSON(const QString& text);
    QString toString() const;

    // Back to the start values, no listeners, no applier (tests).
    static void resetForTesting();
    static Language defaultLanguage();

private:
    static void _notify();
    static QCoro::Task<void> loadLanguageTables(Language language);
};
