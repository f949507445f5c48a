/*
 * Keeps one process-wide settings object, a snapshot of its earlier state and a list of
 * subscribers who are handed both. A theme or language change first copies the current settings
 * into the snapshot and then alters them. Theme changes and the navigation toggle go on through
 * `_notify`, which runs the applier before the listeners, while a language change loads its tables
 * and leaves the announcement to the caller through `notify`. The shared state has no lock, so its
 * users must not touch it from several threads at once.
 */
#include "core/storage/theme_customizer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>

#include "core/i18n/qt_translations.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/storage/json_decoder.h"

Q_LOGGING_CATEGORY(lcTheme, "morlan.theme")

namespace {

struct ListenerEntry {
    ThemeCustomizer::ListenerId id;
    ThemeCustomizer::Listener fn;
    // Tells a listener added without a context from one whose context has died, since `context` is
    // null in both cases.
    bool hasContext = false;
    QPointer<QObject> context;
};

// Held on the heap and never destroyed, so that objects destroyed late at
// exit can still unsubscribe.
struct CustomizerState {
    ThemeCustomizer instance;
    ThemeCustomizer oldInstance;
    QList<ListenerEntry> listeners;
    // Incremented before use, so the first id is 1 and a removed listener's id is not handed out
    // again.
    ThemeCustomizer::ListenerId nextId = 0;
    ThemeCustomizer::Applier applier;
};

CustomizerState& customizerState()
{
    static CustomizerState* s = new CustomizerState();
    return *s;
}

} // namespace

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return QStringLiteral("light");
}

std::optional<ThemeMode> themeModeFromName(const QString& name)
{
    // Matching goes through `themeModeName`, so both directions share one spelling; a new mode
    // must also be added to this list. The match is exact: "dark" is found, "Dark" gives none.
    for (ThemeMode m : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (themeModeName(m) == name) {
            return m;
        }
    }
    return std::nullopt;
}

Language ThemeCustomizer::defaultLanguage()
{
    // The language list must not be empty. This runs for every default-constructed
    // ThemeCustomizer, including those built inside `customizerState`, so it must not call
    // `instance()`.
    return Language::languages().first();
}

ThemeCustomizer& ThemeCustomizer::instance()
{
    return customizerState().instance;
}

const ThemeCustomizer& ThemeCustomizer::oldInstance()
{
    return customizerState().oldInstance;
}

ThemeCustomizer::ListenerId ThemeCustomizer::addListener(Listener listener)
{
    CustomizerState& s = customizerState();
    const ListenerId id = ++s.nextId;
    s.listeners.append(ListenerEntry{id, std::move(listener), false, {}});
    return id;
}

ThemeCustomizer::ListenerId ThemeCustomizer::addListener(QObject* context, Listener listener)
{
    CustomizerState& s = customizerState();
    const ListenerId id = ++s.nextId;
    s.listeners.append(ListenerEntry{id, std::move(listener), context != nullptr, context});
    if (context != nullptr) {
        // Captures only the id, so if the listener was already removed by hand, the later signal
        // finds no entry and does nothing.
        QObject::connect(context, &QObject::destroyed, [id] { removeListener(id); });
    }
    return id;
}

void ThemeCustomizer::removeListener(ListenerId id)
{
    auto& listeners = customizerState().listeners;
    for (qsizetype i = 0; i < listeners.size(); ++i) {
        if (listeners[i].id == id) {
            listeners.removeAt(i);
            return;
        }
    }
}

int ThemeCustomizer::listenerCount()
{
    return static_cast<int>(customizerState().listeners.size());
}

void ThemeCustomizer::setTheme(ThemeMode mode)
{
    CustomizerState& s = customizerState();
    s.oldInstance = s.instance.clone();
    s.instance.theme = mode;
    _notify();
}

QCoro::Task<void> ThemeCustomizer::changeLanguage(Language language)
{
    CustomizerState& s = customizerState();
    s.oldInstance = s.instance.clone();
    // Set before the first await, so code running while the tables load already sees the new
    // language.
    s.instance.language = language;
    co_await loadLanguageTables(language);
}

QCoro::Task<void> ThemeCustomizer::loadLanguageTables(Language language)
{
    co_await Translator::changeLanguage(language);
    co_await AppMessageCatalog::instance().changeLanguage(language);
    QtTranslations::install(language);
}

void ThemeCustomizer::toggleLeftBarCondensed()
{
    CustomizerState& s = customizerState();
    s.instance.leftBarCondensed = !s.instance.leftBarCondensed;
    _notify();
}

void ThemeCustomizer::notify()
{
    CustomizerState& s = customizerState();
    // A listener may add or remove listeners: walk a copy, and skip those
    // removed meanwhile or whose context is gone.
    const QList<ListenerEntry> listeners = s.listeners;
    // Copies give every listener of this pass the same pair, even if one of them changes the
    // settings and starts a nested pass.
    const ThemeCustomizer previous = s.oldInstance;
    const ThemeCustomizer current = s.instance;
    for (const ListenerEntry& l : listeners) {
        const bool stillThere = std::any_of(s.listeners.cbegin(), s.listeners.cend(),
            [&](const ListenerEntry& e) { return e.id == l.id; });
        if (!stillThere || (l.hasContext && l.context.isNull())) {
            continue;
        }
        // A throwing listener is logged and the rest are still called.
        try {
            l.fn(previous, current);
        } catch (const std::exception& e) {
            qCWarning(lcTheme) << "theme listener failed:" << e.what();
        } catch (...) {
            qCWarning(lcTheme) << "theme listener failed";
        }
    }
}

void ThemeCustomizer::setThemeApplier(Applier applier)
{
    customizerState().applier = std::move(applier);
}

void ThemeCustomizer::_notify()
{
    CustomizerState& s = customizerState();
    if (s.applier) {
        try {
            s.applier(s.instance);
        } catch (const std::exception& e) {
            qCWarning(lcTheme) << "applying the theme failed:" << e.what();
        }
    }
    notify();
}

ThemeCustomizer ThemeCustomizer::clone() const
{
    // Each field is copied by hand; one left out would show its start value in `oldInstance`.
    ThemeCustomizer c;
    c.theme = theme;
    c.leftBarCondensed = leftBarCondensed;
    c.language = language;
    return c;
}

QString ThemeCustomizer::toJSON() const
{
    QJsonObject o;
    o.insert(QStringLiteral("theme"), themeModeName(theme));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void ThemeCustomizer::fromJSON(const QString& text)
{
    ThemeCustomizer fresh;
    if (!text.trimmed().isEmpty()) {
        const JSONDecoder decoder(text);
        const std::optional<QString> name = decoder.getStringOrNull(QStringLiteral("theme"));
        // A missing name and an unknown one, such as "blue", both end as light.
        fresh.theme = (name ? themeModeFromName(*name) : std::nullopt).value_or(ThemeMode::light);
    }
    // Replaces the whole object, so language and the condensed flag return to their start values;
    // the snapshot stays and no listener is told.
    customizerState().instance = fresh;
}

QString ThemeCustomizer::toString() const
{
    return QStringLiteral("ThemeCustomizer{theme: ") + themeModeName(theme) + QStringLiteral("}");
}

// `nextId` keeps counting, so a context object that outlives the reset cannot remove a newer
// listener when it is destroyed.
void ThemeCustomizer::resetForTesting()
{
    CustomizerState& s = customizerState();
    s.instance = ThemeCustomizer();
    s.oldInstance = ThemeCustomizer();
    s.listeners.clear();
    s.applier = nullptr;
}
