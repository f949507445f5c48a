// The broadcast templates and the broadcast list screen against the test
// service: paging with the counter's numbers, the local search, deleting
// only the rows shown, and create and update refused while busy.

#include "support/label_room.h"
#include "support/wait.h"
#include "broadcast_fixture.h"

#include "app/controller_registry.h"
#include "core/storage/theme_customizer.h"
#include "screens/notifications/admin_broadcast_list_screen.h"
#include "screens/notifications/admin_broadcast_template_list_screen.h"
#include "screens/notifications/admin_inbox_list_screen.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/my_text.h"

#include <QCheckBox>
#include <QElapsedTimer>

#include <functional>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

class TemplatesTest : public BroadcastFixture {
protected:
    void addTemplates(int count) {
        for (int i = 0; i < count; ++i) {
            BroadcastTemplateInput t;
            t.name = QStringLiteral("Template %1").arg(i, 2, 10, QLatin1Char('0'));
            t.title = en(i == 7 ? QStringLiteral("Holiday hours") : QStringLiteral("Notice %1").arg(i));
            t.body = en(QStringLiteral("Body"));
            t.bodyFormat = QStringLiteral("markdown");
            t.platforms = {QStringLiteral("windows")};
            runSync(cases->createBroadcastTemplate(t));
        }
    }
};

// One administrative notification page against its controller: the page
// registers its controller under `tag` (a second page takes the same one,
// the pages' end removes it), counts the selection in the interface's
// language, also after a change of language, and offers its refresh only
// while the list is idle.
template <typename Screen>
void checkNoticePage(const char *tag, const std::function<Screen *()> &make) {
    SCOPED_TRACE(tag);
    using Controller = std::remove_pointer_t<decltype(std::declval<Screen>().controller())>;
    QWidget host;
    host.resize(1200, 800);
    host.show();
    Screen *screen = make();
    screen->setParent(&host);
    screen->show();
    Controller *c = screen->controller();
    EXPECT_EQ(ControllerRegistry::instance().find<Controller>(QString::fromLatin1(tag)), c);
    Screen *again = make();
    EXPECT_EQ(again->controller(), c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->anyBusy() && !c->shownRows().isEmpty(); }, kWaitMs));
    auto *refresh = screen->template findChild<KitIconButton *>(QStringLiteral("refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return refresh->isEnabled(); }, kWaitMs));
    // The count is of the selected rows the page shows.
    c->setSelected(c->idOf(c->shownRows().first()), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectionText()->text() == QStringLiteral("Selected - 1"); }, kWaitMs))
        << screen->selectionText()->text().toStdString();
    c->beginListBusy();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !refresh->isEnabled(); }, kWaitMs));
    c->endListBusy();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refresh->isEnabled(); }, kWaitMs));

    const Language before = ThemeCustomizer::instance().language;
    runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
    ThemeCustomizer::notify();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->selectionText()->text().startsWith(QStringLiteral("Выбрано - ")); },
                                kWaitMs))
        << screen->selectionText()->text().toStdString();
    runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    ThemeCustomizer::instance().language = before;

    delete again;
    delete screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ControllerRegistry::instance().find<Controller>(QString::fromLatin1(tag)) == nullptr; }, kWaitMs));
}

} // namespace

TEST_F(TemplatesTest, EveryAdministrativeNoticePageKeepsItsControllerCountsAndRefreshesTheSameWay) {
    scheduled(QStringLiteral("Alpha"));
    addTemplates(1);
    deliver("Reply for Ann");
    const auto root = [] { return true; };
    checkNoticePage<AdminBroadcastListScreen>("admin_broadcast_list",
                                              [&] { return new AdminBroadcastListScreen(cases, root); });
    checkNoticePage<AdminBroadcastTemplateListScreen>(
        "admin_broadcast_template_list", [&] { return new AdminBroadcastTemplateListScreen(cases, root); });
    checkNoticePage<AdminInboxListScreen>("admin_inbox_list", [&] { return new AdminInboxListScreen(cases); });
}

TEST_F(TemplatesTest, TheCounterComparesTheRowsLoadedWithTheTotal) {
    addTemplates(45);
    QWidget host;
    host.resize(1200, 800);
    host.show();
    auto *screen = new AdminBroadcastTemplateListScreen(cases, [] { return true; }, &host);
    screen->resize(1200, 800);
    screen->show();
    auto *box = screen->findChild<ListTableBox *>();
    ASSERT_NE(box, nullptr);
    // Twenty loaded, fewer of them in view: the counter still says 20.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->counterText() == QStringLiteral("20 / 45"); }, kWaitMs))
        << box->counterText().toStdString();
    // A search narrows the loaded rows; the counter follows.
    screen->controller()->setSearchQuery(QStringLiteral("Notice 3"));
    const int narrowed = int(screen->controller()->filteredItems().size());
    EXPECT_GT(narrowed, 0);
    EXPECT_LT(narrowed, 20);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return box->counterText() == QStringLiteral("%1 / 45").arg(narrowed); }, kWaitMs))
        << box->counterText().toStdString();
    delete screen;
}

TEST_F(TemplatesTest, PagesSearchAndDeleteOnlyTheRowsShown) {
    addTemplates(45);
    BroadcastTemplateListController list(cases);
    runSync(list.loadFirst());
    EXPECT_EQ(list.items().size(), 20);
    EXPECT_EQ(list.total, 45);
    runSync(list.loadMore());
    runSync(list.loadMore());
    EXPECT_EQ(list.items().size(), 45);
    EXPECT_FALSE(list.hasMorePages());

    list.setSearchQuery(QStringLiteral("holiday"));
    ASSERT_EQ(list.filteredItems().size(), 1);
    list.setSearchQuery(QStringLiteral("WINDOWS")); // the platform code and label are searched
    EXPECT_EQ(list.filteredItems().size(), 45);

    list.setSelected(list.items().at(0).id, true);
    list.setSelected(list.items().at(1).id, true);
    const QString holiday = [&] {
        for (const auto &t : list.items())
            if (t.localeTitle(QStringLiteral("en")) == QLatin1String("Holiday hours"))
                return t.id;
        return QString();
    }();
    list.setSelected(holiday, true);
    list.setSearchQuery(QStringLiteral("holiday"));
    runSync(list.deleteSelected());
    EXPECT_EQ(log.keys(), QStringList{QStringLiteral("notifications.broadcast_template_deleted")});
    EXPECT_EQ(runSync(cases->listBroadcastTemplates(100, 1)).total, 44); // only the row shown
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_EQ(list.selectionRevision, 1);

    // A save while a delete runs is refused and sends nothing.
    list.beginListBusy();
    BroadcastTemplateInput t;
    t.name = QStringLiteral("Late");
    EXPECT_FALSE(runSync(list.createTemplate(t)));
    list.endListBusy();
    t.title = en(QStringLiteral("Late"));
    t.body = en(QStringLiteral("Body"));
    ASSERT_TRUE(runSync(list.createTemplate(t)));
    EXPECT_EQ(list.total, 45);
    const QString id = list.items().first().id;
    t.name = QStringLiteral("Later");
    ASSERT_TRUE(runSync(list.updateTemplate(id, t)));
    EXPECT_EQ(runSync(list.loadTemplate(id)).name, QStringLiteral("Later"));
}

TEST_F(TemplatesTest, BroadcastScreenFollowsItsController) {
    scheduled(QStringLiteral("Alpha"));
    bool root = false;
    auto *screen = new AdminBroadcastListScreen(cases, [&root] { return root; });
    screen->resize(1200, 800);
    screen->show();
    BroadcastListController *c = screen->controller();
    // The screen's first load and the grid's first page both run, the
    // second perhaps only a while after the first has ended (a loaded
    // machine): the list has settled once it has stayed idle for a while.
    QElapsedTimer idle;
    idle.start();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (c->anyBusy() || c->items().size() != 1) {
            idle.restart();
            return false;
        }
        return idle.elapsed() >= 300;
    }, kWaitMs));
    ASSERT_FALSE(c->anyBusy());
    EXPECT_TRUE(screen->statusChip(QStringLiteral("pending"))->isChecked());
    EXPECT_FALSE(screen->statusChip(QStringLiteral("sent"))->isChecked());
    EXPECT_FALSE(screen->cancelSelectedButton()->isEnabled());
    EXPECT_FALSE(screen->deleteSelectedButton()->isVisible()); // not root
    c->setSelected(c->items().first().id, true);
    // The views are refreshed after the frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->cancelSelectedButton()->isEnabled(); }, kWaitMs));
    // Its label keeps room from the border on both sides.
    const auto [left, right] = morlan::test::labelRoom(screen->cancelSelectedButton());
    EXPECT_GE(left, 8);
    EXPECT_GE(right, 8);

    // A load of the grid's that starts late disables the chips a while, and
    // a click meanwhile does nothing: the user clicks again once it is over.
    QCheckBox *sent = screen->statusChip(QStringLiteral("sent"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (!c->statuses.contains(QStringLiteral("sent")) && sent->isEnabled())
            sent->click();
        return c->statuses.contains(QStringLiteral("sent"));
    }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->selectedCount() == 0 && !c->anyBusy(); }, kWaitMs));
    EXPECT_TRUE(c->statuses.contains(QStringLiteral("sent")));
    EXPECT_EQ(c->selectedCount(), 0);
    delete screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return ControllerRegistry::instance().find<BroadcastListController>(
                       QStringLiteral("admin_broadcast_list")) == nullptr;
        },
        kWaitMs));
}
