#pragma once

#include "app/platform/os_toast_host.h"

#include <QHash>
#include <QObject>

class QDBusConnection;

// Toasts through the freedesktop notifications service on the session bus
// ("org.freedesktop.Notifications"), and the unread count through the
// launcher-entry signal of the Unity launcher API, which docks such as KDE
// Plasma's task manager, Ubuntu's dock and Dash to Dock read. Without a
// session bus nothing is shown and `show` answers false.
class DbusOsToastHost : public QObject, public OsToastHost {
    Q_OBJECT

public:
    // `desktopEntry`: the program's .desktop file name, for the dock badge
    // (the notifications name the entry without ".desktop").
    explicit DbusOsToastHost(QString appName, QString desktopEntry, QObject *parent = nullptr);

    QCoro::Task<bool> show(quint32 toastId, QString title, QString body, QString payload) override;
    QCoro::Task<void> cancelAll() override;
    void setBadge(int count) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    void listen(QDBusConnection &bus);

    QString _appName;
    // The desktop entry's name without ".desktop".
    QString _desktopEntry;
    // Toast identity -> the desktop's notification id, and back to payloads.
    QHash<quint32, uint> _desktopIds;
    QHash<uint, QString> _payloads;
    bool _listening = false;
};
