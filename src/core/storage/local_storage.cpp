/*
 * Keeps the preferences as one JSON object in memory and mirrors it to a file; the remembered
 * password goes to a SecretStore instead. Getters read the object directly, while setters change
 * it through put or removeKey, and persist then has runWriter save it and answers with the outcome
 * of that write. init has to finish first: before it, some methods throw and others answer with a
 * default. The shared state has no lock, so only loadFile and writeFile, which work on their
 * arguments alone, are sent to worker threads.
 */
#include "core/storage/local_storage.h"

#include "core/i18n/language.h"
#include "core/storage/keychain_secret_store.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

#include <QCoroFuture>

#include <utility>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcStorage, "morlan.storage")

namespace {

// The open store, one for the process; close() replaces it whole with an empty one.
struct State {
    bool open = false;
    QString path;
    QJsonObject values;
    // Values replaced or removed since `values` was last built afresh.
    int replaced = 0;
    // Shared, so that a secret operation still waiting when the store is closed keeps its
    // SecretStore alive.
    std::shared_ptr<SecretStore> secrets;
};

// A QJsonObject keeps the bytes of every text it was given, the replaced and
// removed ones too, for as long as it lives (the route of the page shown is
// stored at each page switch): after this many replacements the values are
// copied into a new object, which holds only the texts in use.
constexpr int kReplacementsBeforeRebuild = 128;

// The first 127 replacements are only counted; the 128th rebuilds the object and starts the count
// again.
void noteReplaced(State &s) {
    if (++s.replaced < kReplacementsBeforeRebuild)
        return;
    // Each pair is inserted anew because a plain copy of the QJsonObject would share the old
    // storage, unused texts included.
    QJsonObject rebuilt;
    for (auto it = s.values.constBegin(); it != s.values.constEnd(); ++it)
        rebuilt.insert(it.key(), it.value());
    s.values = rebuilt;
    s.replaced = 0;
}

State &state() {
    static State s;
    return s;
}

// Writes the file off the UI thread, one write at a time. Changes made
// while a write runs are gathered into the next one, which snapshots the
// values when it starts; each setter completes with the outcome of the
// first write that holds its change. A waiter awaits a future of its own:
// a waiting coroutine that is destroyed takes its watcher with it, so a
// later write never resumes a frame that is gone.
struct PreferencesWriter {
    struct Waiter {
        quint64 generation;
        std::shared_ptr<QPromise<bool>> promise;
    };

    // `saved` never passes `changed`, and a change is settled once `saved` has reached its
    // generation. Both start at 0, so with nothing changed yet a flush answers true at once.
    quint64 changed = 0; // generation of the last change
    quint64 saved = 0;   // generation the file holds (or failed to take)
    bool lastOk = true;
    bool running = false;
    std::vector<Waiter> waiters;

    // Completes every waiter whose change the file now holds.
    void written(quint64 generation, bool ok) {
        // Waiters leave the list before any of them is completed, so a completion that leads to a
        // new waiter cannot disturb the walk. With waiters of generations 3, 4 and 6, a write of
        // generation 5 completes 3 and 4 and leaves 6.
        std::vector<Waiter> done;
        std::erase_if(waiters, [&](Waiter &waiter) {
            if (waiter.generation > generation)
                return false;
            done.push_back(std::move(waiter));
            return true;
        });
        for (Waiter &waiter : done) {
            waiter.promise->addResult(ok);
            waiter.promise->finish();
        }
    }
};

PreferencesWriter &writer() {
    // Never destroyed: writes may still finish while the process exits.
    static PreferencesWriter *w = new PreferencesWriter;
    return *w;
}

// A plain getter throws this at the call; in a coroutine such as put it reaches whoever awaits the
// task.
void requireOpen() {
    if (!state().open)
        throw LocalStorageException();
}

// An empty `problem` means the values can be used, also when there was no file to read.
struct LoadResult {
    QJsonObject values;
    QString problem;
};

// Runs on a worker thread, so it hands its problem back as text and leaves the logging and the
// shared state to init.
LoadResult loadFile(const QString &path) {
    LoadResult result;
    QFile file(path);
    // No file yet, as on a first start, is not a problem: the store starts empty.
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        result.problem = QStringLiteral("unreadable preferences in ") + path + QStringLiteral(": ") +
                         (error.error != QJsonParseError::NoError ? error.errorString()
                                                                  : QStringLiteral("not a JSON object"));
        // Keep the damaged file for inspection; the next write replaces it.
        const QString kept = path + QStringLiteral(".corrupt");
        // QFile::copy does not overwrite, so the earlier copy has to go first; only the latest
        // damaged file is kept.
        QFile::remove(kept);
        QFile::copy(path, kept);
        return result;
    }
    result.values = doc.object();
    return result;
}

// A read of the default file started before the store is opened (preload),
// with the write generation it was started at.
struct ReadAhead {
    QString path;
    quint64 generation = 0;
    QFuture<LoadResult> reading;
};

ReadAhead &preferencesReadAhead() {
    static ReadAhead ahead;
    return ahead;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a write that fails or is
// cut short leaves the previous preferences whole.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The order matters: commit is reached only when the file was opened and every byte was taken.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcStorage).noquote() << "Could not write preferences to" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

QCoro::Task<void> runWriter() {
    PreferencesWriter &w = writer();
    // Set before the first wait, so that a change made meanwhile finds the writer running and does
    // not start a second one.
    w.running = true;
    while (w.saved < w.changed) {
        // Taken together with the snapshot, before the wait. If `changed` is 7 here and two
        // setters raise it to 9 during the write, `saved` becomes 7 and one more round writes 8
        // and 9 together.
        const quint64 generation = w.changed;
        bool ok = false;
        // With the store closed there is nothing to write: the changes count as failed, so their
        // waiters are answered instead of waiting on.
        if (state().open) {
            // Path and bytes are copies made on this side of the wait, so the worker never touches
            // the shared values.
            const QString path = state().path;
            const QByteArray bytes = QJsonDocument(state().values).toJson(QJsonDocument::Indented);
            ok = co_await QtConcurrent::run(&writeFile, path, bytes);
        }
        // Advances after a failed write too, or the loop would try the same write without end; the
        // values stay in memory and go out with the next change. It is set before the waiters are
        // completed, so code they resume sees the new state.
        w.saved = generation;
        w.lastOk = ok;
        w.written(generation, ok);
    }
    w.running = false;
}

// Completes when the file holds generation `generation`, with that write's outcome.
QCoro::Task<bool> waitForWrite(quint64 generation) {
    PreferencesWriter &w = writer();
    // Already settled: the answer is the outcome of the latest write, which may be a later one
    // than the write that took this generation.
    if (w.saved >= generation)
        co_return w.lastOk;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    w.waiters.push_back({generation, std::move(promise)});
    co_return co_await future;
}

// Call it after the values have changed: an idle writer starts at once and takes its snapshot
// before this function waits. Each call counts as a new generation, even if the values are the
// same as before.
QCoro::Task<bool> persist() {
    PreferencesWriter &w = writer();
    const quint64 generation = ++w.changed;
    if (!w.running)
        detachTask(runWriter());
    co_return co_await waitForWrite(generation);
}

QCoro::Task<bool> put(QString key, QJsonValue value) {
    requireOpen();
    State &s = state();
    // Asked before the insert, which would make the key present in either case.
    const bool replacing = s.values.contains(key);
    s.values.insert(key, value);
    if (replacing)
        noteReplaced(s);
    co_return co_await persist();
}

QCoro::Task<bool> removeKey(QString key) {
    requireOpen();
    State &s = state();
    // Removing an absent key changes nothing but still asks for a write, so the answer tells
    // whether the file could be saved.
    if (s.values.contains(key)) {
        s.values.remove(key);
        noteReplaced(s);
    }
    co_return co_await persist();
}

// None for a missing key and for a value of another type: a stored number is not turned into text.
std::optional<QString> textValue(const QString &key) {
    const QJsonValue v = state().values.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// The text stored under `key` without surrounding blanks; none when absent or blank.
std::optional<QString> trimmedTextValue(const QString &key) {
    const std::optional<QString> text = textValue(key);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Only a JSON true gives true; a missing key or a text such as "true" gives false.
bool boolValue(const QString &key) {
    return state().values.value(key).toBool(false);
}

// Items that are not texts are skipped: ["a", 1, "b"] gives a and b. A stored empty array gives an
// empty list, not none, and getListFilterSet relies on the difference.
std::optional<QStringList> listValue(const QString &key) {
    const QJsonValue v = state().values.value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        if (item.isString())
            list << item.toString();
    }
    return list;
}

QJsonArray toJsonArray(const QStringList &list) {
    QJsonArray array;
    for (const QString &s : list)
        array.append(s);
    return array;
}

} // namespace

QCoro::Task<void> LocalStorage::init() {
    return init(Options{});
}

// Opens the store in three steps: let pending writes land, read the file, then fill State. A call
// on an open store returns without looking at its options.
QCoro::Task<void> LocalStorage::init(Options options) {
    if (state().open)
        co_return;
    const QString path = options.filePath.isEmpty() ? defaultFilePath() : options.filePath;
    std::shared_ptr<SecretStore> secrets =
        options.secrets ? options.secrets : std::make_shared<KeychainSecretStore>();

    // Writes of an earlier store to the same file land first.
    co_await flush();
    // The read started ahead serves when it is of this file and nothing was
    // written since it started.
    const ReadAhead ahead = std::exchange(preferencesReadAhead(), ReadAhead());
    // The read ahead has been taken out of its slot, so it is used at most once. If preload ran at
    // generation 0 and a change has raised it to 1 since, its result may be out of date and the
    // file is read again.
    QFuture<LoadResult> reading = ahead.reading.isValid() && ahead.path == path &&
                                          ahead.generation == writer().changed
                                      ? ahead.reading
                                      : QtConcurrent::run(&loadFile, path);
    const LoadResult loaded = co_await reading;
    if (!loaded.problem.isEmpty())
        qCWarning(lcStorage).noquote() << loaded.problem << "- starting with default preferences";

    // Filled only after the last wait, with no wait in between, so no other code sees a store that
    // is partly set up.
    State &s = state();
    s.path = path;
    s.values = loaded.values;
    s.replaced = 0;
    s.secrets = std::move(secrets);
    s.open = true;

    // The stored interface settings become the current ones (light when
    // absent or unreadable).
    ThemeCustomizer::fromJSON(textValue(kThemeCustomizer).value_or(QString()));
}

// Call it before init to have the file read while the program does other things. It does nothing
// when the store is open, when a read is already held, or while a write may be changing the file.
// It reads the default file, so init with another path does not use it.
void LocalStorage::preload() {
    PreferencesWriter &w = writer();
    if (state().open || preferencesReadAhead().reading.isValid() || w.running)
        return;
    ReadAhead &ahead = preferencesReadAhead();
    ahead.path = defaultFilePath();
    ahead.generation = w.changed;
    ahead.reading = QtConcurrent::run(&loadFile, ahead.path);
}

bool LocalStorage::isInitialized() {
    return state().open;
}

// Does not wait for writes. One already running finishes with its own copy of the data, but
// changes waiting for the next one complete with false, so await flush() first to keep them.
void LocalStorage::close() {
    state() = State{};
}

QString LocalStorage::defaultFilePath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a data location from the system, the file goes to the current folder.
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("preferences.json"));
}

// Waits for the changes made up to this call, not for later ones, and answers with the outcome of
// the write.
QCoro::Task<bool> LocalStorage::flush() {
    co_return co_await waitForWrite(writer().changed);
}

// Only a flag, not who the user is; false when it was never stored or has been removed.
bool LocalStorage::getLoggedInUser() {
    requireOpen();
    return boolValue(kUser);
}

QCoro::Task<bool> LocalStorage::setLoggedInUser(bool loggedIn) {
    return put(kUser, loggedIn);
}

QCoro::Task<bool> LocalStorage::removeLoggedInUser() {
    return removeKey(kUser);
}

std::optional<QString> LocalStorage::getLanguage() {
    requireOpen();
    return textValue(kLangCode);
}

// The code is read before put starts, so the reference to the language is not held while the write
// is awaited.
QCoro::Task<bool> LocalStorage::setLanguage(const Language &language) {
    return put(kLangCode, language.code());
}

std::optional<QString> LocalStorage::getCustomizer() {
    requireOpen();
    return textValue(kThemeCustomizer);
}

QCoro::Task<bool> LocalStorage::setCustomizerJson(QString json) {
    return put(kThemeCustomizer, json);
}

QString LocalStorage::getLastAuthEmail() {
    requireOpen();
    return textValue(kLastAuthEmail).value_or(QString());
}

QCoro::Task<bool> LocalStorage::setLastAuthEmail(QString email) {
    return put(kLastAuthEmail, email);
}

QCoro::Task<QString> LocalStorage::getLastAuthPassword() {
    requireOpen();
    // Held by the coroutine itself, because close() during the wait empties the State.
    std::shared_ptr<SecretStore> secrets = state().secrets;
    try {
        const std::optional<QString> value = co_await secrets->readSecret(kLastAuthPassword);
        // Nothing stored gives an empty text, and so does a store that fails, so the caller cannot
        // tell the two apart except by the log.
        co_return value.value_or(QString());
    } catch (const std::exception &e) {
        qCWarning(lcStorage) << "Remembered password unavailable:" << e.what();
    }
    co_return QString();
}

// Goes straight to the SecretStore and not through the preferences writer, so flush() does not
// wait for it. A failing store gives false instead of an exception.
QCoro::Task<bool> LocalStorage::setLastAuthPassword(QString password) {
    requireOpen();
    std::shared_ptr<SecretStore> secrets = state().secrets;
    try {
        co_await secrets->writeSecret(kLastAuthPassword, password);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcStorage) << "Could not remember the password:" << e.what();
    }
    co_return false;
}

QCoro::Task<bool> LocalStorage::removeLastAuthPassword() {
    requireOpen();
    std::shared_ptr<SecretStore> secrets = state().secrets;
    try {
        co_await secrets->removeSecret(kLastAuthPassword);
        // Also reached when no password was stored, as long as the SecretStore takes the removal
        // of an absent entry as done.
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcStorage) << "Could not forget the password:" << e.what();
    }
    co_return false;
}

bool LocalStorage::getRememberMe() {
    requireOpen();
    return boolValue(kRememberMe);
}

QCoro::Task<bool> LocalStorage::setRememberMe(bool rememberMe) {
    return put(kRememberMe, rememberMe);
}

std::optional<QString> LocalStorage::getLastAppRoute(const std::optional<QString> &userId) {
    // Each user has a route under a key of their own, so without a user id there is nothing to
    // look up. A closed store gives none here instead of throwing.
    if (!state().open || !userId || userId->isEmpty())
        return std::nullopt;
    return trimmedTextValue(kLastAppRoutePrefix + *userId);
}

QCoro::Task<bool> LocalStorage::setLastAppRoute(QString route, std::optional<QString> userId) {
    // False means that nothing was stored; no write is started for it.
    if (!state().open || !userId || userId->isEmpty() || route.isEmpty())
        co_return false;
    co_return co_await put(kLastAppRoutePrefix + *userId, route);
}

std::optional<QString> LocalStorage::getDesktopPushInstallId() {
    if (!state().open)
        return std::nullopt;
    return trimmedTextValue(kDesktopPushInstallId);
}

QCoro::Task<bool> LocalStorage::setDesktopPushInstallId(QString id) {
    requireOpen();
    const QString trimmed = id.trimmed();
    // A blank id is refused and leaves the stored one as it is; getDesktopPushInstallId would read
    // a blank as none.
    if (trimmed.isEmpty())
        co_return false;
    co_return co_await put(kDesktopPushInstallId, trimmed);
}

// The widths are stored as a JSON text inside the preferences, so they are parsed a second time
// here; a text that cannot be parsed gives no widths.
QMap<QString, double> LocalStorage::getColumnWidths(const QString &tableId) {
    requireOpen();
    const std::optional<QString> text = textValue(kColumnWidthsPrefix + tableId);
    if (!text || text->trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    QMap<QString, double> widths;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not a number discards them all: {"a": 120, "b": "x"} gives an empty
        // map, not a width for a alone.
        if (!it.value().isDouble())
            return {};
        widths.insert(it.key(), it.value().toDouble());
    }
    return widths;
}

QCoro::Task<bool> LocalStorage::setColumnWidths(QString tableId, QMap<QString, double> widths) {
    requireOpen();
    QJsonObject object;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        // JSON has no infinity or NaN and Qt writes them as null, which would make getColumnWidths
        // discard the whole table's widths.
        if (std::isfinite(it.value()))
            object.insert(it.key(), it.value());
    }
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    co_return co_await put(kColumnWidthsPrefix + tableId, json);
}

// A closed store and a filter never stored both read as false.
bool LocalStorage::getListFilterBool(const QString &name) {
    if (!state().open)
        return false;
    return boolValue(kListFilterPrefix + name);
}

QCoro::Task<bool> LocalStorage::setListFilterBool(QString name, bool value) {
    if (!state().open)
        co_return false;
    co_return co_await put(kListFilterPrefix + name, value);
}

QSet<QString> LocalStorage::getListFilterSet(const QString &name, const QSet<QString> &allowed,
                                             const QSet<QString> &defaults) {
    if (!state().open)
        return defaults;
    const std::optional<QStringList> stored = listValue(kListFilterPrefix + name);
    // The defaults serve only when no list is stored. A stored empty list stays empty, so a user
    // who cleared the filter does not get the defaults back.
    if (!stored)
        return defaults;
    QSet<QString> result;
    for (const QString &value : *stored) {
        // Values no longer allowed are dropped: a stored ["a", "x"] with a and b allowed gives a.
        if (allowed.contains(value))
            result.insert(value);
    }
    return result;
}

QCoro::Task<bool> LocalStorage::setListFilterSet(QString name, QSet<QString> values) {
    if (!state().open)
        co_return false;
    // The order of a QSet is not fixed, so sorting makes the same set give the same text in the
    // file.
    QStringList sorted(values.cbegin(), values.cend());
    std::sort(sorted.begin(), sorted.end());
    co_return co_await put(kListFilterPrefix + name, toJsonArray(sorted));
}

// The key is used as given, in the same object as the other preferences, so it has to differ from
// theirs.
std::optional<QStringList> LocalStorage::getStringList(const QString &key) {
    requireOpen();
    return listValue(key);
}

QCoro::Task<bool> LocalStorage::setStringList(QString key, QStringList values) {
    return put(key, toJsonArray(values));
}

