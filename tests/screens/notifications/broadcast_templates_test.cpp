// The broadcast templates and the broadcast list screen against the test
// service: paging with the counter's numbers, the local search, deleting
// only the rows shown, and create and update refused while busy.

#include "support/label_room.h"
#include "broadcast_fixture.h"

#include "app/controller_registry.h"
#include "screens/notifications/admin_broadcast_list_screen.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "ui/kit/form_outlined_button.h"

#include <QCheckBox>

using morlan::test::runSync;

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

} // namespace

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
    // The screen's first load and the grid's first page both run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->anyBusy() && c->items().size() == 1; }, 5000));
    QTest::qWait(100);
    ASSERT_FALSE(c->anyBusy());
    EXPECT_TRUE(screen->statusChip(QStringLiteral("pending"))->isChecked());
    EXPECT_FALSE(screen->statusChip(QStringLiteral("sent"))->isChecked());
    EXPECT_FALSE(screen->cancelSelectedButton()->isEnabled());
    EXPECT_FALSE(screen->deleteSelectedButton()->isVisible()); // not root
    c->setSelected(c->items().first().id, true);
    QTest::qWait(50); // views are refreshed after the frame
    EXPECT_TRUE(screen->cancelSelectedButton()->isEnabled());
    // Its label keeps room from the border on both sides.
    const auto [left, right] = morlan::test::labelRoom(screen->cancelSelectedButton());
    EXPECT_GE(left, 8);
    EXPECT_GE(right, 8);

    screen->statusChip(QStringLiteral("sent"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->selectedCount() == 0 && !c->anyBusy(); }, 5000));
    EXPECT_TRUE(c->statuses.contains(QStringLiteral("sent")));
    EXPECT_EQ(c->selectedCount(), 0);
    delete screen;
    QTest::qWait(20);
    EXPECT_EQ(ControllerRegistry::instance().find<BroadcastListController>(QStringLiteral("admin_broadcast_list")),
              nullptr);
}
