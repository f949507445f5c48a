// Pictures of the broadcast administration, light and dark, in English and
// Russian, for a person to look at (skipped unless MORLAN_SCREENSHOT_DIR
// names a folder): the broadcast list with its create and view dialogs and
// the user picker, the templates with the edit dialog, and the
// administrative inbox with a delivery report.

#include "broadcast_fixture.h"

#include "core/storage/theme_customizer.h"
#include "screens/notifications/admin_broadcast_list_screen.h"
#include "screens/notifications/admin_broadcast_template_list_screen.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/admin_inbox_list_screen.h"
#include "screens/notifications/broadcast_create_dialog.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/notifications/broadcast_view_dialog.h"
#include "screens/notifications/broadcast_select_field.h"
#include "app/forms/form_text_controller.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QVBoxLayout>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Shows one screen at a time in a host window and saves it as a picture together with the dialogs
// open above it.
class BroadcastShots : public BroadcastFixture {
protected:
    // Lets layouts, repaints and pending answers finish. Each round waits 30 ms, so the default of
    // 15 takes at least 450 ms and 30 rounds at least 900 ms.
    void settle(int rounds = 15) {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(30);
        }
    }
    // Grabbing the host does not include separate top-level windows, so each open dialog is
    // grabbed on its own and painted over the host's picture.
    void shoot(const QString &name) {
        settle();
        QPixmap picture = host.grab();
        QPainter painter(&picture);
        QList<QWidget *> windows;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Takes visible dialogs only; other top-level windows, such as popups, stay out of the
            // picture.
            if (w != &host && w->isVisible() && qobject_cast<QDialog *>(w))
                windows.append(w);
        }
        // Counts the ancestors of a window. A dialog whose parent is the host has depth 1, and one
        // opened from that dialog has depth 2 or more.
        const auto depth = [](QWidget *w) {
            int d = 0;
            for (QObject *p = w->parent(); p; p = p->parent())
                ++d;
            return d;
        };
        // Paints parents first, so a nested dialog lands on top of the one that opened it. The
        // sort is stable, so dialogs of equal depth keep the order in which Qt listed them.
        std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
        // Goes through global coordinates, because a dialog's position is not relative to the
        // host. Parts that reach beyond the host's area are cut off.
        for (QWidget *w : windows)
            painter.drawPixmap(host.mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
        // Painting on the pixmap has to end before it is saved.
        painter.end();
        // Saving does not create folders, so the directory named by the variable must already
        // exist.
        EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void closeDialogs() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        settle(5);
    }
    // A widget can hold only one layout, so the first call creates it and later calls reuse it.
    // The cast holds because the host gets its layout nowhere else. Callers delete the previous
    // screen first, or both would share the window.
    void show(QWidget *screen) {
        auto *layout = host.layout() ? static_cast<QVBoxLayout *>(host.layout()) : new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
    }
    QString dir;
    QWidget host;
};

} // namespace

TEST_F(BroadcastShots, Screenshots) {
    dir = qEnvironmentVariable("MORLAN_SCREENSHOT_DIR");
    // Leaves before any theme, language or service data is touched.
    if (dir.isEmpty())
        GTEST_SKIP() << "MORLAN_SCREENSHOT_DIR not set";
    AppNotifier notifier;
    AppStyle::init();

    BroadcastTemplateInput tpl;
    tpl.name = QStringLiteral("Maintenance");
    tpl.title = {{QStringLiteral("en"), QStringLiteral("Planned maintenance")},
                 {QStringLiteral("ru"), QStringLiteral("Плановые работы")}};
    tpl.body = {{QStringLiteral("en"), QStringLiteral("The service is **unavailable** on Sunday 02:00–03:00.")},
                {QStringLiteral("ru"), QStringLiteral("Сервис **недоступен** в воскресенье 02:00–03:00.")}};
    tpl.bodyFormat = QStringLiteral("markdown");
    tpl.target = QStringLiteral("all");
    tpl.platforms = {QStringLiteral("windows"), QStringLiteral("web")};
    runSync(cases->createBroadcastTemplate(tpl));
    // The same input object is reused, so the second template keeps the body, the format and the
    // platforms of the first. Its title is replaced as a whole and has no Russian text.
    tpl.name = QStringLiteral("Release notes");
    tpl.title = {{QStringLiteral("en"), QStringLiteral("Version 1.6 is out")}};
    tpl.version = QStringLiteral("1.6.0");
    tpl.target = QString();
    runSync(cases->createBroadcastTemplate(tpl));

    CreateBroadcastInput sent;
    sent.title = {{QStringLiteral("en"), QStringLiteral("New reports are available")},
                  {QStringLiteral("ru"), QStringLiteral("Доступны новые отчёты")}};
    sent.body = en(QStringLiteral("Open **Reports** to see the supply statement."));
    sent.target = QStringLiteral("ids");
    sent.userIds = {QString::fromStdString(userId), bobId};
    sent.platforms = {QStringLiteral("windows")};
    // Kept for later: the view dialog shows it, and the user picker lists its two recipients.
    const NotificationBroadcast sentOne = runSync(cases->createBroadcast(sent));
    scheduled(QStringLiteral("Inventory on Friday"));
    // Together with the sent and the scheduled broadcast this gives the list one row in each of
    // three statuses.
    const QString toCancel = scheduled(QStringLiteral("Old announcement"));
    runSync(cases->cancelBroadcast(toCancel));
    runSync(cases->registerPushDevice(QStringLiteral("ep-1"), QStringLiteral("en"), QStringLiteral("windows"),
                                      QStringLiteral("1.6.0")));

    // Three passes in all: light English, light Russian and dark English.
    for (const bool dark : {false, true}) {
        for (const char *code : {"en", "ru"}) {
            if (dark && QLatin1String(code) == QLatin1String("ru"))
                continue;
            runSync(notifier.changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code))));
            // Keeps the passes apart in the file names, for example broadcast_list_en_light.png.
            const QString suffix = QStringLiteral("_%1_%2").arg(QLatin1String(code), dark ? "dark" : "light");
            host.resize(1360, 860);
            host.show();
            ThemeCustomizer::setTheme(dark ? ThemeMode::dark : ThemeMode::light);
            settle();

            auto *list = new AdminBroadcastListScreen(cases, [] { return true; });
            show(list);
            BroadcastListController *c = list->controller();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c->isLoading(); }, kWaitMs));
            // The status filter is stored in the preferences, so a later pass may start with
            // "sent" already on. Toggling without this check would then switch it off and hide the
            // row.
            if (!c->statuses.contains(QStringLiteral("sent")))
                runSync(c->toggleStatus(QStringLiteral("sent")));
            if (!c->statuses.contains(QStringLiteral("canceled")))
                runSync(c->toggleStatus(QStringLiteral("canceled")));
            // Needs a non-empty list, which the three broadcasts created above provide.
            c->setSelected(c->items().first().id, true);
            shoot(QStringLiteral("broadcast_list") + suffix);

            list->showCreateDialog();
            settle();
            // The dialog is looked up among the host's children. If it is not there, its fields
            // are left alone and the picture is still taken.
            if (auto *create = host.findChild<BroadcastCreateDialog *>()) {
                // value(1) gives a default value when there are fewer than two entries, where an
                // index would fail.
                create->onTemplateChanged(create->templateField()->items().value(1));
                settle();
                // Set after the template has been applied, so that the template's own target does
                // not replace it.
                create->setTarget(QStringLiteral("ids"));
                create->setSchedule(true);
                create->setSendAt(QDateTime::currentDateTime().addDays(2));
            }
            shoot(QStringLiteral("broadcast_create") + suffix);
            if (auto *create = host.findChild<BroadcastCreateDialog *>()) {
                // The recipients of the sent broadcast (the accounts list needs
                // the service registry, which this test does not build).
                showBroadcastUserPickerDialog(create, {}, false, broadcastRecipientsLoader(cases, sentOne.id));
                // Waits longer than usual because the picker loads its recipients from the service
                // before any can be ticked.
                settle(30);
                if (auto *picker = host.findChild<BroadcastUserPickerDialog *>())
                    picker->toggleAllVisible();
                shoot(QStringLiteral("broadcast_user_picker") + suffix);
            }
            // Called twice because dialogs are nested here: the picker was opened from the create
            // dialog. The second call rejects whatever is still visible after the first.
            closeDialogs();
            closeDialogs();
            list->showViewDialog(sentOne);
            shoot(QStringLiteral("broadcast_view") + suffix);
            closeDialogs();
            // Also takes the screen out of the host's layout, which leaves room for the next one.
            delete list;
            settle(5);

            auto *templates = new AdminBroadcastTemplateListScreen(cases, [] { return true; });
            show(templates);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !templates->controller()->isLoading(); }, kWaitMs));
            shoot(QStringLiteral("broadcast_templates") + suffix);
            // Relies on the two templates created before the loop.
            templates->showEditDialog(templates->controller()->items().first().id);
            shoot(QStringLiteral("broadcast_template_edit") + suffix);
            closeDialogs();
            delete templates;
            settle(5);

            auto *inbox = new AdminInboxListScreen(cases);
            show(inbox);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !inbox->controller()->isLoading(); }, kWaitMs));
            // Rows are selected by recipientRowKey() here, not by the plain id used in the
            // broadcast list.
            inbox->controller()->setSelected(inbox->controller()->items().last().recipientRowKey(), true);
            shoot(QStringLiteral("admin_inbox") + suffix);
            // Opens the first broadcast row that belongs to the signed-in user. The broadcast sent
            // above named that user, so such a row is expected; the break keeps it to one dialog.
            for (const AppNotification &n : inbox->controller()->items()) {
                if (n.isAdminBroadcast() && n.recipientUserId == QString::fromStdString(userId)) {
                    inbox->open(n);
                    break;
                }
            }
            settle(30);
            shoot(QStringLiteral("admin_inbox_delivery") + suffix);
            closeDialogs();
            delete inbox;
            settle(5);
        }
    }
    // Theme and language are shared by the whole process, so they go back to light and English for
    // the tests that follow.
    ThemeCustomizer::setTheme(ThemeMode::light);
    runSync(notifier.changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
}
