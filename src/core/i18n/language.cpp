/*
 * Holds the supported interface languages and chooses the current one: the stored choice, else the
 * first supported entry among the system's preferred locales, else its primary locale, else
 * English. Lookups compare bare language codes, so the region in a locale name makes no
 * difference. A choice taken from the system is stored in the background, and init() also puts the
 * result into ThemeCustomizer, from which the locale of error texts is read.
 */
#include "core/i18n/language.h"

#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanguage, "morlan.localization")

namespace {

Language::SystemLocales systemLocales() {
    const QLocale system = QLocale::system();
    return {system.uiLanguages(), system.name()};
}

std::function<Language::SystemLocales()> &localesProvider() {
    // A function-local static is created on first use, so it is ready even during static
    // initialisation. Returning a reference lets the setter replace it.
    static std::function<Language::SystemLocales()> provider = &systemLocales;
    return provider;
}

} // namespace

Language::Language(QLocale locale_, QString languageName_, int index_)
    : locale(std::move(locale_)), languageName(std::move(languageName_)), index(index_) {}

QString Language::code() const {
    return QLocale::languageToCode(locale.language());
}

// Resets isRTL instead of copying it, so the clone of a right-to-left language does not compare
// equal to its source.
Language Language::clone() const {
    Language copy(locale, languageName, index);
    copy.isRTL = false;
    return copy;
}

QString Language::toString() const {
    return QStringLiteral("Language{locale: ") + code() + QStringLiteral(", isRTL: ") +
           (isRTL ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(", languageName: ") + languageName + QLatin1Char('}');
}

// Compares the language code, not the whole locale: en_US and en_GB are equal when name, index and
// direction agree.
bool Language::operator==(const Language &other) const {
    return code() == other.code() && languageName == other.languageName && index == other.index &&
           isRTL == other.isRTL;
}

const QList<Language> &Language::languages() {
    // English must stay first, as english() returns the head of this list, and each index equals
    // the entry's position.
    static const QList<Language> list = {
        Language(QLocale(QLocale::English), QStringLiteral("English"), 0),
        Language(QLocale(QLocale::Russian), QStringLiteral("Russian"), 1),
    };
    return list;
}

const Language &Language::english() {
    return languages().first();
}

QString Language::canonicalCode(const QString &localeName) {
    const QString name = localeName.trimmed();
    if (name.isEmpty())
        return {};
    const QLocale locale(name);
    // QLocale falls back to the C locale for a name it does not know, so C is treated as no
    // language. "en_GB" gives "en"; an unknown name gives an empty code.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(locale.language());
}

// Gives none for an unsupported language, unlike getLanguageFromCode(), which falls back to
// English.
std::optional<Language> Language::findFromLocale(const QLocale &locale) {
    const QString code = QLocale::languageToCode(locale.language());
    for (const Language &language : languages()) {
        if (language.code() == code)
            return language;
    }
    return std::nullopt;
}

Language Language::getLanguageFromCode(const QString &code) {
    const QString canonical = canonicalCode(code);
    for (const Language &language : languages()) {
        // An empty canonical code marks an unreadable name and must not match an entry.
        if (!canonical.isEmpty() && language.code() == canonical)
            return language;
    }
    return english();
}

QList<QLocale> Language::getLocales() {
    QList<QLocale> locales;
    for (const Language &language : languages())
        locales << language.locale;
    return locales;
}

QStringList Language::getLanguagesCodes() {
    QStringList codes;
    for (const Language &language : languages())
        codes << language.code();
    return codes;
}

void Language::setSystemLocalesProvider(std::function<SystemLocales()> provider) {
    // An empty function restores the real system lookup, so the stored provider can be called
    // without a check.
    localesProvider() = provider ? std::move(provider) : std::function<SystemLocales()>(&systemLocales);
}

namespace {

// The supported language of a locale name, if any.
std::optional<Language> supportedLanguage(const QString &name) {
    const QString code = Language::canonicalCode(name);
    if (code.isEmpty())
        return std::nullopt;
    for (const Language &language : Language::languages()) {
        if (language.code() == code)
            return language;
    }
    return std::nullopt;
}

} // namespace

Language Language::systemLanguage() {
    const SystemLocales locales = localesProvider()();
    // The user's order decides: with "de-DE" before "ru-RU", German is skipped as unsupported and
    // Russian is chosen.
    for (const QString &name : locales.preferred) {
        if (const auto language = supportedLanguage(name))
            return *language;
    }
    return supportedLanguage(locales.primary).value_or(english());
}

Language Language::getLanguage() {
    // Without the preferences (not open yet) the choice is only not kept:
    // a warning, not a failure shown to the user.
    const auto store = [](Language language) {
        // The language is passed as an argument because parameters are copied into the coroutine
        // frame. A capture would live in the temporary lambda, which is gone by the time a
        // suspended coroutine resumes.
        detachTask([](Language language) -> QCoro::Task<> {
            // The task is detached, so no caller awaits it and a storage failure has to be handled
            // inside.
            try {
                co_await LocalStorage::setLanguage(language);
            } catch (const std::exception &e) {
                qCWarning(lcLanguage) << "Could not store the language:" << e.what();
            }
        }(std::move(language)));
    };

    try {
        const std::optional<QString> stored = LocalStorage::getLanguage();
        if (stored && !stored->isEmpty()) {
            // A stored name that is not supported falls through to the system language, which then
            // replaces it in storage.
            if (const auto language = supportedLanguage(*stored))
                return *language;
        }
    } catch (const std::exception &e) {
        // Unreadable preferences are treated like a missing choice, so a language is still
        // returned.
        qCWarning(lcLanguage) << "Stored language unavailable:" << e.what();
    }

    const Language chosen = systemLanguage();
    // Once stored, this choice is read back by later calls, even if the system's locales change.
    store(chosen);
    return chosen;
}

// Does not wait for the storing that getLanguage() may have started, so the task can finish before
// the choice is saved.
QCoro::Task<Language> Language::init() {
    const Language language = getLanguage();
    ThemeCustomizer::instance().language = language;
    co_return language;
}
