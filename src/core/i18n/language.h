#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

// A supported interface language. The list is fixed: English (the fallback
// everywhere) and Russian; `index` selects the entry of list-form texts.
class Language {
public:
    Language() = default;
    Language(QLocale locale, QString languageName, int index);

    QLocale locale;
    bool isRTL = false;
    QString languageName;
    int index = 0;

    // The language code: "en" or "ru".
    QString code() const;

    Language clone() const;
    // "Language{locale: en, isRTL: false, languageName: English}"
    QString toString() const;
    bool operator==(const Language &other) const;

    // [English, Russian]; the first one is the fallback.
    static const QList<Language> &languages();
    static const Language &english();

    // The supported language with the locale's code (deprecated codes are
    // mapped to current ones first), or none.
    static std::optional<Language> findFromLocale(const QLocale &locale);
    // The supported language with that code, else English.
    static Language getLanguageFromCode(const QString &code);
    static QList<QLocale> getLocales();
    static QStringList getLanguagesCodes();

    // The start language: the stored "lang_code" when supported, else the
    // system's (systemLanguage), which is then stored as "lang_code".
    static Language getLanguage();
    // The system's choice alone: the first supported language of its
    // preferred locales, else of its primary locale, else English. Nothing
    // is read or stored.
    static Language systemLanguage();
    // Chooses the start language and makes it the current interface language.
    static QCoro::Task<Language> init();

    // What the operating system reports; replaceable for tests.
    struct SystemLocales {
        QStringList preferred; // in order of preference ("de-DE", "ru-RU")
        QString primary;       // the primary locale ("en_US")
    };
    static void setSystemLocalesProvider(std::function<SystemLocales()> provider);

    // The language code of a locale name in its canonical form ("iw" -> "he").
    static QString canonicalCode(const QString &localeName);
};
