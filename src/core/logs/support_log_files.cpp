#include "core/logs/support_log_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

struct Config {
    QString customDir;
    QString resolvedDir;
    AppClock clock;
};

Config &config() {
    static Config c;
    return c;
}

QThreadPool &writerPool() {
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(5000);
        // The pool is never destroyed, so its thread would still be writing
        // while the process exits and tears down what the write uses. The
        // entries queued so far are written before the application object
        // goes away.
        qAddPostRoutine([] { writerPool().waitForDone(); });
        return p;
    }();
    return *pool;
}

QString defaultDirectory() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::currentPath();
    return QDir(base).filePath(QStringLiteral("logs/support"));
}

void writeEntry(const QString &dir, const QDateTime &moment, const QByteArray &bytes) {
    if (!QDir().mkpath(dir))
        return;
    SupportLogFiles::pruneIn(dir, moment);
    QFile file(QDir(dir).filePath(SupportLogFiles::fileNameFor(moment)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(bytes);
}

// What the writer thread does next: write an entry, or, for a flush, tell
// the waiting side that everything queued before has been done.
struct WriteJob {
    QString dir;
    QDateTime moment;
    QByteArray bytes;
    std::shared_ptr<QPromise<void>> done;
};

// Jobs leave in the order they came. One drain runs at a time on the pool's
// single thread; a flush is a promise rather than a pool job, so nobody
// waiting on it can take it out of the queue ahead of the entries.
struct WriteQueue {
    QMutex mutex;
    QList<WriteJob> jobs;
    bool draining = false;
};

WriteQueue &writeQueue() {
    static WriteQueue q;
    return q;
}

void drain() {
    WriteQueue &q = writeQueue();
    for (;;) {
        WriteJob job;
        {
            QMutexLocker lock(&q.mutex);
            if (q.jobs.isEmpty()) {
                q.draining = false;
                return;
            }
            job = q.jobs.takeFirst();
        }
        if (job.done) {
            job.done->finish();
            continue;
        }
        try {
            writeEntry(job.dir, job.moment, job.bytes);
        } catch (...) {
            // A lost entry must not stop the ones after it.
        }
    }
}

void enqueue(WriteJob job) {
    WriteQueue &q = writeQueue();
    QMutexLocker lock(&q.mutex);
    q.jobs.append(std::move(job));
    if (q.draining)
        return;
    q.draining = true;
    lock.unlock();
    writerPool().start(&drain);
}

} // namespace

QString SupportLogFiles::directory() {
    Config &c = config();
    if (c.resolvedDir.isEmpty()) {
        c.resolvedDir = c.customDir.isEmpty() ? defaultDirectory() : c.customDir;
        QDir().mkpath(c.resolvedDir);
    }
    return c.resolvedDir;
}

void SupportLogFiles::setDirectory(const QString &dir) {
    config().customDir = dir;
    config().resolvedDir.clear();
}

void SupportLogFiles::setClock(AppClock clock) {
    config().clock = std::move(clock);
}

QDateTime SupportLogFiles::now() {
    const AppClock &clock = config().clock;
    const qint64 micros = clock ? clock() : systemNowMicros();
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
}

QString SupportLogFiles::fileNameFor(const QDateTime &localTime) {
    const QDateTime t = localTime.toLocalTime();
    return QStringLiteral("support_") + t.toString(QStringLiteral("yyyyMMdd_HH")) + QStringLiteral(".log");
}

bool SupportLogFiles::looksLikeSupportLog(const QString &name) {
    return name.startsWith(QLatin1String("support_")) && name.endsWith(QLatin1String(".log"));
}

std::optional<QDateTime> SupportLogFiles::hourOfFileName(const QString &name) {
    static const QRegularExpression middle(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})_(\\d{2})$"));
    if (!looksLikeSupportLog(name))
        return std::nullopt;
    const QString mid = name.mid(8, name.size() - 8 - 4);
    const QRegularExpressionMatch m = middle.match(mid);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt();
    if (!date.isValid() || hour > 23)
        return std::nullopt;
    return QDateTime(date, QTime(hour, 0), Qt::LocalTime);
}

QFuture<void> SupportLogFiles::flush() {
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    enqueue(WriteJob{{}, {}, {}, std::move(done)});
    return future;
}

void SupportLogFiles::pruneIn(const QString &dir, const QDateTime &now) {
    const QDir d(dir);
    if (!d.exists())
        return;
    const QDateTime limit = now.addSecs(-retentionSeconds);
    const QStringList names = d.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const std::optional<QDateTime> hour = hourOfFileName(name);
        if (hour && *hour <= limit)
            QFile::remove(d.filePath(name));
    }
}

QList<NamedFile> SupportLogFiles::readFrom(const QString &dir, const QDateTime &now) {
    pruneIn(dir, now);
    const QDir d(dir);
    if (!d.exists())
        return {};
    QStringList names = d.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System, QDir::Name);
    std::sort(names.begin(), names.end());
    QList<NamedFile> files;
    for (const QString &name : names) {
        if (!looksLikeSupportLog(name))
            continue;
        QFile file(d.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        files.append(NamedFile{file.readAll(), name});
    }
    return files;
}

void appendSupportLogLine(const QString &entry) {
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // The folder and the clock are read on the UI thread; the entry is queued there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [entry] { appendSupportLogLine(entry); },
                                  Qt::QueuedConnection);
        return;
    }
    enqueue(WriteJob{SupportLogFiles::directory(), SupportLogFiles::now(),
                     entry.toUtf8() + QByteArrayLiteral("\n\n"), nullptr});
}

void pruneSupportLogFiles(const QDateTime &now) {
    SupportLogFiles::pruneIn(SupportLogFiles::directory(), now);
}

QList<NamedFile> readSupportLogFiles() {
    return SupportLogFiles::readFrom(SupportLogFiles::directory(), SupportLogFiles::now());
}
