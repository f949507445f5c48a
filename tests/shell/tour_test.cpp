// The whole program along a user's paths, against the local test service
// with the demo data: every route the left bar offers, as the service's
// administrator, as a workspace's owner and as a plain member; every dialog
// the toolbars and first rows offer, opened and closed by its close button
// and by Escape; document previews in a row; language and theme switched;
// a workspace connected and left; signed out and in again; where each list
// shows the rows the user ticked. In the sanitizer build any memory fault
// ends the test; Qt's reports of a broken lifetime fail it
// (tests/support/qt_fault_messages.h).
//
// Each test is a process of its own (CTest runs each case alone), so every
// walk starts from a fresh program.

#include "tour_driver.h"

#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/shared/documents/pdf_view_module.h"

#include "documents_state.h"
#include "notifications_state.h"
#include "stocks_state.h"
#include "units_state.h"
#include "user_service_state.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "core/utils/zip_named_files.h"
#include "screens/shared/journal/journal_documents_cell.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"

#include "support/coro.h"

#include <google/protobuf/util/time_util.h>



using tour::CloseBy;
using tour::TourDriver;

namespace {

// Walks every route the left bar offers and the dialogs of each; returns the
// routes seen.
QStringList walkEveryRoute(TourDriver& tour, const QStringList& skip = {})
{
    QStringList seen;
    const QStringList routes = tour.navigationRoutes();
    EXPECT_FALSE(routes.isEmpty());
    for (const QString& route : routes) {
        tour.openRoute(route);
        if (::testing::Test::HasFatalFailure())
            return seen;
        tour.expectPageShowsSomething();
        tour.exercisePage(skip);
        seen << route;
        // Move on through the left bar, as the user does after a dialog.
    }
    return seen;
}

QWidget* visibleChild(QWidget* root, const char* className)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->inherits(className) && w->isVisible())
            return w;
    }
    return nullptr;
}

QByteArray pngBytes()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x1E, 0x88, 0xE5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("Waybill 101"));
    painter.end();
    return bytes;
}

QByteArray zipBytes()
{
    return zipNamedFiles({NamedFile{QByteArrayLiteral("Waybill 101\n"), QStringLiteral("waybill.txt")},
                          NamedFile{pngBytes(), QStringLiteral("photo.png")}});
}

// A PNG, a PDF and a ZIP uploaded together to the journal's newest entry (the
// row's documents icon lists the entry's own files).
void attachDocumentsToNewestEntry(testservice::TestService& service, const std::string& workspaceId)
{
    auto lock = service.state().lock();
    auto& stocks = service.state().get<testservice::StocksState>(lock).workspaces[workspaceId];
    auto& documents = service.state().get<testservice::DocumentsState>(lock);
    const testservice::JournalEntry* newest = nullptr;
    for (const auto& e : stocks.journal) {
        if (!newest || e.createdAt > newest->createdAt)
            newest = &e;
    }
    ASSERT_NE(newest, nullptr);
    const std::int64_t at = newest->createdAt;
    const auto add = [&](const std::string& name, const std::string& type, const QByteArray& data) {
        testservice::StoredDocument d;
        d.meta.set_id("tour-doc-" + std::to_string(++documents.lastNumber));
        d.meta.set_workspaceid(workspaceId);
        d.meta.set_filename(name);
        d.meta.set_contenttype(type);
        d.data = data.toStdString();
        d.meta.set_size(std::int64_t(d.data.size()));
        d.meta.set_sha256("");
        d.meta.set_uploadedby(newest->userId);
        *d.meta.mutable_createdat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(at);
        documents.byWorkspace[workspaceId].push_back(d);
        documents.link(workspaceId, d.meta.id(), "stock_journal", newest->id, newest->userId, at);
    };
    add("photo.png", "image/png", pngBytes());
    add("waybill.pdf", "application/pdf", pdfBytes());
    add("scans.zip", "application/zip", zipBytes());
}

// Opens the documents of the journal row that has the attached files.
void openJournalDocuments(TourDriver& tour)
{
    tour.openRoute(RouteNames::wsJournal);
    JournalDocumentsCell* cell = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        for (JournalDocumentsCell* c : tour.page()->findChildren<JournalDocumentsCell*>()) {
            if (c->isVisible() && c->count() >= 3)
                cell = c;
        }
        return cell != nullptr;
    })) << "the journal shows no row with the three files";
    TourDriver::clickWidget(cell);
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        for (QWidget* w : tour.openWindows()) {
            if (!w->findChildren<QWidget*>(QStringLiteral("documentTile")).isEmpty())
                return true;
        }
        return false;
    })) << "the documents dialog shows no files" << [&] {
        std::string d;
        for (QWidget* w : tour.openWindows()) {
            d += std::string(" ") + w->metaObject()->className();
            for (MyText* t : w->findChildren<MyText*>())
                d += " [" + t->text().toStdString() + "]";
        }
        return d;
    }();
}

// Presses the preview action of the file named `name` in the open documents
// dialog and closes the preview again.
void previewAndClose(TourDriver& tour, const QString& name, CloseBy how)
{
    QAbstractButton* preview = nullptr;
    for (QWidget* w : tour.openWindows()) {
        for (QWidget* tile : w->findChildren<QWidget*>(QStringLiteral("documentTile"))) {
            bool named = false;
            for (MyText* label : tile->findChildren<MyText*>()) {
                if (label->text() == name)
                    named = true;
            }
            if (!named)
                continue;
            preview = tile->findChild<QAbstractButton*>(QStringLiteral("ws_document_preview"));
        }
    }
    ASSERT_NE(preview, nullptr) << "no preview action for " << name.toStdString();
    const QList<QWidget*> before = tour.openWindows();
    preview->click();
    QWidget* top = tour.newWindow(before);
    ASSERT_NE(top, nullptr) << "no preview opened for " << name.toStdString();
    // The preview loads, decodes and lays out its content.
    const auto loaded = [&] {
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (w->inherits("KitProgressRing"))
                return false;
        }
        return top->findChild<QWidget*>(QStringLiteral("previewContent")) != nullptr;
    };
    EXPECT_TRUE(TourDriver::waitUntil(loaded)) << name.toStdString() << " still loads";
    if (name.endsWith(QLatin1String(".pdf"))) {
        // The pages, drawn by the library loaded for them.
        EXPECT_TRUE(TourDriver::waitUntil([&] {
            const QWidget* content = top->findChild<QWidget*>(QStringLiteral("previewContent"));
            return content && content->inherits("QPdfView");
        })) << name.toStdString() << " shows no pages";
    }
    QPointer<QWidget> guard(top);
    if (how == CloseBy::escape) {
        QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_Escape);
    } else {
        top->close();
    }
    ASSERT_TRUE(TourDriver::waitUntil([&] { return !guard || !guard->isVisible(); }))
        << "the preview of " << name.toStdString() << " did not close";
}

// Opens the bell's panel and presses its Show all.
void showAllNotifications(TourDriver& tour)
{
    QWidget* bell = tour.shownWidget(QStringLiteral("NotificationsBell"));
    ASSERT_NE(bell, nullptr);
    TourDriver::clickWidget(bell);
    QAbstractButton* all = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] { return (all = tour.findButton(QStringLiteral("notificationsShowAll"))); }))
        << "the bell's panel has no Show all";
    all->click();
}

// What `a` holds more often than `b`.
QStringList textsBeyond(const QStringList& a, QStringList b)
{
    QStringList extra;
    for (const QString& t : a) {
        if (!b.removeOne(t))
            extra << t;
    }
    return extra;
}

// Switches the language to each of `codes` on the page in front and expects
// it to show what it shows when opened afresh in that language (`reopen`
// leaves it and opens it again).
void expectLanguageFollowed(TourDriver& tour, const QStringList& codes, const std::function<void()>& reopen)
{
    const QString page = tour.route();
    for (const QString& code : codes) {
        tour.switchLanguage(code);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QStringList switched = tour.pageTexts();
        reopen();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(tour.route(), page);
        const QStringList fresh = tour.pageTexts();
        EXPECT_EQ(switched, fresh) << page.toStdString() << " switched to " << code.toStdString()
                                   << "\n  shown after the switch only: "
                                   << textsBeyond(switched, fresh).join(QStringLiteral(" | ")).toStdString()
                                   << "\n  shown afresh only: "
                                   << textsBeyond(fresh, switched).join(QStringLiteral(" | ")).toStdString();
    }
}

// Selects the first stock of the page's stock tree, where it has one, so
// that the page shows that stock's products or plans too.
void selectFirstStock(TourDriver& tour)
{
    for (QWidget* row : tour.page()->findChildren<QWidget*>()) {
        if (row->objectName().startsWith(QLatin1String("stockRow:")) && row->isVisible()) {
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            tour.expectQuiet("a click on a stock row");
            return;
        }
    }
}

// The same on every route of the left bar, in turn.
void switchLanguageOnEveryRoute(TourDriver& tour, const QStringList& codes)
{
    const QStringList routes = tour.navigationRoutes();
    ASSERT_GE(routes.size(), 2);
    for (const QString& route : routes) {
        const QString away = route == routes.first() ? routes.last() : routes.first();
        tour.openRoute(route);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        selectFirstStock(tour);
        expectLanguageFollowed(tour, codes, [&] {
            tour.openRoute(away);
            tour.openRoute(route);
            selectFirstStock(tour);
        });
    }
}

} // namespace

// ---- The tour

TEST(Tour, EveryRouteAndDialogAsTheServiceAdministrator)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Connecting would change the left bar under the walk: done in its own test.
    const QStringList seen = walkEveryRoute(tour, {QStringLiteral("workspace_connect")});
    EXPECT_TRUE(seen.contains(RouteNames::adminUnitList)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(RouteNames::adminIssues)) << seen.join(QLatin1Char(' ')).toStdString();
}

TEST(Tour, EveryWorkspaceRouteAndDialogAsItsOwnerThenLeaves)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList seen = walkEveryRoute(tour);
    EXPECT_TRUE(seen.contains(RouteNames::wsJournal)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(RouteNames::wsUnits)) << seen.join(QLatin1Char(' ')).toStdString();

    // Leave the workspace through the left bar: back on the workspace list.
    QWidget* leave = tour.shownWidget(QStringLiteral("LeaveWorkspaceEntry"));
    ASSERT_NE(leave, nullptr);
    TourDriver::clickWidget(leave);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return tour.route() == RouteNames::workspaceList; }))
        << "leaving the workspace stayed on " << tour.route().toStdString();
    EXPECT_FALSE(tour.navigationRoutes().contains(RouteNames::wsJournal));
}

TEST(Tour, EveryWorkspaceRouteAsAPlainMember)
{
    TourDriver tour;
    tour.signIn(TourDriver::memberEmail(), TourDriver::memberPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList seen = walkEveryRoute(tour);
    EXPECT_TRUE(seen.contains(RouteNames::wsWarehouses)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(seen.contains(RouteNames::adminIssues)) << "a plain member reaches the administration";
}

// What the left bar does not lead to: the user's own support requests and the
// dialogs of the account menu, all notifications from the bell.
TEST(Tour, PagesOfTheAccountMenuAndTheBell)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto openThrough = [&](const std::function<void()>& press, const QString& target) {
        press();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(TourDriver::waitUntil([&] { return tour.route() == target; }))
            << target.toStdString() << " not reached; on " << tour.route().toStdString();
        EXPECT_TRUE(tour.waitForQuiet()) << target.toStdString() << " still loads";
        tour.expectPageShowsSomething();
        tour.exercisePage();
    };
    openThrough([&] { tour.pressAccountMenuEntry(QStringLiteral("issue_my_list")); }, RouteNames::myIssues);
    // The menu's dialogs: profile, a support request, about.
    CloseBy how = CloseBy::closeButton;
    for (const char* key : {"profile_label", "tech_support", "about_program"}) {
        tour.pressAccountMenuEntry(QString::fromLatin1(key));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(TourDriver::waitUntil([&] { return !tour.openWindows().isEmpty(); })) << key << " opened nothing";
        tour.expectQuiet("opening the dialog of the account menu entry " + std::string(key));
        EXPECT_GE(tour.closeWindows(how), 1) << key;
        how = how == CloseBy::escape ? CloseBy::closeButton : CloseBy::escape;
    }
    openThrough([&] { showAllNotifications(tour); }, RouteNames::notifications);
    tour.openRoute(RouteNames::orgList);
    tour.expectPageShowsSomething();
}

TEST(Tour, LanguageAndThemeTwiceThenSignOutAndIn)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminUnitList);
    for (const char* code : {"ru", "en", "ru", "en"}) {
        tour.switchLanguage(QString::fromLatin1(code));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        tour.expectPageShowsSomething();
        // The window's title and Qt's own dialogs follow the language too.
        const bool russian = QLatin1String(code) == QLatin1String("ru");
        const QString title = russian ? QStringLiteral("Морлан") : QStringLiteral("Morlan");
        const QString cancel = russian ? QStringLiteral("Отмена") : QStringLiteral("Cancel");
        EXPECT_TRUE(TourDriver::waitUntil(
            [&] {
                return tour.window()->windowTitle() == title &&
                       QCoreApplication::translate("QPlatformTheme", "Cancel") == cancel;
            },
            30000))
            << code << ": " << tour.window()->windowTitle().toStdString() << ", "
            << QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString();
    }
    tour.toggleTheme();
    tour.toggleTheme();
    tour.openRoute(RouteNames::orgList);
    tour.expectPageShowsSomething();
    tour.signOut();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminUnitList);
    tour.expectPageShowsSomething();
}

// The driver's own wait: a theme switch whose window never settles (a call
// is held at the service) fails at the wait that gave up, once, and says
// what it waited for and what was still busy.
TEST(Tour, AWaitForQuietThatTimesOutFailsThereAndSaysWhy)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    const auto gate = tour.service().faults().holdNext("/morlan.NotificationsService/GetUnreadCount");
    QCoro::Task<qint64> held = getIt().getShared<NotificationsUseCases>()->unreadCount();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return gate->held() == 1; }));

    // Well within the deadline of the call held.
    tour.setQuietLimit(3000);
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter capture(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        tour.toggleTheme();
    }
    tour.setQuietLimit(morlan::test::kWaitMs);
    gate->open();
    morlan::test::runSync(std::move(held));
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("did not settle after the top bar was built anew"), std::string::npos) << message;
    EXPECT_NE(message.find("open at the service"), std::string::npos) << message;
}

// Every text of a page follows a change of language at once: the page shows
// what it shows when opened afresh in the new language.
TEST(Tour, LanguageSwitchedOnEveryAdministrationPage)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    switchLanguageOnEveryRoute(tour, {QStringLiteral("ru"), QStringLiteral("en")});
}

TEST(Tour, LanguageSwitchedOnThePagesOfTheAccountMenuAndTheBell)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString away = tour.navigationRoutes().value(0);
    const auto openMyIssues = [&] {
        tour.openRoute(away);
        tour.pressAccountMenuEntry(QStringLiteral("issue_my_list"));
        ASSERT_TRUE(TourDriver::waitUntil([&] { return tour.route() == RouteNames::myIssues; }));
        tour.expectQuiet("opening my support requests");
    };
    const auto openNotifications = [&] {
        tour.openRoute(away);
        showAllNotifications(tour);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(TourDriver::waitUntil([&] { return tour.route() == RouteNames::notifications; }));
        tour.expectQuiet("opening all notifications");
    };
    for (const auto& open : {std::function<void()>(openMyIssues), std::function<void()>(openNotifications)}) {
        open();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        expectLanguageFollowed(tour, {QStringLiteral("ru"), QStringLiteral("en")}, open);
    }
}

TEST(Tour, LanguageSwitchedOnEveryWorkspacePage)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    switchLanguageOnEveryRoute(tour, {QStringLiteral("ru"), QStringLiteral("en")});
}

TEST(Tour, DocumentPreviewsOfEachKindSeveralTimesInARow)
{
    PdfViewModule::setPath(QStringLiteral(MORLAN_PDF_VIEW_PATH));
    TourDriver tour;
    attachDocumentsToNewestEntry(tour.service(), tour.demo().workspaceId);
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    openJournalDocuments(tour);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The reported order first: PNG, ZIP, PNG; then every kind twice more.
    const QStringList order{"photo.png", "scans.zip", "photo.png", "waybill.pdf", "scans.zip", "waybill.pdf",
                            "photo.png"};
    CloseBy how = CloseBy::closeButton;
    for (const QString& name : order) {
        previewAndClose(tour, name, how);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        how = how == CloseBy::escape ? CloseBy::closeButton : CloseBy::escape;
    }
    tour.closeWindows(CloseBy::escape);
    tour.openRoute(RouteNames::wsProducts);
    tour.expectPageShowsSomething();
}

// ---- Ticked rows first

namespace {

// Where a list shows the row the user ticked.
enum class Ticked {
    // First among the rows shown; a search that hides it hides it.
    first,
    // First, and shown also when the search would hide it.
    firstAlsoSearchedAway,
    // Where the list puts it, as if unticked.
    inPlace,
};

// The page's table with row check boxes.
GenericTable* tickableTable(TourDriver& tour)
{
    for (GenericTable* table : tour.page()->findChildren<GenericTable*>()) {
        GenericTableModel* model = table->model();
        if (!table->isVisible() || model->rowCount() == 0)
            continue;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->index(0, c).data(Qt::CheckStateRole).isValid())
                return table;
        }
    }
    return nullptr;
}

QStringList rowKeys(const GenericTable* table)
{
    QStringList keys;
    for (const GenericTableRow& row : table->model()->rows())
        keys << row.rowKey();
    return keys;
}

// Clicks the stock `name` in the page's tree (a row that draws its name
// itself names it in its tooltip).
void clickStock(TourDriver& tour, const QString& name)
{
    QWidget* found = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        for (QWidget* w : tour.page()->findChildren<QWidget*>()) {
            auto* text = qobject_cast<MyText*>(w);
            if (w->isVisible() && (text ? text->text() == name : w->toolTip() == name))
                found = w;
        }
        return found != nullptr;
    })) << "no " << name.toStdString() << " on " << tour.route().toStdString();
    TourDriver::clickWidget(found);
    tour.expectQuiet("a click on " + name.toStdString());
}

} // namespace

// A row ticked in a list, then a search that finds nothing and the search
// cleared again (the list loaded anew): the lists of the catalogue, the
// directories, the workspaces, the tariffs, the journal and the stock and
// supply-plan panels show it first; the support, broadcast and notification
// lists leave it in its place.
TEST(Tour, TickedRowsComeFirstWhereTheListKeepsThemFirst)
{
    TourDriver tour;
    // A second broadcast, template and workspace unit set beside the demo's
    // one of each.
    tour.service().state().with<testservice::NotificationsState>([](testservice::NotificationsState& n) {
        ASSERT_FALSE(n.broadcasts.empty() || n.templates.empty());
        morlan::Broadcast broadcast = n.broadcasts.front();
        broadcast.set_id(broadcast.id() + "-2");
        n.broadcasts.push_back(broadcast);
        morlan::BroadcastTemplate sample = n.templates.front();
        sample.set_id(sample.id() + "-2");
        sample.set_name("Stocktaking");
        n.templates.push_back(sample);
    });
    tour.service().state().with<testservice::WsUnitsState>([](testservice::WsUnitsState& units) {
        ASSERT_FALSE(units.byId.empty());
        morlan::WsUnit copy = units.byId.begin()->second;
        copy.set_id(++units.lastId);
        copy.set_name("Packaging");
        units.byId[copy.id()] = copy;
    });
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto route = [&tour](const QString& to) { return [&tour, to] { tour.openRoute(to); }; };
    const auto stockOn = [&tour](const QString& to, const QString& stock) {
        return [&tour, to, stock] {
            tour.openRoute(to);
            clickStock(tour, stock);
        };
    };
    struct Case {
        const char* list;
        std::function<void()> open;
        Ticked ticked;
        bool inWorkspace = false;
    };
    const Case cases[] = {
        {"organisations", route(RouteNames::orgList), Ticked::first},
        {"unit sets", route(RouteNames::adminUnitList), Ticked::first},
        {"all workspaces", route(RouteNames::adminWorkspaceList), Ticked::first},
        {"tariffs", route(RouteNames::adminTariffs), Ticked::first},
        {"support requests", route(RouteNames::adminIssues), Ticked::inPlace},
        {"broadcasts",
         [&tour] {
             tour.openRoute(RouteNames::adminBroadcasts);
             auto* sent = tour.page()->findChild<QCheckBox*>(QStringLiteral("status:sent"));
             ASSERT_NE(sent, nullptr);
             if (!sent->isChecked())
                 sent->click();
         },
         Ticked::inPlace},
        {"broadcast templates", route(RouteNames::adminBroadcastTemplates), Ticked::inPlace},
        {"inbox", route(RouteNames::adminInbox), Ticked::inPlace},
        {"notifications",
         [&tour] {
             TourDriver::clickWidget(tour.shownWidget(QStringLiteral("NotificationsBell")));
             QAbstractButton* all = nullptr;
             ASSERT_TRUE(TourDriver::waitUntil([&] { return (all = tour.findButton(QStringLiteral("notificationsShowAll"))); }));
             all->click();
         },
         Ticked::inPlace},
        {"my workspaces", route(RouteNames::workspaceList), Ticked::first},
        {"workspace organisations", route(RouteNames::wsOrgs), Ticked::first, true},
        {"workspace unit sets", route(RouteNames::wsUnits), Ticked::first, true},
        {"products", route(RouteNames::wsProducts), Ticked::first, true},
        {"journal", route(RouteNames::wsJournal), Ticked::first, true},
        {"stock products", stockOn(RouteNames::wsWarehouses, QStringLiteral("Central warehouse")),
         Ticked::firstAlsoSearchedAway, true},
        {"supply-plan positions", stockOn(RouteNames::wsSupplyPlans, QStringLiteral("Site B")),
         Ticked::firstAlsoSearchedAway, true},
    };
    bool connected = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.inWorkspace && !connected) {
            tour.connectWorkspace(QStringLiteral("Demo warehouse"));
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            connected = true;
        }
        c.open();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        tour.expectQuiet("opening the list");
        GenericTable* table = nullptr;
        ASSERT_TRUE(TourDriver::waitUntil([&] {
            table = tickableTable(tour);
            return table && table->model()->rowCount() >= 2;
        })) << "no list of two tickable rows on " << tour.route().toStdString();
        const QStringList loaded = rowKeys(table);
        const QString ticked = loaded.at(1);
        ASSERT_TRUE(tour.tickRow(1));
        const auto shownFirst = [&] {
            const GenericTableModel* model = table->model();
            return model->rowCount() > 0 && model->rowAt(0).rowKey() == ticked && model->rowAt(0).checked();
        };
        if (c.ticked == Ticked::inPlace) {
            tour.expectQuiet("ticking a row");
            EXPECT_EQ(rowKeys(table), loaded);
            EXPECT_TRUE(table->model()->rowAt(1).checked());
        } else {
            EXPECT_TRUE(TourDriver::waitUntil(shownFirst)) << rowKeys(table).join(QLatin1Char(' ')).toStdString();
        }

        // A search that finds nothing.
        QLineEdit* search = table->searchEdit();
        ASSERT_NE(search, nullptr);
        QTest::keyClicks(search, QStringLiteral("zzqx"));
        const QStringList kept = c.ticked == Ticked::firstAlsoSearchedAway ? QStringList{ticked} : QStringList{};
        EXPECT_TRUE(TourDriver::waitUntil([&] { return rowKeys(table) == kept; }))
            << "shown: " << rowKeys(table).join(QLatin1Char(' ')).toStdString();
        tour.expectQuiet("a search that matches nothing");
        EXPECT_EQ(rowKeys(table), kept);

        // The search cleared: the list comes again, as loaded or ticked first.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        EXPECT_TRUE(TourDriver::waitUntil([&] { return table->model()->rowCount() == loaded.size(); }));
        if (c.ticked == Ticked::inPlace) {
            tour.expectQuiet("the search was cleared");
            EXPECT_EQ(rowKeys(table), loaded);
        } else {
            EXPECT_TRUE(TourDriver::waitUntil(shownFirst)) << rowKeys(table).join(QLatin1Char(' ')).toStdString();
        }
    }
}

// ---- Reported crashes, each as the user met it

TEST(TourRecipes, UnitSetEditClosedByItsCrossThenAnotherEntry)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    tour.openRoute(RouteNames::wsUnits);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The row's actions come with the table's layout after its rows.
    QAbstractButton* edit = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        for (const QPointer<QWidget>& w : tour.firstRowActions()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w.data()); b && b->toolTip().contains(QLatin1String("dit")))
                edit = b;
        }
        return edit != nullptr;
    })) << "the unit set row has no edit action";
    edit->click();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return !tour.openWindows().isEmpty(); }));
    tour.expectQuiet("opening the unit set editor");
    EXPECT_EQ(tour.closeWindows(CloseBy::closeButton), 1);
    tour.openRoute(RouteNames::wsUsers);
    tour.openRoute(RouteNames::wsProducts);
    tour.expectPageShowsSomething();
}

TEST(TourRecipes, UsersFilteredToTwoRowsThenAnotherEntry)
{
    TourDriver tour;
    tour.service().state().with<testservice::UserAccounts>([](testservice::UserAccounts& a) {
        a.add("ivan.sidorov@morlan.test", "Ivan Sidorov");
    });
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::memberList);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QLineEdit* filter = nullptr;
    for (QLineEdit* e : tour.page()->findChildren<QLineEdit*>()) {
        if (e->isVisible() && e->isEnabled())
            filter = e;
    }
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("ivan"));
    QAbstractItemView* table = nullptr;
    EXPECT_TRUE(TourDriver::waitUntil([&] {
        for (QAbstractItemView* v : tour.page()->findChildren<QAbstractItemView*>()) {
            if (v->isVisible() && v->model() && v->model()->rowCount() == 2)
                table = v;
        }
        return table != nullptr;
    })) << "the filter 'ivan' does not show two rows";
    tour.expectQuiet("filtering the users");
    // The filter cleared again: the whole list comes back.
    filter->selectAll();
    QTest::keyClick(filter, Qt::Key_Backspace);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return table && table->model()->rowCount() > 2; }));
    tour.openRoute(RouteNames::orgList);
    tour.openRoute(RouteNames::adminUnitList);
    tour.expectPageShowsSomething();
}

TEST(TourRecipes, ResolvingASupportRequestWithANote)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminIssues);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* resolved = tour.page()->findChild<QCheckBox*>(QStringLiteral("status:resolved"));
    ASSERT_NE(resolved, nullptr);
    if (resolved->isChecked())
        resolved->click();
    tour.expectQuiet("hiding the resolved requests");
    ASSERT_TRUE(TourDriver::waitUntil([&] { return tour.tickRow(0); })) << "no request to tick";
    QAbstractButton* resolve = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        resolve = tour.findButton(QStringLiteral("issue_bulk_resolve"));
        return resolve && resolve->isEnabled();
    }));
    resolve->click();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return !tour.openWindows().isEmpty(); }));
    QWidget* dialog = tour.openWindows().last();
    tour.expectQuiet("opening the resolve dialog");
    if (auto* note = visibleChild(dialog, "QPlainTextEdit"))
        QTest::keyClicks(note, QStringLiteral("Fixed in the last update."));
    else if (auto* text = visibleChild(dialog, "QTextEdit"))
        QTest::keyClicks(text, QStringLiteral("Fixed in the last update."));
    else if (auto* line = visibleChild(dialog, "QLineEdit"))
        QTest::keyClicks(line, QStringLiteral("Fixed in the last update."));
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && b->inherits("FormPrimaryButton"))
            ok = b;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(TourDriver::waitUntil([&] { return tour.openWindows().isEmpty(); }));
    EXPECT_TRUE(TourDriver::waitUntil([&] {
        return tour.service().recorder().last("/morlan.IssuesService/ResolveIssuesBatch").has_value();
    }));
    tour.expectQuiet("resolving the requests");
    tour.openRoute(RouteNames::adminInbox);
    tour.expectPageShowsSomething();
}
