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

    QStringList entries;
};
