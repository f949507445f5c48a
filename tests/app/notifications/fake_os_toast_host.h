#pragma once

#include "app/platform/os_toast_host.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTimer>

#include <chrono>

// Records what the toast layer asks of the desktop; ids in `failing` fail to
// show; with `showDelayMs` each toast takes that long, as a desktop may.
class FakeOsToastHost : public OsToastHost {
public:
    struct Toast {
        quint32 toastId;
        QString title;
        QString body;
        QString payload;
    };

    QCoro::Task<bool> show(quint32 toastId, QString title, QString body, QString payload) override
    {
        if (showDelayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(showDelayMs));
        if (failing.contains(toastId))
            co_return false;
        shown.append(Toast{toastId, title, body, payload});
        co_return true;
    }
    QCoro::Task<void> cancelAll() override
    {
        ++cancelled;
        co_return;
    }
    void setBadge(int count) override { badges.append(count); }

    void tap(const QString &payload) { tapped(payload); }

    QList<Toast> shown;
    QList<int> badges;
    QSet<quint32> failing;
    int cancelled = 0;
    int showDelayMs = 0;
};
