// Memory over use: the client's own start-up (as its main makes it), a
// sign-in through the sign-in page, then switches between the left bar's
// entries in turn, each waited for until its page has loaded. Prints the
// resident memory after the sign-in and every N switches:
//   switches 50 rss 81234 kB anon 23456 kB heap 9876 kB threads 30 widgets 1234
// Run by bench/startup/page_switch_memory.sh, or by hand under a display:
//   morlan_page_switch_memory --endpoint HOST:PORT --ca-file CA.pem
//       --email E --password P [--switches 600] [--every 50]
//       [--routes /app/a,/app/b]   (only these entries, in the bar's order)
//       [--workspace NAME]  (connects to the workspace of that name from
//                           the workspace list first: the bar then shows
//                           the workspace's entries)
//       [--objects]   (also the UI thread's live QObjects by class, those
//                      whose count changed since the last report)
//       [--heap-marks] (at each report an allocation of kHeapMark + the
//                      switches made, freed at once: under heaptrack,
//                      heap_growth.py finds the reports by it and prints what
//                      the heap gained between two of them, by call stack)

#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/session/auth_service.h"
#include "core/config/local_time_zone.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "ui/kit/morlan_text_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

// Qt's hook table for tools that follow every QObject (exported by QtCore).
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

struct Walk {
    QString email;
    QString password;
    int switches = 600;
    int every = 50;
    // The entries switched between, by route; all the bar shows when empty.
    QStringList routes;
    // The workspace connected to before the walk; none when empty.
    QString workspace;
};

// Lets the event loop run (replies, paints, the deletion of pages left)
// until `done` holds; false when `limitMs` ran out.
template <typename Done>
QCoro::Task<bool> waitUntil(const Done& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) {
            co_return false;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    }
    co_return true;
}

QString currentRoute()
{
    NavigationService* navigator = NavigationService::instance();
    return navigator ? navigator->currentRoute() : QString();
}

bool shown(const QWidget* w)
{
    return w->isVisible() && !w->visibleRegion().isEmpty();
}

constexpr QLatin1StringView kEntryPrefix("NavigationItem:");

// The left bar's entries ("NavigationItem:<route>") shown in `root`, of
// `only` when it names any.
QList<QWidget*> navigationEntries(QWidget* root, const QStringList& only = {})
{
    QList<QWidget*> entries;
    QStringList routes;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.startsWith(kEntryPrefix) && shown(w) && !routes.contains(name) &&
            (only.isEmpty() || only.contains(name.mid(kEntryPrefix.size())))) {
            routes << name;
            entries << w;
        }
    }
    return entries;
}

// A page has loaded when no busy ring shows in it.
bool pageIdle(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "KitProgressRing") == 0 && shown(w)) {
            return false;
        }
    }
    return true;
}

// Every live QObject, followed through Qt's hooks when --objects is given.
struct LiveObjects {
    std::mutex lock;
    std::unordered_set<QObject*> objects;
    std::map<std::string, int> lastCounts;
    bool on = false;
};

LiveObjects& liveObjects()
{
    static auto* live = new LiveObjects;
    return *live;
}

Qt::HANDLE uiThread = nullptr;

// Only the UI thread's objects: those of other threads may be destroyed
// while the report reads them.
void objectAdded(QObject* o)
{
    if (QThread::currentThreadId() != uiThread) {
        return;
    }
    std::scoped_lock guard(liveObjects().lock);
    liveObjects().objects.insert(o);
}

void objectRemoved(QObject* o)
{
    std::scoped_lock guard(liveObjects().lock);
    liveObjects().objects.erase(o);
}

void followObjects()
{
    liveObjects().on = true;
    uiThread = QThread::currentThreadId();
    // The table's slots for the calls on each QObject made and destroyed.
    constexpr int kAddQObject = 3;
    constexpr int kRemoveQObject = 4;
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

// The classes whose count of live objects changed since the last report.
void reportObjects()
{
    LiveObjects& live = liveObjects();
    if (!live.on) {
        return;
    }
    std::map<std::string, int> counts;
    {
        std::scoped_lock guard(live.lock);
        for (QObject* o : live.objects) {
            ++counts[o->metaObject()->className()];
        }
    }
    int total = 0;
    for (const auto& [name, n] : counts) {
        total += n;
        const auto last = live.lastCounts.find(name);
        const int before = last == live.lastCounts.end() ? 0 : last->second;
        if (n != before) {
            std::printf("  %s %d (%+d)\n", name.c_str(), n, n - before);
        }
    }
    for (const auto& [name, n] : live.lastCounts) {
        if (!counts.contains(name)) {
            std::printf("  %s 0 (%+d)\n", name.c_str(), -n);
        }
    }
    std::printf("  objects %d\n", total);
    live.lastCounts = std::move(counts);
}

// The size of the allocation marking a report (plus the switches made).
constexpr std::size_t kHeapMark = 777000;
bool heapMarks = false;

void report(int switches)
{
    if (heapMarks) {
        void* volatile mark = std::malloc(kHeapMark + std::size_t(switches));
        std::free(mark);
    }
    QByteArray rss = "?", anon = "?", threads = "?";
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2) {
                continue;
            }
            if (parts[0] == "VmRSS:") {
                rss = parts[1];
            } else if (parts[0] == "RssAnon:") {
                anon = parts[1];
            } else if (parts[0] == "Threads:") {
                threads = parts[1];
            }
        }
    }
    // The main arena's heap in use: what the UI thread holds, without the
    // free memory malloc keeps.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("switches %d rss %s kB anon %s kB heap %zu kB threads %s widgets %d\n", switches, rss.constData(),
                anon.constData(), (heap.uordblks + heap.hblkhd) / 1024, threads.constData(),
                int(QApplication::allWidgets().size()));
    reportObjects();
    std::fflush(stdout);
}

QCoro::Task<bool> signIn(QPointer<QWidget> root, const Walk& walk)
{
    const auto onSignInPage = [] { return currentRoute() == QLatin1String("/auth/login"); };
    const bool onPage = co_await waitUntil(onSignInPage, 30000);
    if (!onPage || !root) {
        co_return false;
    }
    auto* email = root->findChild<MorlanTextField*>(QStringLiteral("EmailField"));
    auto* password = root->findChild<MorlanTextField*>(QStringLiteral("PasswordField"));
    auto* login = root->findChild<QAbstractButton*>(QStringLiteral("LoginButton"));
    if (!email || !password || !login) {
        co_return false;
    }
    QTest::keyClicks(email->lineEdit(), walk.email);
    QTest::keyClicks(password->lineEdit(), walk.password);
    login->click();
    const auto signedIn = [root] {
        return root && AuthService::instance().isSignedIn() &&
               !currentRoute().startsWith(QLatin1String("/auth")) && !navigationEntries(root).isEmpty();
    };
    const bool done = co_await waitUntil(signedIn, 60000);
    co_return done;
}

// The connect button on the workspace list's row of `name`, once the list
// shows it; null before.
QAbstractButton* connectButtonFor(QWidget* root, const QString& name)
{
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!shown(view) || !view->model()) {
            continue;
        }
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            bool named = false;
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                named = named || view->model()->index(row, column).data().toString() == name;
            }
            if (!named) {
                continue;
            }
            const QRect rowRect = view->visualRect(view->model()->index(row, 0));
            const QString action = QStringLiteral("workspace_connect"); // not a key
            for (auto* button : view->viewport()->findChildren<QAbstractButton*>(action)) {
                const int y = button->mapTo(view->viewport(), button->rect().center()).y();
                if (shown(button) && y >= rowRect.top() && y <= rowRect.bottom()) {
                    return button;
                }
            }
        }
    }
    return nullptr;
}

// Connects to the workspace `name` through the workspace list, as the user
// does; true once the left bar shows the workspace's entries.
QCoro::Task<bool> connectWorkspace(QPointer<QWidget> root, QString name)
{
    const QString list = QStringLiteral("/app/workspace/list");
    for (QWidget* entry : navigationEntries(root, {list})) {
        QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, entry->rect().center());
    }
    QAbstractButton* button = nullptr;
    const auto listed = [&] { return root && (button = connectButtonFor(root, name)) != nullptr; };
    const bool found = co_await waitUntil(listed, 30000);
    if (!found || !root) {
        co_return false;
    }
    button->click();
    const auto connected = [root] {
        return root && !navigationEntries(root, {RouteNames::wsWarehouses, RouteNames::wsJournal}).isEmpty();
    };
    const bool done = co_await waitUntil(connected, 30000);
    co_return done;
}

// Returns the program's exit code. The window may close under the walk:
// it ends then.
QCoro::Task<int> runWalk(QPointer<QWidget> root, Walk walk)
{
    const bool signedIn = co_await signIn(root, walk);
    if (!signedIn || !root) {
        std::fprintf(stderr, "the sign-in did not reach a signed-in page\n");
        co_return 1;
    }
    if (!walk.workspace.isEmpty()) {
        const bool connected = co_await connectWorkspace(root, walk.workspace);
        if (!connected || !root) {
            std::fprintf(stderr, "the workspace %s was not connected\n", qPrintable(walk.workspace));
            co_return 1;
        }
    }
    co_await QCoro::sleepFor(std::chrono::seconds(2));
    report(0);
    int done = 0;
    while (done < walk.switches) {
        if (!root) {
            co_return 1;
        }
        const qsizetype entries = navigationEntries(root, walk.routes).size();
        if (entries == 0) {
            std::fprintf(stderr, "the left bar shows none of the entries asked for\n");
            co_return 1;
        }
        for (qsizetype i = 0; i < entries && done < walk.switches; ++i) {
            // The list is read again each time: an entry may come or go.
            QWidget* entry = root ? navigationEntries(root, walk.routes).value(i) : nullptr;
            if (!entry) {
                break;
            }
            const QString route = entry->objectName().mid(kEntryPrefix.size());
            QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, entry->rect().center());
            const auto opened = [&route] { return currentRoute() == route; };
            const bool isOpen = co_await waitUntil(opened, 30000);
            if (!isOpen) {
                std::fprintf(stderr, "the entry %s did not open its page\n", qPrintable(route));
                co_return 1;
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(100));
            const auto loaded = [root] { return !root || pageIdle(root); };
            co_await waitUntil(loaded, 10000);
            ++done;
            if (done % walk.every == 0) {
                co_await QCoro::sleepFor(std::chrono::seconds(1));
                report(done);
            }
        }
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the first thread that uses it as its main thread, and the
    // channel made ahead below reads files through Qt on a thread of its
    // own: this one claims the place first.
    QThread::currentThread();
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--objects") == 0) {
            followObjects();
        }
        heapMarks = heapMarks || qstrcmp(argv[i], "--heap-marks") == 0;
    }
    pinLocalTimeZone();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    const QCommandLineOption endpoint(QStringLiteral("endpoint"), QString(), QStringLiteral("host:port"));
    const QCommandLineOption caFile(QStringLiteral("ca-file"), QString(), QStringLiteral("path"));
    const QCommandLineOption email(QStringLiteral("email"), QString(), QStringLiteral("e-mail"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("password"));
    const QCommandLineOption switches(QStringLiteral("switches"), QString(), QStringLiteral("n"), QStringLiteral("600"));
    const QCommandLineOption every(QStringLiteral("every"), QString(), QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption routes(QStringLiteral("routes"), QString(), QStringLiteral("route,route"));
    const QCommandLineOption workspace(QStringLiteral("workspace"), QString(), QStringLiteral("name"));
    const QCommandLineOption objects(QStringLiteral("objects"));
    const QCommandLineOption marks(QStringLiteral("heap-marks"));
    parser.addOptions({endpoint, caFile, email, password, switches, every, routes, workspace, objects, marks});
    parser.parse(arguments);
    const Walk walk{parser.value(email), parser.value(password), parser.value(switches).toInt(),
                    std::max(1, parser.value(every).toInt()),
                    parser.value(routes).split(QLatin1Char(','), Qt::SkipEmptyParts), parser.value(workspace)};
    setServiceEndpoint({parser.value(endpoint), parser.value(caFile)});

    // The start-up as the client's main runs it, with the program's name
    // only (the options above are the walk's).
    int startArgc = 1;
    ShellStartup startup(startArgc, argv);
    int result = 1;
    const QStringList startArguments{arguments.first()};
    auto run = [&]() -> QCoro::Task<> {
        const bool shown = co_await startup.run(startArguments);
        if (!shown) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            co_return;
        }
        result = co_await runWalk(startup.root(), walk);
        QApplication::quit();
    };
    auto task = run();
    if (QCoreApplication::instance() == nullptr) {
        return 1;
    }
    QApplication::exec();
    return result;
}
