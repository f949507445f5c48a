#pragma once

#include "core/config/app_clock.h"
#include "core/utils/named_file.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// The hourly support log files: "support_" + yyyyMMdd + "_" + HH + ".log"
// (local time) in logs/support under the application data folder, kept for
// 24 hours. Entries are appended through one chain, so they reach the files
// one write at a time in the order they were logged, off the UI thread.
// Call these on the UI thread.
class SupportLogFiles {
public:
    static constexpr qint64 retentionSeconds = 86400;

    // The folder of the files, resolved and created on first use.
    static QString directory();
    // Another folder (tests); empty restores the default.
    static void setDirectory(const QString &dir);
    // The clock that dates entries and pruning (tests); none restores the system clock.
    static void setClock(AppClock clock);
    static QDateTime now();

    // The file name of the hour that holds `localTime`.
    static QString fileNameFor(const QDateTime &localTime);
    // The local hour a support file name stands for, or none when the name
    // is not "support_" + yyyyMMdd_HH + ".log" with a valid date and hour.
    static std::optional<QDateTime> hourOfFileName(const QString &name);
    // Whether the name is one the read-back returns ("support_*.log").
    static bool looksLikeSupportLog(const QString &name);

    // Completes when every entry queued so far has been written.
    static QFuture<void> flush();

    // Prune and read-back on a given folder; safe on any thread.
    static void pruneIn(const QString &dir, const QDateTime &now);
    static QList<NamedFile> readFrom(const QString &dir, const QDateTime &now);
};

// Queues the entry for the file of the current hour (followed by an empty
// line); failures only lose the entry.
void appendSupportLogLine(const QString &entry);

// Deletes the support files whose hour lies 24 hours or more before `now`.
// Never fails.
void pruneSupportLogFiles(const QDateTime &now);

// Prunes, then returns every "support_*.log" file ordered by name; an empty
// list when there are none or anything fails. Does not wait for queued writes.
QList<NamedFile> readSupportLogFiles();
