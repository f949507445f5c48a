// The desktop toast host over a real session bus, with a notification
// server of the test's own on it. Skipped without a session bus; CTest runs
// it under dbus-run-session.

#include "app/platform/dbus_os_toast_host.h"

#include "support/coro.h"
#include "support/wait.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

// Takes the server's place on the bus and records the calls. The class info gives its slots the
// interface name that clients address, and the slot signatures decide the D-Bus signatures, so
// changing a parameter type would stop calls from matching.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Received> received;
    QList<uint> closed;

public Q_SLOTS:
    uint Notify(const QString &app, uint replaces, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        received.append({app, replaces, summary, body, actions, hints});
        // A replacing call keeps its id; a new one gets the list size after the append, so the
        // first toast is number 1. The later checks rely on that id.
        return replaces != 0 ? replaces : uint(received.size());
    }
    void CloseNotification(uint id) { closed.append(id); }
};

// What a dock reads: the launcher entries' updates.
class LauncherDock : public QObject {
    Q_OBJECT

public:
    QStringList entries;
    QList<qint64> counts;

public Q_SLOTS:
    void update(const QString &entry, const QVariantMap &properties)
    {
        entries << entry;
        // A missing count reads as 0, so an update without one is still recorded.
        counts << properties.value(QStringLiteral("count")).toLongLong();
    }
};

} // namespace

TEST(DbusOsToastHost, ADesktopNotificationIsReceivedAndItsActivationOpens) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    NotificationServer server;
    // The object is registered before the name is claimed, so a client that finds the name also
    // finds something to answer it.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                   QDBusConnection::ExportAllSlots));
    if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        GTEST_SKIP() << "a notification service already runs on this bus";

    DbusOsToastHost host(QStringLiteral("Морлан"), QStringLiteral("morlan-client.desktop"));
    QStringList opened;
    host.setTapHandler([&](const QString &payload) { opened << payload; });

    EXPECT_TRUE(morlan::test::runSync(host.show(7, QStringLiteral("Title"), QStringLiteral("a <b>body</b>"),
                                                QStringLiteral("{\"id\":\"n1\"}"))));
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_EQ(server.received[0].app, QStringLiteral("Морлан"));
    EXPECT_EQ(server.received[0].summary, QStringLiteral("Title"));
    // The body may carry markup under the notification protocol, so the host escapes it and the
    // tags show as plain text.
    EXPECT_EQ(server.received[0].body, QStringLiteral("a &lt;b&gt;body&lt;/b&gt;"));
    EXPECT_TRUE(server.received[0].actions.contains(QStringLiteral("default")));
    // The notification names the desktop entry without ".desktop"; the
    // launcher entry is the file's name.
    EXPECT_EQ(server.received[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("morlan-client"));
    LauncherDock dock;
    // Empty service and path accept the signal from any sender. The subscription has to exist
    // before setBadge(), since the bus does not keep signals for late listeners.
    ASSERT_TRUE(bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                            QStringLiteral("Update"), &dock, SLOT(update(QString, QVariantMap))));
    host.setBadge(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dock.entries.isEmpty(); }, kWaitMs));
    EXPECT_EQ(dock.entries, QStringList{QStringLiteral("application://morlan-client.desktop")});
    EXPECT_EQ(dock.counts, QList<qint64>{3});

    // The same notification again replaces its toast.
    EXPECT_TRUE(morlan::test::runSync(host.show(7, QStringLiteral("Title"), QString(), QStringLiteral("{}"))));
    // The caller's 7 is the host's own key; what goes over the bus is the 1 that the server
    // returned for the first toast.
    EXPECT_EQ(server.received[1].replaces, 1u);

    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    // Plays the user's click on the toast: the server's id, then the name of the action offered in
    // Notify.
    signal << uint(1) << QStringLiteral("default");
    bus.send(signal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kWaitMs));
    // The payload is that of the second show(), so replacing a toast also replaces what its
    // activation opens.
    EXPECT_EQ(opened, QStringList{QStringLiteral("{}")});

    morlan::test::runSync(host.cancelAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.closed.isEmpty(); }, kWaitMs));
    // Two shows but a single close, because both used the same toast.
    EXPECT_EQ(server.closed, QList<uint>{1u});
    // Gives the name back, so that a later test in this process can claim it on the shared
    // connection.
    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
}

#include "dbus_os_toast_host_test.moc"
