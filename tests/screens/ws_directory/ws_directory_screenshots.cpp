// Screenshots of the workspace directories, taken by hand under Xvfb:
//   xvfb-run -a build/ci/tests/screens/ws_directory/ws_directory_screenshots OUTDIR
// The program signed in as the demo user and connected to the demo
// workspace: the members list and a member's card, the organisations with
// the add search and a card, the unit sets with the add menu open and the
// copy dialog, in both themes.
#include "../auth/auth_app.h"
#include "core/storage/theme_customizer.h"
#include "domain/workspaces/workspace.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "screens/shared/catalogue/catalogue_fab.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_list_screen.h"
#include "screens/ws_directory/ws_member_card_dialog.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "screens/ws_directory/ws_members_screen.h"
#include "screens/ws_directory/ws_org_list_controller.h"
#include "screens/ws_directory/ws_org_list_screen.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_unit_list_screen.h"
#include "ui/kit/form_modal_template.h"

#include "directory_demo_seed.h"
#include "workspace_demo.h"
#include "workspace_state.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

QString outDir;

// The default of 12 rounds waits at least 360 ms. Steps that load data pass more, such as the 40
// rounds, or 1.2 seconds, given to a newly opened page.
void settle(int rounds = 12)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// The window with the open dialogs drawn over it where they stand.
void shoot(QWidget* root, const QString& name)
{
    settle();
    QPixmap shot = root->grab();
    QPainter p(&shot);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows built on FormModalTemplate are the only ones drawn over the window; menus,
        // tooltips and dialogs of another base stay out of the picture even when they are shown.
        if (w == root || !w->isVisible() || !qobject_cast<FormModalTemplate*>(w))
            continue;
        p.drawPixmap(root->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    }
    p.end();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Looks at top-level windows only, so a widget of this type embedded in another window is not
// found. The result is null when none is shown.
template <typename D>
D* visible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

void closeDialogs()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    settle(5);
}

// Replaces all open routes with this one, so no earlier page stays beneath it, then gives the page
// time to load. The caller has to test the result, as it is used here as null when the expected
// page is not there.
template <typename Page>
Page* open(const QString& route)
{
    authtest::App::navigator()->replaceAllNamed(route);
    settle(40);
    return authtest::App::page<Page>();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    auto* app = new authtest::App;
    QWidget* root = app->startup.root();
    root->resize(1440, 860);
    root->show();

    std::string demoId, memberId, clerk, nobody;
    // The demo account already exists, so its id is found by its email; the other three are added
    // here. All four ids are needed before the workspace is seeded and its members are added.
    app->service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) {
        for (const auto& [id, account] : a.byId)
            if (account.user.email() == authtest::demoEmail.toStdString())
                demoId = id;
        memberId = a.add("member@morlan.test", "Demo Member", "password9", 0b1000);
        clerk = a.add("clerk@morlan.test", "Clara Clerk", "password9", 0b1000);
        nobody = a.add("nobody@morlan.test", "Nina Norole", "password9", 0b1000);
        return 0;
    });
    // The order matters: the workspace needs the accounts, and the directory data and the two
    // further members need the id of the workspace.
    const std::string workspaceId = testservice::seedDemoWorkspace(app->service.state(), demoId, memberId);
    testservice::seedDirectoryDemo(app->service.state(), demoId, workspaceId);
    app->service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& s) {
        // One member gets a single role bit and the next gets none, so the list shows both a role
        // caption and the dash that stands for no role.
        s.addMember(workspaceId, clerk, 1 << 0);
        s.addMember(workspaceId, nobody, 0);
        return 0;
    });
    QMap<QString, QString> form{{QStringLiteral("email"), authtest::demoEmail},
                                {QStringLiteral("password"), authtest::demoPassword}};
    // Signs in through the program's own service and waits for the end, because the hub opened
    // next loads the workspaces of the signed-in user.
    morlan::test::runSync(AuthService::instance().loginUser(form));
    // The hub is opened for its controller, which makes the connection to the workspace. Without
    // it none of the pages below could be shown, so the run ends with code 1.
    auto* hub = open<WorkspaceListScreen>(QStringLiteral("/app/workspace/list"));
    if (!hub) {
        std::printf("no hub\n");
        return 1;
    }
    // Only the id and the name are filled in by hand; the id is the one the seeding returned, so
    // it names a workspace the service knows.
    Workspace demo;
    demo.id = QString::fromStdString(workspaceId);
    demo.name = QStringLiteral("Demo warehouse");
    morlan::test::runSync(hub->controller()->connectWorkspace(demo));
    settle(30);

    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        // The theme is set only when it differs from the current one, so a program that already
        // started in light is not switched in the first pass.
        if (ThemeCustomizer::instance().theme != mode)
            ThemeCustomizer::setTheme(mode);
        settle();

        if (auto* members = open<WsMembersScreen>(QStringLiteral("/app/ws/users"))) {
            shoot(root, QStringLiteral("ws_members") + suffix);
            if (!members->controller()->members().isEmpty()) {
                showWsMemberCardDialog(members, members->controller()->members().first());
                settle(20);
                shoot(root, QStringLiteral("ws_member_card") + suffix);
                closeDialogs();
            }
        }

        if (auto* orgs = open<WsOrgListScreen>(QStringLiteral("/app/ws/orgs"))) {
            // Selects the first organisation so that the picture shows the page with a selection.
            // It is cleared straight after, before the dialogs are opened over the page.
            if (!orgs->wsController()->orgs().isEmpty())
                orgs->wsController()->setOrgSelected(orgs->wsController()->orgs().first().inn, true);
            shoot(root, QStringLiteral("ws_orgs") + suffix);
            orgs->wsController()->clearSelection();
            orgs->showCreateOrgDialog();
            settle();
            if (auto* search = visible<OrgSearchDialog>()) {
                // Typing starts the search by itself; the longer wait leaves time for the answer,
                // so the picture holds results and not an empty dialog.
                search->searchEdit()->setText(QStringLiteral("77"));
                settle(40);
            }
            shoot(root, QStringLiteral("ws_org_search") + suffix);
            closeDialogs();
            if (!orgs->wsController()->orgs().isEmpty()) {
                orgs->showEditOrgDialog(orgs->wsController()->orgs().first());
                settle(20);
                shoot(root, QStringLiteral("ws_org_card") + suffix);
                closeDialogs();
            }
        }

        if (auto* units = open<WsUnitListScreen>(QStringLiteral("/app/ws/units"))) {
            // The page has no button for a member who may not write, hence the null test. The menu
            // is closed again below so that it doesn't show behind the copy dialog.
            if (units->fab())
                units->fab()->setOpen(true);
            settle(20);
            shoot(root, QStringLiteral("ws_units_fab") + suffix);
            if (units->fab())
                units->fab()->setOpen(false);
            settle(20);
            units->showCopyFromGlobalDialog();
            settle(30);
            shoot(root, QStringLiteral("ws_unit_copy") + suffix);
            closeDialogs();
        }
    }
    return 0;
}
