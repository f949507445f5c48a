#pragma once

#include "core/utils/named_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <stdexcept>

// The support log of the last 24 hours as one ZIP archive:
// "morlan-logs-" + yyyyMMdd + ".zip" holding "client-info.txt" and every
// support log file (each marked with the log format in its first line), or
// "README.txt" when there are none.
struct SupportLogArchive {
    QString fileName;
    QByteArray bytes;
};

// Prunes and reads the support log files and packs them off the UI thread.
// Throws SupportLogArchiveError when packing fails.
QCoro::Task<SupportLogArchive> buildDailySupportLogZip(QString serverVersion);

// The same work on a given folder and moment; safe on any thread.
SupportLogArchive buildSupportLogArchive(const QString &logDir, const QDateTime &now, const QString &serverVersion);

// "app_version: 1.8.0\napp_type: windows\nserver_version: <version>\n";
// blank values are written as "unknown".
QString buildClientInfoText(const QString &serverVersion);

// The files with the log marker line put in front of every ".log" file that
// does not begin with one; other files pass unchanged.
QList<NamedFile> prefixMorlanLogEntries(const QList<NamedFile> &files);

class SupportLogArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
