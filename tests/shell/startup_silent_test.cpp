#include "app/legal_bundle_cache.h"
#include "app/session/auth_service.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "test_service.h"

#include "support/coro.h"
#include "support/wait.h"


#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Whether a shared library whose file name holds `name` is loaded here.
bool libraryLoaded(const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

// In an executable of its own: the service client is built once per
// process, for the endpoint known at that moment.
// A service that accepts the connection and never answers: the window is
// shown at once, signed out, while the session and the legal
// bundle are still being asked for; they settle when the connection drops.
TEST(Startup, SilentServiceDoesNotHoldTheWindowBack)
{
    testservice::TestService service;
    service.start();
    const QString ca = QString::fromStdString(service.caFile());
    service.stop();

    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> accepted;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket* s = silent.nextPendingConnection()) {
            accepted << s; // read nothing, answer nothing
        }
    });
    setServiceEndpoint({QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), ca});
    LegalBundleCache::instance().setBundle(std::nullopt);

    int argc = 1;
    char arg0[] = "morlan_client";
    char* argv[] = {arg0, nullptr};
    ShellStartup startup(argc, argv);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(morlan::test::runSync(startup.run({"morlan_client"})));
    ASSERT_NE(startup.root(), nullptr);
    // Well inside the 20 s call deadline: nothing on the way waited for a
    // reply (a fault check, not a speed goal).
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(startup.root()->isVisible());
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_FALSE(LegalBundleCache::instance().hasBundle());
    // Not a blank window: the sign-in page is up and the first frame is
    // painted (the pages cover the root entirely, so the mark must not rely
    // on the root's own paint event).
#ifdef Q_OS_LINUX
    // The OAuth window's browser engine is not loaded before it is needed.
    EXPECT_FALSE(libraryLoaded("libQt6WebEngine"));
#endif
    const QWidget* login = startup.root()->findChild<QWidget*>(QStringLiteral("LoginScreen"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    QSignalSpy painted(startup.root(), &MyApp::firstFramePainted);
    EXPECT_TRUE(painted.wait(morlan::test::kWaitMs));

    // The connection drops: the pending steps fail and settle, signed out.
    qDeleteAll(accepted);
    accepted.clear();
    silent.close();
    morlan::test::runSync(startup.settled());
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_FALSE(LegalBundleCache::instance().hasBundle());
    delete startup.root();
}
