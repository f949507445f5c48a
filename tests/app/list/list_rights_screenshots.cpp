// Screenshots of the workspace's list pages as one member sees them, taken
// by hand under Xvfb:
//   xvfb-run -a build/ci/tests/app/list/list_rights_screenshots OUTDIR [manager]
// The program signed in as a member whose role only reads (with "manager",
// as the demo workspace's owner) and connected to the demo workspace: the
// organisations, unit sets, products and journal, each with its rows
// selected, so that the selection toolbar shows what it offers.
#include "../../screens/auth/auth_app.h"
#include "app/list/list_table_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/journal/ws_journal_list_screen.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_list_screen.h"
#include "screens/ws_directory/ws_org_list_screen.h"
#include "screens/ws_directory/ws_unit_list_screen.h"
#include "ui/kit/list/list_table_box.h"

#include "directory_demo_seed.h"
#include "stocks_demo_seed.h"
#include "workspace_demo.h"
#include "workspace_state.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

void settle(int rounds = 12)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Opens `route`, selects what the list shows and saves the window.
template <typename Page>
void shootPage(QWidget* root, const QString& route, const QString& dir, const QString& name)
{
    authtest::App::navigator()->replaceAllNamed(route);
    settle(60);
    auto* page = authtest::App::page<Page>();
    if (!page) {
        std::printf("no page for %s\n", qPrintable(route));
        return;
    }
    if (auto* box = qobject_cast<ListTableBox*>(page->tableBoxWidget())) {
        box->listController()->selectAllFiltered();
        settle(20);
    }
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    root->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    const bool manager = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("manager");
    QDir().mkpath(outDir);
    auto* app = new authtest::App;
    QWidget* root = app->startup.root();
    root->resize(1440, 860);
    root->show();

    std::string demoId, memberId, clerk;
    app->service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) {
        for (const auto& [id, account] : a.byId)
            if (account.user.email() == authtest::demoEmail.toStdString())
                demoId = id;
        memberId = a.add("member@morlan.test", "Demo Member", "password9", 0b1000);
        clerk = a.add("clerk@morlan.test", "Clara Clerk", "password9", 0b1000);
        return 0;
    });
    const std::string workspaceId = testservice::seedDemoWorkspace(app->service.state(), demoId, memberId);
    testservice::seedDirectoryDemo(app->service.state(), demoId, workspaceId);
    testservice::seedDemoStocks(app->service.state(), workspaceId, demoId);
    app->service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& s) {
        s.addMember(workspaceId, clerk, 1 << 0); // the "member" role: reading only
        return 0;
    });
    QMap<QString, QString> form{
        {QStringLiteral("email"), manager ? authtest::demoEmail : QStringLiteral("clerk@morlan.test")},
        {QStringLiteral("password"), manager ? authtest::demoPassword : QStringLiteral("password9")}};
    morlan::test::runSync(AuthService::instance().loginUser(form));
    authtest::App::navigator()->replaceAllNamed(QStringLiteral("/app/workspace/list"));
    settle(40);
    auto* hub = authtest::App::page<WorkspaceListScreen>();
    if (!hub) {
        std::printf("no hub\n");
        return 1;
    }
    Workspace demo;
    demo.id = QString::fromStdString(workspaceId);
    demo.name = QStringLiteral("Demo warehouse");
    morlan::test::runSync(hub->controller()->connectWorkspace(demo));
    settle(30);

    const QString who = manager ? QStringLiteral("owner") : QStringLiteral("reader");
    shootPage<WsOrgListScreen>(root, QStringLiteral("/app/ws/orgs"), outDir, QStringLiteral("ws_orgs_") + who);
    shootPage<WsUnitListScreen>(root, QStringLiteral("/app/ws/units"), outDir, QStringLiteral("ws_units_") + who);
    shootPage<ProductListScreen>(root, QStringLiteral("/app/ws/products"), outDir, QStringLiteral("products_") + who);
    shootPage<WsJournalListScreen>(root, QStringLiteral("/app/ws/journal"), outDir, QStringLiteral("journal_") + who);
    return 0;
}
