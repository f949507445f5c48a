/*
 * Runs the application shell against a test service that it seeds and starts itself, and gives
 * tests the steps of a user: sign in, open a route, press buttons, read what a page shows. The
 * constructor brings up service, endpoint and shell in that order, and the destructor closes
 * windows and waits for open calls before the service goes. Waiting is done by polling a condition
 * while events are handled, and a step usually ends once the client, the service, the page and the
 * event queue are all at rest. Widgets are found by object name or type below the current page or
 * the open top-level windows, and only those really on screen count. Most steps report through
 * gtest assertions, and a fatal one leaves only the helper it stands in, so a caller that must
 * stop has to check for it.
 */
#include "tour_driver.h"

#include "app/frame_scheduler.h"
#include "app/navigation/navigation_service.h"
#include "app/session/auth_service.h"
#include "core/storage/theme_customizer.h"
#include "data/client/grpc_api_client.h"
#include "screens/shared/journal/journal_entry_status_label.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "ui/kit/linked_item_badge.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/navigation/navigator.h"

#include "service_host.h"
#include "user_service_state.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

namespace tour {

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
// How long a click may take to open its window, once the client has no call
// out at the service, before it counts as one that opens none.
constexpr int kOpenLimitMs = 1200;

// isVisible() alone is not enough: a widget scrolled out of its area, or clipped away by a parent,
// still reports visible. An empty visible region rules those out. Null counts as not shown, so
// callers may pass a lookup's result directly.
bool shownOnScreen(const QWidget* w)
{
    return w && w->isVisible() && w->width() > 0 && w->height() > 0 && !w->visibleRegion().isEmpty();
}

// Gives class, object name, text and tooltip for failure messages, for example QPushButton 'save'
// 'Save' ''. The text stays empty for anything but a button. The four values go into one arg()
// call, so a percent sign followed by a digit inside a button's text is not taken for a
// placeholder.
QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    return QStringLiteral("%1 '%2' '%3' '%4'")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text, w->toolTip());
}

// The part of a page that belongs to its screen: the frame's content area,
// or the page itself when it has no frame.
QWidget* contentOf(QWidget* page)
{
    if (!page)
        return nullptr;
    // Several areas can carry this name below one page, so the first visible one is taken. If none
    // is visible the whole page is used, which then includes whatever surrounds the content.
    const QList<QWidget*> areas = page->findChildren<QWidget*>(QStringLiteral("ContentArea"));
    for (QWidget* area : areas) {
        if (area->isVisible())
            return area;
    }
    return page;
}

// The header titles and the shown cells of an item view (a tree's expanded
// branches too).
void itemViewTexts(const QAbstractItemView* view, QStringList& out)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    // A std::function, because the lambda calls itself for the branches of a tree. The cap of 50
    // rows holds for each parent separately: a flat table of 120 rows gives 50, while a tree with
    // two expanded branches can give up to 50 for each of them as well. The texts come from the
    // model, so rows scrolled out of view count too.
    const std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
        for (int r = 0; r < std::min(model->rowCount(parent), 50); ++r) {
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex index = model->index(r, c, parent);
                out << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            }
            // Qt item views keep the expanded state and the children on the index in column 0, so
            // the recursion goes through that one whatever column was read last.
            const QModelIndex first = model->index(r, 0, parent);
            if (tree && tree->isExpanded(first))
                rows(first);
        }
    };
    rows(QModelIndex());
}

} // namespace

// The asset root must be in the environment before the shell runs, and the demo data in the
// service before the client can ask for it. Failures are reported without ASSERT, which gtest does
// not allow in a constructor, so a test may still get a driver without a window.
TourDriver::TourDriver()
{
    // The texts, catalogs and pictures delivered beside the program.
    qputenv("MORLAN_ASSET_ROOT", QByteArrayLiteral(MORLAN_SOURCE_ROOT));
    m_demo = testservice::seedDemo(m_service.state(), ownerPassword().toStdString(),
                                   memberPassword().toStdString());
    m_service.start();
    setServiceEndpoint({QString::fromStdString(m_service.address()), QString::fromStdString(m_service.caFile())});
    m_shell = std::make_unique<ShellRun>();
    EXPECT_TRUE(m_shell->run());
    QWidget* root = window();
    if (!root) {
        ADD_FAILURE() << "the start-up showed no window";
        return;
    }
    root->resize(kWindowWidth, kWindowHeight);
    root->show();
    expectQuiet("the first window was shown");
}

// Order matters here: open windows go first, then the main window, and only then does the wait for
// unanswered calls start, because closing pages may itself leave calls behind. The final settle
// gives events queued by the last replies a chance to run.
TourDriver::~TourDriver()
{
    closeWindows(CloseBy::closeButton);
    delete window();
    // What the closed pages left out is answered before the service goes.
    EXPECT_TRUE(waitUntil([this] { return clientCallsOut() == 0 && m_service.host().openCalls() == 0; }))
        << "calls still out as the tour ends: " << clientCallsOut();
    settle(50);
}

QString TourDriver::ownerEmail() { return QString::fromStdString(testservice::kDemoEmail); }
QString TourDriver::memberEmail() { return QString::fromStdString(testservice::kDemoMemberEmail); }
// The same two functions feed the seeding in the constructor, so a test that signs in with them
// matches the accounts the service holds.
QString TourDriver::ownerPassword() { return QStringLiteral("tour-owner-pass-1"); }
QString TourDriver::memberPassword() { return QStringLiteral("tour-member-pass-1"); }

QWidget* TourDriver::window() const
{
    return m_shell ? m_shell->startup.root() : nullptr;
}

// When several widgets of this name are on screen the last one found wins; null means none is. The
// main window must exist, since it is used without a check.
QWidget* TourDriver::shownWidget(const QString& name) const
{
    QWidget* found = nullptr;
    for (QWidget* w : window()->findChildren<QWidget*>(name)) {
        if (shownOnScreen(w))
            found = w;
    }
    return found;
}

// Gives an empty string while there is no navigation service, which is why signIn also asks for a
// leading slash before it believes a route.
QString TourDriver::route() const
{
    NavigationService* navigator = NavigationService::instance();
    return navigator ? navigator->currentRoute() : QString();
}

QWidget* TourDriver::page() const
{
    auto* app = qobject_cast<MyApp*>(window());
    return app && app->navigator() ? app->navigator()->currentPage() : nullptr;
}

// The condition is tested before any event is handled, so one that already holds returns at once
// and without side effects on the queue. The limit is looked at only between rounds, so a slow
// event handler can stretch the wait beyond it. The condition may run many times and should be
// cheap and repeatable.
bool TourDriver::waitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // As a running event loop would, and as QTest::qWait does: what was
        // deleted later from here goes too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// Uses a condition that never holds, so the wait always runs its full time with events being
// handled, unlike a plain sleep that would freeze the window.
void TourDriver::settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

// A button is clicked through its own click(), which does nothing when it is disabled and does not
// depend on what lies over it. Other widgets have no such call and get a real press and release at
// their centre.
void TourDriver::clickWidget(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void TourDriver::signIn(const QString& email, const QString& password)
{
    // Signed out, the walk starts from the sign-in page. (Where start-up
    // lands is the start-up tests' concern: a page that is not the sign-in
    // page is left through the navigator.)
    if (!waitUntil([this] { return route() == QStringLiteral("/auth/login"); }))
        NavigationService::instance()->replaceAllNamed(QStringLiteral("/auth/login"));
    QWidget* root = page();
    ASSERT_NE(root, nullptr);
    auto* emailField = root->findChild<MorlanTextField*>(QStringLiteral("EmailField"));
    auto* passwordField = root->findChild<MorlanTextField*>(QStringLiteral("PasswordField"));
    ASSERT_TRUE(emailField && passwordField);
    // Typing adds to what a field holds, so a remembered or earlier entry has to be cleared first.
    emailField->lineEdit()->clear();
    QTest::keyClicks(emailField->lineEdit(), email);
    passwordField->lineEdit()->clear();
    QTest::keyClicks(passwordField->lineEdit(), password);
    auto* login = root->findChild<QAbstractButton*>(QStringLiteral("LoginButton"));
    ASSERT_NE(login, nullptr);
    login->click();
    // Being signed in is not enough, as the route may change later than the session. The leading
    // slash shuts out an empty route and the second test the sign-in pages themselves, so only a
    // page behind the sign-in ends the wait.
    ASSERT_TRUE(waitUntil([this] {
        return AuthService::instance().isSignedIn() && route().startsWith(QLatin1Char('/')) &&
               !route().startsWith(QLatin1String("/auth"));
    })) << "still on " << route().toStdString();
    ASSERT_TRUE(waitUntil([this] { return !navigationRoutes().isEmpty(); }))
        << "the left bar offers nothing after signing in, on " << route().toStdString();
    EXPECT_TRUE(waitForQuiet()) << "the first page still loads, on " << route().toStdString() << ": "
                                << notQuietBecause();
}

void TourDriver::pressAccountMenuEntry(const QString& key)
{
    QAbstractButton* entry = nullptr;
    QWidget* account = shownWidget(QStringLiteral("AccountButton"));
    ASSERT_NE(account, nullptr);
    clickWidget(account);
    // The menu opens after the click, possibly in a window of its own, so the entry is looked up
    // again on each round; findButton searches the open windows as well as the main one.
    ASSERT_TRUE(waitUntil([&] {
        entry = findButton(QStringLiteral("AccountMenuEntry:") + key);
        return entry != nullptr;
    })) << "the account menu has no entry " << key.toStdString();
    entry->click();
}

void TourDriver::signOut()
{
    pressAccountMenuEntry(QStringLiteral("log_out"));
    // A fatal failure inside pressAccountMenuEntry returns only from that method. Without this
    // check the sign-out would go on and wait for something that was never started.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // A confirmation, where there is one, is answered yes.
    waitUntil([this] { return !AuthService::instance().isSignedIn() || !openWindows().isEmpty(); });
    for (QWidget* w : openWindows()) {
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            if (b->objectName().contains(QLatin1String("confirm"), Qt::CaseInsensitive) && b->isVisible())
                b->click();
        }
    }
    ASSERT_TRUE(waitUntil([this] {
        return !AuthService::instance().isSignedIn() && route() == QStringLiteral("/auth/login");
    })) << "still on " << route().toStdString();
    expectQuiet("signing out");
}

// The route is the part of the object name after the prefix: NavigationItem:/app/ws/journal gives
// /app/ws/journal. A route shown by two items is listed once, in the order first found. Without a
// window the list is empty.
QStringList TourDriver::navigationRoutes() const
{
    QStringList routes;
    if (!window())
        return routes;
    const QString prefix = QStringLiteral("NavigationItem:");
    for (QWidget* item : window()->findChildren<QWidget*>()) {
        if (item->objectName().startsWith(prefix) && shownOnScreen(item)) {
            const QString r = item->objectName().mid(prefix.size());
            if (!routes.contains(r))
                routes.append(r);
        }
    }
    return routes;
}

// Goes through the left bar, so it reaches only routes that have an entry there at the moment. A
// missing entry or an unchanged route is fatal to this step; a page that loads too slowly is
// reported but lets the test go on.
void TourDriver::openRoute(const QString& target)
{
    QWidget* item = shownWidget(QStringLiteral("NavigationItem:") + target);
    ASSERT_NE(item, nullptr) << "the left bar has no entry for " << target.toStdString();
    clickWidget(item);
    ASSERT_TRUE(waitUntil([&] { return route() == target; }))
        << "clicking " << target.toStdString() << " left the route at " << route().toStdString();
    // The page's first load.
    EXPECT_TRUE(waitForQuiet()) << "the page of " << target.toStdString() << " still loads: " << notQuietBecause();
}

bool TourDriver::pageLoading() const
{
    QWidget* p = page();
    // No page in front counts as loading, so that waitForQuiet does not take the gap between two
    // pages for rest.
    if (!p)
        return true;
    for (QWidget* w : p->findChildren<QWidget*>()) {
        if (!shownOnScreen(w))
            continue;
        // The class name is compared as text and must match exactly. Renaming the ring's class
        // would make this test fail to see it, with no error at build time.
        if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("KitProgressRing"))
            return true;
        if (auto* table = qobject_cast<GenericTable*>(w); table && tableLoading(*table))
            return true;
    }
    return false;
}

// Any one sign is enough: the table's own state, the flags its owner passes in, a grid still
// waiting to be mounted, or an infinite scroll fetching. They are asked separately because a table
// that already has rows can reload without leaving its grid state.
bool TourDriver::tableLoading(const GenericTable& table)
{
    if (table.state() == GenericTable::State::loading)
        return true;
    // The owner's pages or operation; a table with rows shows its reload
    // only as a ring over the grid.
    const GenericTableParams& params = table.params();
    if (params.loading || params.loadingMore || params.busy)
        return true;
    // A grid shown but not mounted yet asks for its rows (and a table that
    // loads its own pages for its first one) only once it is.
    if (table.state() == GenericTable::State::grid && !table.isGridReady())
        return true;
    return table.infiniteScroll() && table.infiniteScroll()->running();
}

// Gives 0 when the registered base client is not a GrpcApiClient. The waits then rest on the
// service's own count of open calls and on the page.
int TourDriver::clientCallsOut()
{
    const auto client = std::dynamic_pointer_cast<GrpcApiClient>(getIt().getShared<ApiClient>(LocatorNames::baseClient));
    return client ? client->callsOut() : 0;
}

bool TourDriver::waitForQuiet(int quietMs)
{
    // Besides nothing out, the events queued meanwhile must have been handled
    // (the rows, cell widgets and layouts a page makes after the frame that
    // asked for them): twice in a row, a mark put at the end of the queue
    // came back while nothing was out.
    struct Marks {
        // Raised on each poll that finds something busy, so a mark posted before that moment can
        // be told from one posted after it.
        int generation = 0;
        // Marks that came back since the last busy poll; two are needed.
        int back = 0;
        // Keeps at most one mark in the queue, so the second can only be posted after the first
        // has come back, and the two really follow each other.
        bool posted = false;
    };
    // Shared with the posted callback, because the wait may end at its limit while a mark is still
    // queued; the callback then runs after this method has returned and must still find the
    // counters.
    const auto marks = std::make_shared<Marks>();
    QElapsedTimer quiet;
    quiet.start();
    return waitUntil([&] {
        if (clientCallsOut() > 0 || m_service.host().openCalls() > 0 || pageLoading()) {
            quiet.restart();
            ++marks->generation;
            marks->back = 0;
            return false;
        }
        if (!marks->posted) {
            marks->posted = true;
            // The generation is copied at posting time. Say a mark leaves with 0 and a call goes
            // out before it returns: the generation becomes 1, the returning mark sees 0 against 1
            // and is not counted, but it still frees the slot for the next one.
            FrameScheduler::postFrame(QCoreApplication::instance(), [marks, generation = marks->generation] {
                marks->posted = false;
                if (generation == marks->generation)
                    ++marks->back;
            });
        }
        // Both conditions are needed: the time covers work that starts a little later from a
        // timer, the two marks cover a slow queue in which the time passes before the events are
        // handled.
        return quiet.elapsed() >= quietMs && marks->back >= 2;
    }, m_quietLimitMs);
}

void TourDriver::expectQuiet(const std::string& after)
{
    EXPECT_TRUE(waitForQuiet()) << "the window did not settle after " << after << ", on " << route().toStdString()
                                << ": " << notQuietBecause();
}

// Looks at the state anew when the message is built, just after the wait gave up. If calls and
// page are at rest by then, what remains is queued events or a quiet time not yet reached, and the
// last text stands for both.
std::string TourDriver::notQuietBecause()
{
    QStringList busy;
    if (const int out = clientCallsOut(); out > 0)
        busy << QStringLiteral("%1 call(s) of the client unanswered").arg(out);
    if (const int open = m_service.host().openCalls(); open > 0)
        busy << QStringLiteral("%1 call(s) open at the service").arg(open);
    if (pageLoading())
        busy << QStringLiteral("the page still loads");
    if (busy.isEmpty())
        busy << QStringLiteral("events still queued");
    return busy.join(QStringLiteral(", ")).toStdString();
}

// One item view, line edit, button, text widget or label with text is enough. Labels holding only
// spaces or only a picture do not count, so a page with nothing but an icon is reported as empty.
void TourDriver::expectPageShowsSomething() const
{
    QWidget* content = contentOf(page());
    ASSERT_NE(content, nullptr) << "no page in front on " << route().toStdString();
    int shown = 0;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!shownOnScreen(w))
            continue;
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w))
            ++shown;
        else if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty())
            ++shown;
        else if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("MyText"))
            ++shown;
    }
    EXPECT_GT(shown, 0) << "the page of " << route().toStdString() << " shows nothing";
}

QStringList TourDriver::pageTexts() const
{
    QStringList texts;
    if (window())
        texts << window()->windowTitle();
    QWidget* root = page();
    if (!root)
        return texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shownOnScreen(w))
            continue;
        // Tooltips and accessible names are taken for every shown widget, before the chain below
        // picks the text by type. The chain stops at its first match, so a type derived from an
        // earlier one must be placed above it to be read differently.
        texts << w->toolTip() << w->accessibleName();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts << edit->placeholderText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            texts << plain->placeholderText();
        else if (auto* text = qobject_cast<MyText*>(w))
            texts << text->shownText();
        else if (auto* badge = qobject_cast<LinkedItemBadge*>(w))
            texts << badge->text();
        else if (auto* status = qobject_cast<JournalEntryStatusLabel*>(w))
            texts << status->text();
        else if (auto* row = qobject_cast<StockTreeRow*>(w))
            texts << row->look().name << row->look().subtitle
                  << (row->look().provider && row->look().providerBadge ? row->look().badge : QString());
        else if (auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            itemViewTexts(view, texts);
    }
    // Empty texts are dropped and the rest sorted, so two readings of a page can be compared
    // without regard to the order of its widgets. Duplicates stay, and their number is part of the
    // result.
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

// Returns guarded pointers, because a click on one button may reload the page and delete the
// others; the caller has to test each before use.
QList<QPointer<QAbstractButton>> TourDriver::pageButtons() const
{
    QList<QPointer<QAbstractButton>> buttons;
    QWidget* content = contentOf(page());
    if (!content)
        return buttons;
    for (QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
        if (!shownOnScreen(b) || !b->isEnabled())
            continue;
        // Row actions are taken from the first row only, by firstRowActions.
        bool inTable = false;
        // Walks up from the button to the content area; an item view on the way means the button
        // sits in a table cell.
        for (QWidget* p = b->parentWidget(); p && p != content; p = p->parentWidget()) {
            if (qobject_cast<QAbstractItemView*>(p)) {
                inTable = true;
                break;
            }
        }
        if (!inTable)
            buttons.append(b);
    }
    return buttons;
}

QList<QPointer<QWidget>> TourDriver::firstRowActions() const
{
    QList<QPointer<QWidget>> buttons;
    QWidget* content = contentOf(page());
    if (!content)
        return buttons;
    for (QAbstractItemView* view : content->findChildren<QAbstractItemView*>()) {
        if (!shownOnScreen(view) || !view->model() || view->model()->rowCount() == 0)
            continue;
        // The cell widgets are not tied to a row by their parent, so the row is recognised by
        // height. With a first row from 0 to 39, a button centred at 20 belongs to it and one
        // centred at 60 does not.
        const QRect firstRow = view->visualRect(view->model()->index(0, 0));
        for (QWidget* b : view->viewport()->findChildren<QWidget*>()) {
            // Some actions are plain widgets that only set a hand cursor. Such a widget counts
            // only if it holds no button, or the wrapper and its button would both be listed.
            // Checkboxes are left out below, as ticking a row is tickRow's work.
            const bool clickable = qobject_cast<QAbstractButton*>(b) ||
                                   (b->testAttribute(Qt::WA_SetCursor) && b->cursor().shape() == Qt::PointingHandCursor &&
                                    b->findChildren<QAbstractButton*>().isEmpty());
            if (!clickable || !shownOnScreen(b) || !b->isEnabled() || qobject_cast<QCheckBox*>(b))
                continue;
            const QPoint at = b->mapTo(view->viewport(), b->rect().center());
            if (at.y() >= firstRow.top() && at.y() <= firstRow.bottom())
                buttons.append(b);
        }
    }
    return buttons;
}

QAbstractButton* TourDriver::findButton(const QString& name) const
{
    QList<QWidget*> roots = openWindows();
    roots.prepend(window());
    for (QWidget* root : roots) {
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>(name)) {
            if (shownOnScreen(b))
                return b;
        }
    }
    return nullptr;
}

// The caller takes openWindows() before the action and passes it here. Of several new windows the
// last one found is returned, and null when none appears within the wait's default limit.
QWidget* TourDriver::newWindow(const QList<QWidget*>& before)
{
    QWidget* found = nullptr;
    waitUntil([&] {
        for (QWidget* w : openWindows()) {
            if (!before.contains(w))
                found = w;
        }
        return found != nullptr;
    });
    return found;
}

// Leaves out the main window and tooltips, which come and go with the mouse and would otherwise
// pass for something a click opened. Popups and menus do count.
QList<QWidget*> TourDriver::openWindows() const
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window() && w->isVisible() && w->isWindow() && w->windowType() != Qt::ToolTip)
            windows.append(w);
    }
    return windows;
}

int TourDriver::closeWindows(CloseBy how)
{
    int closed = 0;
    // The list is read again each round, since closing one window can close or open others. Ten
    // rounds bound the loop in case a window keeps coming back.
    for (int round = 0; round < 10; ++round) {
        const QList<QWidget*> windows = openWindows();
        if (windows.isEmpty())
            break;
        // The newest, topmost one first: the active modal window when there is one.
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !windows.contains(w))
            w = windows.last();
        // Closing may delete the window, so later tests go through the guard: deleted or merely
        // hidden both count as closed.
        QPointer<QWidget> guard(w);
        QAbstractButton* closeButton = nullptr;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName();
            if (shownOnScreen(b) && (name == QLatin1String("formModalClose") ||
                                     name == QLatin1String("reportModalClose") ||
                                     name.endsWith(QLatin1String("Close")))) {
                closeButton = b;
                break;
            }
        }
        if (how == CloseBy::closeButton) {
            if (closeButton)
                closeButton->click();
            else
                w->close();
        } else {
            // Escape goes to the widget that has the focus, as a real key press would, so a field
            // that swallows the key shows up as a window that does not close.
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        if (!waitUntil([&] { return !guard || !guard->isVisible(); })) {
            // A window that ignores the way asked for is closed as its ✕ would.
            ADD_FAILURE() << "the window " << describe(w).toStdString() << " did not close by "
                          << (how == CloseBy::escape ? "Escape" : "its close button");
            if (guard)
                guard->close();
            waitUntil([&] { return !guard || !guard->isVisible(); });
        }
        // Counts the round even when the window had to be forced shut; the failure has been
        // recorded by then.
        ++closed;
        settle(60);
    }
    return closed;
}

// Returns how many windows were closed, 0 for a button that is missing, hidden or disabled. The
// click is made while a timer watches for new windows, then the method waits for rest and finally
// returns to the route it started from.
int TourDriver::clickAndCloseWhatOpens(QWidget* button)
{
    if (!button || !shownOnScreen(button) || !button->isEnabled())
        return 0;
    const QString before = route();
    const QSet<QWidget*> alreadyOpen(openWindows().cbegin(), openWindows().cend());
    const QString what = describe(button);
    // A click may run a nested event loop (a file dialog): the windows it
    // opens are closed from a timer then.
    int closed = 0;
    QTimer closer;
    closer.setInterval(50);
    int seenFor = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        const QList<QWidget*> now = openWindows();
        bool fresh = false;
        for (QWidget* w : now)
            fresh = fresh || !alreadyOpen.contains(w);
        if (!fresh) {
            seenFor = 0;
            return;
        }
        // Give a window a moment to load what it shows before closing it.
        if (++seenFor < 6)
            return;
        seenFor = 0;
        // closeWindows handles events while it waits, so a running timer would fire in the middle
        // of it and start closing a second time.
        closer.stop();
        closed += closeWindows(m_nextClose);
        // Alternates between the two ways from one opened window to the next, so a walk over many
        // buttons tries both the close button and Escape.
        m_nextClose = m_nextClose == CloseBy::closeButton ? CloseBy::escape : CloseBy::closeButton;
        closer.start();
    });
    closer.start();
    clickWidget(button);
    // Wait for a window to open and be closed, or for none to open: a
    // window that comes with a reply comes only after it.
    QElapsedTimer quiet;
    quiet.start();
    int lastClosed = closed;
    waitUntil(
        [&] {
            if (closed != lastClosed) {
                lastClosed = closed;
                quiet.restart();
            }
            bool open = clientCallsOut() > 0 || m_service.host().openCalls() > 0;
            for (QWidget* w : openWindows())
                open = open || !alreadyOpen.contains(w);
            if (open)
                quiet.restart();
            // Once something was closed, 300 ms of rest are enough to see whether another window
            // follows. Before that the longer limit applies, as a window may still be on its way.
            // Calls under way restart the clock, so a slow reply does not use up this time.
            return quiet.elapsed() > (closed > 0 ? 300 : kOpenLimitMs);
        },
        2 * morlan::test::kWaitMs);
    closer.stop();
    if (openWindows().size() > alreadyOpen.size())
        closed += closeWindows(CloseBy::closeButton);
    if (route() != before && !before.isEmpty()) {
        // The click led to another page (a card, a route of its own): go back.
        NavigationService* navigator = NavigationService::instance();
        // Going back is tried first. If that does not lead to the old route, for instance because
        // the click replaced the page, the left bar is used, provided it has an entry for it.
        if (navigator && navigator->canPop())
            navigator->pop();
        if (route() != before) {
            QStringList routes = navigationRoutes();
            if (routes.contains(before))
                openRoute(before);
        }
        EXPECT_EQ(route(), before) << "could not return after " << what.toStdString();
    }
    return closed;
}

// Presses what the current page offers and returns the number of windows closed. A name in the
// skip list matches an object name, a tooltip or a button's text exactly. The walk ends early once
// the route is no longer the one it began on, since the remaining buttons belong to a page that
// has gone.
int TourDriver::exercisePage(const QStringList& skipNames)
{
    const QString here = route();
    int closed = 0;
    auto skipped = [&](QWidget* w) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        for (const QString& name : skipNames) {
            if (w->objectName() == name || w->toolTip() == name || (b && b->text() == name))
                return true;
        }
        return false;
    };
    // The toolbar's buttons, then the first row's actions, each found again
    // after every click (a reload makes the row's widgets anew).
    const QList<QPointer<QAbstractButton>> toolbar = pageButtons();
    for (const QPointer<QAbstractButton>& b : toolbar) {
        if (!b || skipped(b))
            continue;
        // Read before the click, because the button may be deleted by it. The second click below
        // is made only if the button survived and the page is the same.
        const bool toggle = b->isCheckable();
        closed += clickAndCloseWhatOpens(b);
        if (toggle && b && route() == here)
            closed += clickAndCloseWhatOpens(b); // put a filter or a tick back
        if (route() != here)
            return closed;
    }
    // The header's select-all: ticked and cleared again.
    if (clickSelectAll()) {
        clickSelectAll();
        closed += closeWindows(CloseBy::escape);
    }
    // The number is fixed up front, but the list is fetched anew for each position. If a reload
    // leaves fewer actions, the bounds check ends the loop; if it leaves more, the extra ones are
    // not pressed.
    const int actions = int(firstRowActions().size());
    for (int i = 0; i < actions; ++i) {
        const QList<QPointer<QWidget>> now = firstRowActions();
        if (i >= now.size())
            break;
        if (!now.at(i) || skipped(now.at(i)))
            continue;
        closed += clickAndCloseWhatOpens(now.at(i));
        if (route() != here)
            return closed;
    }
    return closed;
}

// The row counts from 0 in the first shown view that has enough rows and a column offering a check
// state. True means the click was made, not that the tick changed; false means no such column was
// found.
bool TourDriver::tickRow(int row)
{
    QWidget* content = contentOf(page());
    for (QAbstractItemView* view : content ? content->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>()) {
        if (!shownOnScreen(view) || !view->model() || view->model()->rowCount() <= row)
            continue;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex index = view->model()->index(row, c);
            if (!index.data(Qt::CheckStateRole).isValid())
                continue;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
            settle(100);
            return true;
        }
    }
    return false;
}

// Finds the header section that offers a check state and clicks its middle: a section starting at
// 10 and 40 wide is hit at x = 30. Each call toggles, so exercisePage calls it twice to leave the
// selection as it was.
bool TourDriver::clickSelectAll()
{
    QWidget* content = contentOf(page());
    for (QTableView* view : content ? content->findChildren<QTableView*>() : QList<QTableView*>()) {
        if (!shownOnScreen(view) || !view->model())
            continue;
        QHeaderView* header = view->horizontalHeader();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (!view->model()->headerData(c, Qt::Horizontal, Qt::CheckStateRole).isValid())
                continue;
            const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            settle(150);
            return true;
        }
    }
    return false;
}

void TourDriver::switchLanguage(const QString& code)
{
    QWidget* menu = shownWidget(QStringLiteral("LanguageMenu"));
    ASSERT_NE(menu, nullptr) << "no language menu on " << route().toStdString();
    clickWidget(menu);
    QAbstractButton* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = findButton(QStringLiteral("LanguageRow:") + code);
        return row != nullptr;
    })) << "the language menu offers no " << code.toStdString();
    // Taken before the language changes, as only the old button's disappearance shows that the bar
    // was built anew; looking it up afterwards could give the new one, which never goes.
    const QPointer<QWidget> bar = shownWidget(QStringLiteral("AccountButton"));
    row->click();
    ASSERT_TRUE(waitUntil([&] { return ThemeCustomizer::instance().language.code() == code; }))
        << "the language stayed " << ThemeCustomizer::instance().language.code().toStdString();
    frameRebuilt(bar);
}

void TourDriver::toggleTheme()
{
    QWidget* theme = shownWidget(QStringLiteral("ThemeSwitch"));
    ASSERT_NE(theme, nullptr);
    const QPointer<QWidget> bar = shownWidget(QStringLiteral("AccountButton"));
    clickWidget(theme);
    frameRebuilt(bar);
}

// Expects a guarded pointer fetched before the change. It turns null when the old button is
// deleted, and a shown button of the same name then proves the new bar is there; either test alone
// could pass too early or halfway.
void TourDriver::frameRebuilt(const QPointer<QWidget>& oldAccountButton)
{
    // The top bar makes its buttons anew (the old ones go): a click on an
    // old one would open a menu the new bar closes at once.
    EXPECT_TRUE(waitUntil([&] {
        return !oldAccountButton && shownWidget(QStringLiteral("AccountButton")) != nullptr;
    })) << "the top bar was not built anew on " << route().toStdString();
    expectQuiet("the top bar was built anew");
}

void TourDriver::connectWorkspace(const QString& name)
{
    openRoute(QStringLiteral("/app/workspace/list"));
    QWidget* content = contentOf(page());
    ASSERT_NE(content, nullptr);
    // The row's text comes with the page; its action buttons come with the
    // table's next layout pass: wait for both.
    QAbstractButton* connect = nullptr;
    // Finds the connect button by height, since all rows' buttons share one object name below the
    // viewport. Its centre must lie within the rectangle of the given row.
    const auto connectOnRow = [&](QAbstractItemView* view, int row) -> QAbstractButton* {
        const QRect rowRect = view->visualRect(view->model()->index(row, 0));
        for (QAbstractButton* b : view->viewport()->findChildren<QAbstractButton*>(QStringLiteral("workspace_connect"))) {
            const QPoint at = b->mapTo(view->viewport(), b->rect().center());
            if (shownOnScreen(b) && at.y() >= rowRect.top() && at.y() <= rowRect.bottom())
                return b;
        }
        return nullptr;
    };
    bool listed = false;
    waitUntil([&] {
        for (QAbstractItemView* v : content->findChildren<QAbstractItemView*>()) {
            if (!shownOnScreen(v) || !v->model())
                continue;
            for (int r = 0; r < v->model()->rowCount(); ++r) {
                for (int c = 0; c < v->model()->columnCount(); ++c) {
                    if (v->model()->index(r, c).data().toString() == name) {
                        // Kept apart from the button so the two failures can be told from each
                        // other: the name never appeared, or it appeared without a connect action.
                        // A row found without its button yet makes the wait go round again.
                        listed = true;
                        connect = connectOnRow(v, r);
                        return connect != nullptr;
                    }
                }
            }
        }
        return false;
    });
    ASSERT_TRUE(listed) << "the workspace list shows no " << name.toStdString();
    ASSERT_NE(connect, nullptr) << "no connect action on the row of " << name.toStdString();
    connect->click();
    // The workspace entries in the left bar are the sign that connecting worked. Either of the two
    // is accepted, so the step does not depend on both being offered.
    ASSERT_TRUE(waitUntil([this] {
        return navigationRoutes().contains(QStringLiteral("/app/ws/warehouses")) ||
               navigationRoutes().contains(QStringLiteral("/app/ws/journal"));
    })) << "the left bar shows no workspace entries after connecting; on " << route().toStdString();
    expectQuiet("connecting " + name.toStdString());
}

} // namespace tour
