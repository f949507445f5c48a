#include "app/url_service.h"
#include "core/config/local_time_zone.h"
#include "core/config/qt_main_thread.h"
#include "core/utils/detach_task.h"
#include "shell/app_startup.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/settled_frame_probe.h"
#include "shell/shell_startup.h"
#include "shell/startup_clock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <future>
#include <optional>
#include <thread>

Q_LOGGING_CATEGORY(lcMain, "morlan.startup")

namespace {

// The service endpoint of a local run: "--endpoint host:port" and
// "--ca-file path" (an extra trusted CA certificate), or the environment
// variables MORLAN_ENDPOINT and MORLAN_CA_FILE. Certificates are always
// verified.
ServiceEndpoint endpointFrom(const QStringList& arguments)
{
    QCommandLineParser parser;
    QCommandLineOption endpoint(QStringLiteral("endpoint"), QStringLiteral("Service endpoint host:port."),
                                QStringLiteral("host:port"));
    QCommandLineOption caFile(QStringLiteral("ca-file"), QStringLiteral("Extra trusted CA certificate (PEM)."),
                              QStringLiteral("path"));
    parser.addOption(endpoint);
    parser.addOption(caFile);
    parser.parse(arguments);
    ServiceEndpoint e;
    e.target = parser.isSet(endpoint) ? parser.value(endpoint) : qEnvironmentVariable("MORLAN_ENDPOINT");
    e.caFile = parser.isSet(caFile) ? parser.value(caFile) : qEnvironmentVariable("MORLAN_CA_FILE");
    return e;
}

QByteArray residentMemoryLine()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : status.readAll().split('\n')) {
            if (l.startsWith("VmRSS:")) {
                return l.simplified();
            }
        }
    }
    return {};
}

// Test runs (MORLAN_STARTUP_EARLY_QT_WORKER set): a thread that uses Qt at
// once, started where the start-up starts its first workers and kept alive
// until the application exists, as a slow worker would be. The application
// must still be made on Qt's main thread.
class EarlyQtWorker {
public:
    EarlyQtWorker()
    {
        std::promise<void> usedQt;
        std::future<void> used = usedQt.get_future();
        _thread = std::thread([usedQt = std::move(usedQt), release = _release.get_future()]() mutable {
            const QObject object;
            usedQt.set_value();
            release.wait();
        });
        used.wait();
    }
    ~EarlyQtWorker()
    {
        _release.set_value();
        _thread.join();
    }
    EarlyQtWorker(const EarlyQtWorker&) = delete;
    EarlyQtWorker& operator=(const EarlyQtWorker&) = delete;

private:
    std::promise<void> _release;
    std::thread _thread;
};

} // namespace

int main(int argc, char** argv)
{
    // Before anything starts a thread: the start-up's workers use Qt at
    // once, and the first thread to use it becomes Qt's main thread.
    claimQtMainThread();
    StartupClock::processStartMs();
    pinLocalTimeZone();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const ServiceEndpoint endpoint = endpointFrom(arguments);
    std::optional<EarlyQtWorker> earlyWorker;
    if (qEnvironmentVariableIsSet("MORLAN_STARTUP_EARLY_QT_WORKER")) {
        earlyWorker.emplace();
    }
    setServiceEndpoint(endpoint);
    // Without a site of its own the build's web addresses (the OAuth return
    // address among them) live on the service's host.
    if (UrlService::webOrigin().isEmpty() && !endpoint.target.isEmpty()) {
        UrlService::setWebOrigin(QStringLiteral("https://") + endpoint.target);
    }

    ShellStartup startup(argc, argv);
    std::optional<AppStartup::Outcome> outcome;
    // `run` is a local of main, alive until the event loop has ended.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines)
    auto run = [&]() -> QCoro::Task<> {
        // Without a window the start ends the event loop itself, with a
        // failure reported first.
        outcome = co_await startup.start(arguments);
        if (*outcome != AppStartup::Outcome::windowShown) {
            co_return;
        }
        // The start-up time, from process start to the first painted window.
        MyApp* root = startup.root();
        QObject::connect(root, &MyApp::firstFramePainted, root, [root] {
            const double ms = StartupClock::processStartMs();
            qCInfo(lcMain, "first painted window after %.1f ms", ms);
            if (qEnvironmentVariableIsSet("MORLAN_STARTUP_PROBE")) {
                // Measurement runs: report, report the frame the window
                // settled in, wait, report the idle resident memory and end.
                std::printf("first painted window after %.1f ms\n", ms);
                std::fflush(stdout);
                auto* probe = new SettledFrameProbe(root, [](double settledMs) {
                    std::printf("settled window after %.1f ms\n", settledMs);
                    std::fflush(stdout);
                    QTimer::singleShot(1000, qApp, [] {
                        std::printf("idle %s\n", residentMemoryLine().constData());
                        std::fflush(stdout);
                        QApplication::quit();
                    });
                });
                probe->start();
            }
        });
    };
    detachTask(run());
    earlyWorker.reset(); // the application exists by now
    if (QCoreApplication::instance() == nullptr) {
        // The start ended before the application was made: the title bar of
        // the OAuth window (nothing else to do), or a step that failed and
        // was written to the log.
        return outcome ? AppStartup::exitCode(*outcome) : 1;
    }
    return QApplication::exec();
}
