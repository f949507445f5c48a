#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// The desktop's notification facility and the taskbar badge as the OS toast
// layer drives them. The Linux form talks to the session's notification
// service; tests use a fake that records what was shown.
class OsToastHost {
public:
    virtual ~OsToastHost() = default;

    // Shows one toast; true when the desktop took it. `toastId` is stable
    // for one notification id, so a second show replaces the first.
    virtual QCoro::Task<bool> show(quint32 toastId, QString title, QString body, QString payload) = 0;
    // Removes every toast this program has shown.
    virtual QCoro::Task<void> cancelAll() = 0;
    // The unread count on the program's taskbar or dock entry; 0 clears it.
    virtual void setBadge(int count) = 0;

    // Called with the payload of a toast the user activated.
    void setTapHandler(std::function<void(const QString &payload)> handler) { _onTap = std::move(handler); }

protected:
    void tapped(const QString &payload)
    {
        if (_onTap)
            _onTap(payload);
    }

private:
    std::function<void(const QString &)> _onTap;
};
