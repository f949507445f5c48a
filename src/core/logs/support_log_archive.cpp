/*
 * Packs the recent support logs and a short client description into a ZIP held in memory. The
 * coroutine reads the folder and clock first, then runs the blocking pruning, reading and zipping
 * on a pool thread, and hands back the archive or throws. Nothing here flushes the write queue, so
 * a caller that needs the newest entries has to await SupportLogFiles::flush first.
 */
#include "core/logs/support_log_archive.h"

#include "core/config/app_config.h"
#include "core/logs/support_log_files.h"
#include "core/logs/morlan_log_marker.h"
#include "core/utils/zip_named_files.h"

#include <QtConcurrent>

#include <QCoroFuture>

#include <variant>

namespace {

QString orUnknown(const QString &value) {
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("unknown") : trimmed;
}

using Outcome = std::variant<SupportLogArchive, QString>;

// Carries a failure back from the pool thread as text. QtConcurrent passes on only QException
// types unchanged, so the message is caught here and thrown again by the coroutine as
// SupportLogArchiveError.
Outcome buildOutcome(const QString &dir, const QDateTime &now, const QString &serverVersion) {
    try {
        return buildSupportLogArchive(dir, now, serverVersion);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

QString buildClientInfoText(const QString &serverVersion) {
    return QStringLiteral("app_version: ") + orUnknown(AppConfig::appVersion()) + QLatin1Char('\n') +
           QStringLiteral("app_type: ") + orUnknown(AppConfig::appPlatform()) + QLatin1Char('\n') +
           QStringLiteral("server_version: ") + orUnknown(serverVersion) + QLatin1Char('\n');
}

QList<NamedFile> prefixMorlanLogEntries(const QList<NamedFile> &files) {
    QList<NamedFile> result;
    result.reserve(files.size());
    for (const NamedFile &file : files) {
        // The extension is matched in any case, and a file that already starts with a marker is
        // left alone, so a second pass adds nothing.
        if (file.name.endsWith(QLatin1String(".log"), Qt::CaseInsensitive) &&
            !parseMorlanLogMarker(QString::fromUtf8(file.bytes)).has_value()) {
            result.append(NamedFile{morlanLogMarkerBytes() + file.bytes, file.name});
        } else {
            result.append(file);
        }
    }
    return result;
}

SupportLogArchive buildSupportLogArchive(const QString &logDir, const QDateTime &now, const QString &serverVersion) {
    const QList<NamedFile> logs = SupportLogFiles::readFrom(logDir, now);
    SupportLogArchive archive;
    archive.fileName = QStringLiteral("morlan-logs-") + now.toLocalTime().toString(QStringLiteral("yyyyMMdd")) +
                       QStringLiteral(".zip");
    QList<NamedFile> members{NamedFile{buildClientInfoText(serverVersion).toUtf8(), QStringLiteral("client-info.txt")}};
    if (logs.isEmpty())
        members.append(NamedFile{QByteArrayLiteral("No application logs were recorded in the last 24 hours.\n"),
                                 QStringLiteral("README.txt")});
    else
        members.append(prefixMorlanLogEntries(logs));
    try {
        archive.bytes = zipNamedFiles(members);
    } catch (const ZipWriteError &e) {
        throw SupportLogArchiveError(e.what());
    }
    return archive;
}

QCoro::Task<SupportLogArchive> buildDailySupportLogZip(QString serverVersion) {
    // Both are read before the work leaves this thread, because the configuration behind them is a
    // static without a lock.
    const QString dir = SupportLogFiles::directory();
    const QDateTime now = SupportLogFiles::now();
    const Outcome outcome = co_await QtConcurrent::run(&buildOutcome, dir, now, serverVersion);
    if (const auto *error = std::get_if<QString>(&outcome))
        throw SupportLogArchiveError(error->toStdString());
    co_return std::get<SupportLogArchive>(outcome);
}
