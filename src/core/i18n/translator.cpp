/*
 * Loads the translation files into one immutable set of tables and answers lookups from it.
 * Reading and parsing run on a worker, started early by preload or else by changeLanguage, which
 * merges the results after its co_await. The current set sits behind one shared pointer that the
 * lookups read, so tables are replaced whole and not edited in place. A key missing from them is
 * turned into readable words and noted in local storage.
 */
#include "core/i18n/translator.h"

#include "core/config/app_assets.h"
#include "core/storage/local_storage.h"
#include "core/utils/detach_task.h"
#include "core/utils/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <QCoroFuture>

#include <memory>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcLanguage)

namespace {

// Null until the first successful change of language and again after reset, so lookups test it
// before use.
std::shared_ptr<const Translator::Tables> &currentTables() {
    static std::shared_ptr<const Translator::Tables> tables;
    return tables;
}

// `found` counts the files that could be opened, broken ones included, and `loaded` only those
// merged: 12 found with 0 loaded means that every file was broken.
struct LoadOutcome {
    Translator::Tables tables;
    int loaded = 0;
    int found = 0;
    QStringList problems;
};

// One translation file as read: missing, not JSON, or its object.
struct FileRead {
    QString assetPath;
    bool found = false;
    QJsonObject object;
    QString problem;
};

// Runs on a worker, so problems are only collected here and logged once the coroutine resumes. The
// result keeps the order of files(), on which the later-wins merge depends.
QList<FileRead> readFiles() {
    QList<FileRead> reads;
    for (const QString &assetPath : Translator::files()) {
        FileRead read;
        read.assetPath = assetPath;
        QFile file(AppAssets::absolutePath(assetPath));
        if (file.open(QIODevice::ReadOnly)) {
            read.found = true;
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            if (error.error != QJsonParseError::NoError)
                read.problem = assetPath + QStringLiteral(": ") + error.errorString();
            else if (!doc.isObject())
                read.problem = assetPath + QStringLiteral(": not a JSON object");
            else
                read.object = doc.object();
        }
        reads << read;
    }
    return reads;
}

// A read started ahead of the first change of language.
QFuture<QList<FileRead>> &translationsReadAhead() {
    // A default-constructed future is not valid, which stands for "no read waiting".
    static QFuture<QList<FileRead>> future;
    return future;
}

QString valueText(const QJsonValue &v) {
    return jsonValueText(v);
}

// Adds one file's entries for a language; later entries win.
void addTables(Translator::Tables &tables, const QJsonObject &object, const Language &language) {
    const QString code = language.code();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &key = it.key();
        const QJsonValue value = it.value();
        // The key stays as its own text when the entry is neither an object nor an array, or holds
        // nothing usable for the language.
        QString text = key;
        if (value.isObject()) {
            const QJsonObject entry = value.toObject();
            const QJsonValue own = entry.value(code);
            const QJsonValue en = entry.value(QStringLiteral("en"));
            // In Russian, {"en": "Save"} gives "Save". Only an absent or null member falls
            // through; an empty string counts as a text here.
            if (!own.isUndefined() && !own.isNull())
                text = valueText(own);
            else if (!en.isUndefined() && !en.isNull())
                text = valueText(en);
            // translateVariant may ask for members other than the current language, so the entry
            // is kept whole.
            tables.variants.insert(key, entry);
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            // The list form has no English fallback: ["Save"] with index 1 leaves the key as the
            // text.
            if (language.index >= 0 && language.index < array.size() && !array.at(language.index).isNull())
                text = valueText(array.at(language.index));
        }
        tables.texts.insert(key, text);
    }
}

// Missing files are skipped silently, broken ones with a problem.
LoadOutcome tablesOf(const QList<FileRead> &reads, const Language &language) {
    LoadOutcome outcome;
    for (const FileRead &read : reads) {
        if (!read.found)
            continue;
        ++outcome.found;
        if (!read.problem.isEmpty()) {
            outcome.problems << read.problem;
            continue;
        }
        addTables(outcome.tables, read.object, language);
        ++outcome.loaded;
    }
    return outcome;
}

} // namespace

const QStringList &Translator::files() {
    static const QStringList list = {
        QStringLiteral("assets/lang/01_csv_tr.json"),     QStringLiteral("assets/lang/1_button_tr.json"),
        QStringLiteral("assets/lang/1_general_tr.json"),  QStringLiteral("assets/lang/1_auth_tr.json"),
        QStringLiteral("assets/lang/1_admin_tr.json"),    QStringLiteral("assets/lang/1_units_tr.json"),
        QStringLiteral("assets/lang/1_products_tr.json"), QStringLiteral("assets/lang/1_profile_tr.json"),
        QStringLiteral("assets/lang/1_report_tr.json"),   QStringLiteral("assets/lang/tools_tr.json"),
        QStringLiteral("assets/lang/1_ws_features_tr.json"), QStringLiteral("assets/lang/1_support_tr.json"),
    };
    return list;
}

Translator::Tables Translator::tablesFromJson(const QJsonObject &object, const Language &language) {
    Tables tables;
    addTables(tables, object, language);
    return tables;
}

void Translator::preload() {
    // A second call while a read is still waiting to be taken starts nothing.
    if (!translationsReadAhead().isValid())
        translationsReadAhead() = QtConcurrent::run(&readFiles);
}

QCoro::Task<bool> Translator::changeLanguage(Language language) {
    // Taking the future leaves an invalid one behind, so a read-ahead serves one change of
    // language and the next change reads the files afresh.
    QFuture<QList<FileRead>> reading = std::exchange(translationsReadAhead(), QFuture<QList<FileRead>>());
    if (!reading.isValid())
        reading = QtConcurrent::run(&readFiles);
    const QList<FileRead> reads = co_await reading;
    const LoadOutcome outcome = tablesOf(reads, language);
    for (const QString &problem : outcome.problems)
        qCWarning(lcLanguage).noquote() << "Skipped a broken translation file:" << problem;
    if (outcome.found == 0) {
        qCWarning(lcLanguage).noquote() << "No translation files found by pattern *_tr.json in assets/lang/.";
        co_return false;
    }
    if (outcome.loaded == 0)
        co_return false;
    // Reached only when at least one file was merged; the returns above leave the old tables in
    // use.
    currentTables() = std::make_shared<const Tables>(outcome.tables);
    co_return true;
}

bool Translator::has(const QString &key) {
    const auto &tables = currentTables();
    return tables && tables->texts.contains(key);
}

bool Translator::hasTables() {
    return currentTables() != nullptr;
}

void Translator::reset() {
    currentTables().reset();
}

QString Translator::translate(const QString &key, const Params &params) {
    const auto &tables = currentTables();
    QString text;
    if (tables) {
        const auto it = tables->texts.constFind(key);
        // Only an absent key goes to autoTranslate; a stored empty text is returned as it is.
        text = it != tables->texts.constEnd() ? *it : autoTranslate(key);
    } else {
        text = autoTranslate(key);
    }
    // With the pair "count" and 5, "{count} left" becomes "5 left". A placeholder without a
    // matching parameter stays in the text.
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return text;
}

QString Translator::translateVariant(const QString &key, const QString &variant) {
    const auto &tables = currentTables();
    if (tables) {
        const auto it = tables->variants.constFind(key);
        if (it != tables->variants.constEnd()) {
            // An absent member reads as empty text, so the two checks below treat absent and empty
            // alike.
            const auto member = [&it](const QString &name) {
                return it->contains(name) ? valueText(it->value(name)) : QString();
            };
            const QString own = member(variant);
            if (!own.isEmpty())
                return own;
            const QString en = member(QStringLiteral("en"));
            if (!en.isEmpty())
                return en;
        }
    }
    return translate(key);
}

QString Translator::autoTranslate(const QString &key) {
    // Comes before the split, so that keys returned unchanged are recorded too.
    at(key);
    const QStringList parts = key.split(QLatin1Char('_'));
    QStringList words;
    for (const QString &part : parts) {
        // "a__b" splits into "a", "" and "b", so it comes back unchanged, as does an empty key.
        if (part.isEmpty())
            return key;
        words << part.left(1).toUpper() + part.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

void Translator::at(const QString &key) {
    try {
        // A lookup may come before the storage is ready; its key then goes unrecorded.
        if (!LocalStorage::isInitialized())
            return;
        QStringList recorded = LocalStorage::getStringList(LocalStorage::kTestTr).value_or(QStringList());
        // Each new key rewrites the whole stored list, so repeats and a full list leave before any
        // write.
        if (recorded.contains(key) || recorded.size() >= maxRecordedMissingKeys)
            return;
        recorded << key;
        // The write is asynchronous and a lookup cannot wait for it, so it runs detached.
        detachTask(LocalStorage::setStringList(LocalStorage::kTestTr, recorded));
    } catch (...) {
        // Recording is a diagnostic; the lookup goes on.
    }
}
