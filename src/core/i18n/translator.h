#pragma once

#include "core/i18n/language.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <utility>

// The translation tables of the current language and the lookup by key.
// Texts come from "assets/lang/*_tr.json" beside the program (AppAssets),
// read in a fixed order where later files win. Until the first load every
// lookup answers the missing-key form of its key. Use on the UI thread.
class Translator {
public:
    // Named parameters, applied in list order: each "{name}" in the text is
    // replaced by the value's text form.
    using Params = QList<std::pair<QString, QVariant>>;

    // The translation files in the order they are merged.
    static const QStringList &files();

    // Reads the files off the UI thread, then swaps the tables for `language`
    // in at once. A missing file is skipped; a broken one is skipped and logged.
    // False, with the previous tables kept, when no file could be loaded.
    static QCoro::Task<bool> changeLanguage(Language language);
    // Starts reading the files on a worker; the next change of language
    // takes that read instead of reading again.
    static void preload();

    static QString translate(const QString &key, const Params &params = {});
    // Whether the current tables hold a text for `key` (nothing recorded).
    static bool has(const QString &key);
    // The key's text in a variant ("csv", a language code): the variant's
    // member when non-empty, else its "en" member when non-empty, else translate.
    static QString translateVariant(const QString &key, const QString &variant);
    // The text of a missing key: its "_"-separated words capitalised and
    // joined with blanks ("ws_document_title" -> "Ws Document Title"), or the
    // key itself when a word is empty. Records the key.
    static QString autoTranslate(const QString &key);
    // Records a missing key in the preference "test_tr" (no repeats, in the
    // order first seen, at most maxRecordedMissingKeys entries).
    static void at(const QString &key);

    static constexpr int maxRecordedMissingKeys = 500;

    static bool hasTables();
    // Drops the tables (tests).
    static void reset();

    struct Tables {
        QHash<QString, QString> texts;
        // The whole entry of each key given per variant.
        QHash<QString, QJsonObject> variants;
    };
    // The tables of one parsed file for a language (exposed for tests).
    static Tables tablesFromJson(const QJsonObject &object, const Language &language);
};
