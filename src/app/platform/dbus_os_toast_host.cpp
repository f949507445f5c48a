#include "app/platform/dbus_os_toast_host.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDesktopSuffix = QStringLiteral(".desktop");

} // namespace

DbusOsToastHost::DbusOsToastHost(QString appName, QString desktopEntry, QObject *parent)
    : QObject(parent)
    , _appName(std::move(appName))
    , _desktopEntry(std::move(desktopEntry))
{
    if (_desktopEntry.endsWith(kDesktopSuffix))
        _desktopEntry.chop(kDesktopSuffix.size());
}

void DbusOsToastHost::listen(QDBusConnection &bus)
{
    // The service's signals concern the toasts shown here, so they are
    // listened to from the first one on: each subscription is a round trip
    // to the bus that the start-up need not wait for.
    if (_listening)
        return;
    _listening = true;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onClosed(uint, uint)));
}

QCoro::Task<bool> DbusOsToastHost::show(quint32 toastId, QString title, QString body, QString payload)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    listen(bus);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const uint replaces = _desktopIds.value(toastId, 0);
    QVariantMap hints;
    if (!_desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), _desktopEntry);
    // The body is plain text: markup the service might interpret is escaped.
    call << _appName << replaces << QString() << title << body.toHtmlEscaped()
         << QStringList{QStringLiteral("default"), title} << hints << int(-1);
    QPointer<DbusOsToastHost> self(this);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call));
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    QDBusPendingReply<uint> reply = *watcher;
    if (!self || reply.isError())
        co_return false;
    const uint desktopId = reply.value();
    _desktopIds.insert(toastId, desktopId);
    _payloads.insert(desktopId, payload);
    co_return true;
}

QCoro::Task<void> DbusOsToastHost::cancelAll()
{
    auto bus = QDBusConnection::sessionBus();
    const auto ids = _desktopIds.values();
    _desktopIds.clear();
    _payloads.clear();
    if (!bus.isConnected())
        co_return;
    for (uint id : ids) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        call << id;
        bus.asyncCall(call);
    }
}

void DbusOsToastHost::setBadge(int count)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || _desktopEntry.isEmpty())
        return;
    const QString uri = QStringLiteral("application://") + _desktopEntry + kDesktopSuffix;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(qHash(uri)),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap props;
    props.insert(QStringLiteral("count"), qint64(qMax(0, count)));
    props.insert(QStringLiteral("count-visible"), count > 0);
    signal << uri << props;
    bus.send(signal);
}

void DbusOsToastHost::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = _payloads.constFind(id);
    if (it == _payloads.cend() || actionKey != QStringLiteral("default"))
        return;
    tapped(*it);
}

void DbusOsToastHost::onClosed(uint id, uint)
{
    // The payload stays until the toast closes: ActionInvoked comes first.
    _payloads.remove(id);
    for (auto it = _desktopIds.begin(); it != _desktopIds.end(); ++it) {
        if (*it == id) {
            _desktopIds.erase(it);
            break;
        }
    }
}

#include "moc_dbus_os_toast_host.cpp"
