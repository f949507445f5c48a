#pragma once

#include "core/logs/network_debug_log_store.h"

#include <QString>
#include <QStringList>

// Collects the network log's formatted entries while it lives.
class LogCapture {
public:
    LogCapture() {
        NetworkDebugLogStore::instance().setWriter([this](const QString &entry) { entries.append(entry); });
    }
    ~LogCapture() { NetworkDebugLogStore::instance().setWriter({}); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The entries of one kind ("REQ", "RES", "ERR").
    QStringList ofKind(const QString &kind) const {
        QStringList out;
        for (const QString &e : entries) {
            if (e.startsWith(kind + QLatin1Char(' ')))
                out.append(e);
        }
        return out;
    }

    QString all() const { return entries.join(QLatin1Char('\n')); }

    // The replies and failures of `method` ("IssuesService.ListMyIssues")
    // the client has taken. The reply is logged as the awaiting coroutines
    // resume, so by the time a test sees it counted they have run on to
    // their next wait: a test that closed a page while the call was out
    // waits for this, and the code that ran after the reply has run.
    int replies(const QString &method) const {
        const QString line = QStringLiteral("\ngRPC ") + method + QLatin1Char(' ');
        int n = 0;
        for (const QString &e : ofKind(QStringLiteral("RES")))
            n += e.contains(line) ? 1 : 0;
        return n;
    }

    QStringList entries;
};
