/*
 * Reads the JSON files of both catalogs on a worker thread and turns them into hashes of texts for
 * one language. The raw objects hold every language, so a read can start before the language is
 * known; changeLanguage() takes such a read or starts its own, then picks the texts. Each hash is
 * built whole before it replaces the member, so lookups see either the old catalog or the new one.
 * Errors are replaced before events are checked, which is why a failure can leave the two in
 * different languages.
 */
#include "core/messages/app_message_catalog.h"

#include "core/config/app_assets.h"
#include "core/utils/json_text.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QtConcurrent>

#include <QCoroFuture>

#include <utility>

Q_LOGGING_CATEGORY(lcCatalog, "morlan.messages")

namespace {

// The asset path names the file in a reported problem; the absolute path is the one opened.
struct CatalogFile {
    QString assetPath;
    QString absolutePath;
};

struct ReadOutcome {
    QList<QJsonObject> objects; // in file order
    QString problem;            // set when a file is not a JSON object
};

// The catalog's files: the assets in its folder with its ending, else those
// of the fixed list that exist; sorted, without repeats.
QList<CatalogFile> catalogFiles(const QString &dir, const QString &ending, const QStringList &fallback) {
    // The fixed list counts only when the folder listing gives nothing; one listed file is enough
    // to leave it out.
    QStringList paths = AppAssets::list(dir, ending);
    if (paths.isEmpty()) {
        for (const QString &path : fallback) {
            // A missing fallback file is skipped rather than reported. If none exists the list is
            // empty, and the load succeeds with an empty catalog.
            if (QFile::exists(AppAssets::absolutePath(path)))
                paths << path;
        }
    }
    // The order decides which file wins when two hold the same key: the later one replaces the
    // earlier, so "user_err.json" overrides "auth_err.json".
    paths.sort();
    paths.removeDuplicates();
    QList<CatalogFile> files;
    for (const QString &path : paths)
        files.append({path, AppAssets::absolutePath(path)});
    return files;
}

// Stops at the first file that can't be opened, parsed or taken as an object. Objects read before
// it stay in the outcome, so the caller must check `problem` before using them.
ReadOutcome readObjects(const QList<CatalogFile> &files) {
    ReadOutcome outcome;
    for (const CatalogFile &file : files) {
        QFile f(file.absolutePath);
        if (!f.open(QIODevice::ReadOnly)) {
            outcome.problem = file.assetPath + QStringLiteral(": ") + f.errorString();
            return outcome;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            outcome.problem = file.assetPath + QStringLiteral(": ") +
                              (error.error != QJsonParseError::NoError ? error.errorString()
                                                                       : QStringLiteral("not a JSON object"));
            return outcome;
        }
        outcome.objects << doc.object();
    }
    return outcome;
}

// The text in the language asked for, else the English one, else the key itself. A JSON null
// counts as absent and moves on to the next choice.
QString entryText(const QJsonObject &entry, const QString &key, const Language &language) {
    const QJsonValue own = entry.value(language.code());
    if (!own.isUndefined() && !own.isNull())
        return jsonValueText(own);
    const QJsonValue en = entry.value(QStringLiteral("en"));
    if (!en.isUndefined() && !en.isNull())
        return jsonValueText(en);
    return key;
}

} // namespace

AppMessageCatalog &AppMessageCatalog::instance() {
    static AppMessageCatalog catalog;
    return catalog;
}

const QStringList &AppMessageCatalog::fallbackErrorFiles() {
    static const QStringList files = {
        QStringLiteral("assets/errors/common_err.json"), QStringLiteral("assets/errors/auth_err.json"),
        QStringLiteral("assets/errors/user_err.json"),   QStringLiteral("assets/errors/root_err.json"),
        QStringLiteral("assets/errors/documents_err.json"), QStringLiteral("assets/errors/issues_err.json"),
    };
    return files;
}

const QStringList &AppMessageCatalog::fallbackEventFiles() {
    static const QStringList files = {
        QStringLiteral("assets/event/auth_event.json"),
        QStringLiteral("assets/event/issues_event.json"),
    };
    return files;
}

// Values that are not objects are skipped without failing the file, so one bad entry costs only
// itself.
QHash<QString, AppErrorMessage> AppMessageCatalog::errorsFromJson(const QJsonObject &object,
                                                                  const Language &language) {
    QHash<QString, AppErrorMessage> errors;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            continue;
        errors.insert(it.key(), AppErrorMessage{it.key(), entryText(it.value().toObject(), it.key(), language)});
    }
    return errors;
}

QHash<QString, AppEventMessage> AppMessageCatalog::eventsFromJson(const QJsonObject &object,
                                                                  const Language &language) {
    QHash<QString, AppEventMessage> events;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        AppEventMessage event;
        event.key = it.key();
        event.text = entryText(entry, it.key(), language);
        // Only the JSON value true shows an event; the string "true", the number 1 or a missing
        // field leave it hidden.
        event.view = entry.value(QStringLiteral("view")) == QJsonValue(true);
        const QJsonValue stat = entry.value(QStringLiteral("stat"));
        // Case is ignored, so "WARN" gives warn. A missing field, another type or any other word
        // gives info.
        const QString statText = stat.isString() ? stat.toString().toLower() : QString();
        event.stat = (statText == QLatin1String("warn") || statText == QLatin1String("warning"))
                         ? AppMessageStatus::warn
                         : AppMessageStatus::info;
        events.insert(it.key(), event);
    }
    return events;
}

namespace {

struct CatalogRead {
    ReadOutcome errors;
    ReadOutcome events;
};

// Runs on a worker thread, so it returns plain data and leaves the catalog's members to
// changeLanguage().
CatalogRead readCatalog() {
    return {readObjects(catalogFiles(QStringLiteral("assets/errors/"), QStringLiteral("_err.json"),
                                     AppMessageCatalog::fallbackErrorFiles())),
            readObjects(catalogFiles(QStringLiteral("assets/event/"), QStringLiteral("_event.json"),
                                     AppMessageCatalog::fallbackEventFiles()))};
}

// A read started ahead of the first change of language.
QFuture<CatalogRead> &catalogReadAhead() {
    // A default-constructed future is not valid, which is how callers tell that no read is waiting
    // to be taken.
    static QFuture<CatalogRead> future;
    return future;
}

} // namespace

// A repeated call does nothing while an earlier read is still waiting to be taken. Nothing locks
// the shared future, so call it on the same thread as changeLanguage().
void AppMessageCatalog::preload() {
    if (!catalogReadAhead().isValid())
        catalogReadAhead() = QtConcurrent::run(&readCatalog);
}

QCoro::Task<bool> AppMessageCatalog::changeLanguage(Language language) {
    // Taking the future out before the wait leaves an invalid one behind, so the next change of
    // language reads the files again instead of reusing old contents.
    QFuture<CatalogRead> reading = std::exchange(catalogReadAhead(), QFuture<CatalogRead>());
    if (!reading.isValid())
        reading = QtConcurrent::run(&readCatalog);
    // Other code can run during this wait and still finds the previous catalogs.
    const CatalogRead read = co_await reading;

    if (!read.errors.problem.isEmpty()) {
        qCWarning(lcCatalog).noquote() << "Error catalog not loaded:" << read.errors.problem;
        co_return false;
    }
    QHash<QString, AppErrorMessage> errors;
    // Inserting a whole hash replaces entries with equal keys, so later files win.
    for (const QJsonObject &object : read.errors.objects)
        errors.insert(errorsFromJson(object, language));
    _errors = errors;

    if (!read.events.problem.isEmpty()) {
        qCWarning(lcCatalog).noquote() << "Event catalog not loaded:" << read.events.problem;
        co_return false;
    }
    QHash<QString, AppEventMessage> events;
    for (const QJsonObject &object : read.events.objects)
        events.insert(eventsFromJson(object, language));
    _events = events;
    co_return true;
}

std::optional<QString> AppMessageCatalog::textByErrorKey(const QString &key) const {
    const auto it = _errors.constFind(key);
    if (it == _errors.constEnd())
        return std::nullopt;
    return it->text;
}

// Returns hidden events too; resolveEvent() is what checks `view`.
std::optional<AppEventMessage> AppMessageCatalog::eventByKey(const QString &key) const {
    const auto it = _events.constFind(key);
    if (it == _events.constEnd())
        return std::nullopt;
    return *it;
}

void AppMessageCatalog::clear() {
    _errors.clear();
    _events.clear();
}
