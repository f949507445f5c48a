// Screenshots of the supply-plan screen (tree, positions, the substitutions
// dialog and its form) over the local test service with the demo stocks and
// plan, light and dark, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR [MORLAN_SHOTS_LANG=ru] xvfb-run -a build/ci/tests/screens/supply_plans/supply_plan_screenshots
#include "../../data/workspace_fixture.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/storage/theme_customizer.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "screens/supply_plans/ws_supply_plan_list_screen.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_view.h"

#include "stocks_demo_seed.h"
#include "supply_plan_products.h"
#include "support/screenshot_session.h"
#include "support/wait.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using morlan::test::runSync;
using morlan::test::ScreenshotSession;
using morlan::test::settle;
using morlan::test::kWaitMs;

namespace {

class SupplyPlanShots : public WorkspaceFixture {};

} // namespace

// Walks one fixed path through the screen for each theme: tree, checked rows, substitutions, edit
// form, failed cancel, closed form. The service and its data are shared by both passes, while the
// controller, screen and dialog are built anew.
TEST_F(SupplyPlanShots, Screens)
{
    const ScreenshotSession shots(QStringLiteral(MORLAN_SOURCE_ROOT));
    const QString& lang = shots.lang();
    // The session service is process-wide, so the workspace and the member's rights are set once,
    // before the loop builds its first screen.
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));

    connectWorkspace();
    // Seeding has to come before loadTree, because the steps below look up nodes by the demo ids.
    testservice::seedDemoStocks(service.state(), "ws-1", userId);
    testservice::seedDemoSupplyPlanCatalogue(service.state(), "ws-1");
    SupplyPlanListServices s;
    s.supplyPlans = supplyPlans;
    s.stocks = stocks;
    s.documents = documents;
    s.products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
    s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    s.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
    s.mayWrite = [] { return true; };

    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        ThemeCustomizer::setTheme(mode);
        // With the language "ru", for example, the light pass gives "_light_ru", so the two passes
        // never write to the same name.
        const QString suffix = (mode == ThemeMode::light ? QStringLiteral("_light_") : QStringLiteral("_dark_")) + lang;
        auto* controller = new WsSupplyPlanListController(s);
        auto* screen = new WsSupplyPlanListScreen(controller);
        QWidget& host = ScreenshotSession::host(screen, QSize(1400, 900));
        // The nodes are looked up in the controller's tree, so it must be loaded before the next
        // two lines.
        runSync(controller->loadTree());
        runSync(controller->toggleNode(controller->tree().findNodeById(QStringLiteral("demo-site-a"))));
        // The selected stock is site B, whose positions the later steps work on, while site A is
        // the one toggled above.
        runSync(controller->selectNode(controller->tree().findNodeById(QStringLiteral("demo-site-b"))));
        ScreenshotSession::shoot(&host, QStringLiteral("supply_plans_selected") + suffix);

        // Checking site A leaves the selection alone, so one picture has a checked stock next to a
        // selected one.
        runSync(controller->toggleCheck(controller->tree().findNodeById(QStringLiteral("demo-site-a"))));
        // value(0) gives a default position instead of failing when the list is empty.
        controller->setPlanSelected(controller->plans().value(0).id, true);
        ScreenshotSession::shoot(&host, QStringLiteral("supply_plans_checked") + suffix);

        // The position is read from the service, not from the controller, and found by its product
        // id. It is searched on the one page returned, and the result is empty if it is not there.
        const std::optional<SupplyPlan> cement = [&]() -> std::optional<SupplyPlan> {
            const PaginatedSupplyPlans page = runSync(supplyPlans->listSupplyPlansPaginated(QStringLiteral("demo-site-b")));
            for (const SupplyPlan& p : page.items)
                if (p.productId == QLatin1String("demo-p4"))
                    return p;
            return std::nullopt;
        }();
        // Ends the test here when the position is missing, since the optional is dereferenced for
        // the dialog.
        ASSERT_TRUE(cement);
        SupplyPlanSubstitutionsDialog::Services ds{supplyPlans, s.products, [] { return true; }};
        // The product callback answers with an empty page, because no step here picks a product.
        auto* dialog = new SupplyPlanSubstitutionsDialog(
            screen, *cement, [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> { co_return {}; },
            ds);
        // show() returns at once, where exec() would block the steps that follow.
        dialog->show();
        // Without this wait the picture could catch the dialog still loading.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, kWaitMs));
        ScreenshotSession::shoot(&host, QStringLiteral("substitutions") + suffix);

        // The edit form of the active substitution.
        for (const SubstitutionRow& row : dialog->rows()) {
            // One form is enough, so the loop stops at the first active row. With no active row no
            // form opens, and the pictures show the dialog alone.
            if (row.isActive()) {
                dialog->openForm(row, true);
                break;
            }
        }
        ScreenshotSession::shoot(&host, QStringLiteral("substitution_edit") + suffix);
        // The same form after the new one was stored but the old one's
        // cancel failed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The form is a window of its own and is found by type and object name among the
            // top-level widgets.
            if (auto* form = qobject_cast<LinkedItemFormScaffold*>(w);
                form && form->objectName() == QLatin1String("SubstitutionForm")) {
                // Down for the save's cancel and for the last one when the form closes.
                service.faults().failNext("/morlan.WsSupplyPlansService/CancelSubstitution",
                                          grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"), 2);
                // This cancel takes the first of the two queued failures; the second stays for the
                // closing of the form.
                form->saveButton()->click();
                // Both conditions are needed: isSaving() can be false before the save has got
                // going, and the request is recorded before its failure has been handled.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return service.recorder().count("/morlan.WsSupplyPlansService/CancelSubstitution") > 0
                                 && !form->isSaving(); }, kWaitMs));
                // Emptied so that the wait after closing counts the closing's own cancel and not
                // this one.
                service.recorder().clear();
            }
        }
        settle();
        ScreenshotSession::shoot(&host, QStringLiteral("substitution_edit_cancel_failed") + suffix);
        // Closed so, the form's last cancel fails too: the user is told both are active.
        SnackbarPresenter::install(&host);
        // The snackbar host is in place before the form closes, as the message shown on closing is
        // what the next picture is for.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("SubstitutionForm"))
                static_cast<QDialog*>(w)->reject();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return service.recorder().count("/morlan.WsSupplyPlansService/CancelSubstitution") > 0; }, 5000));
        // The wait above ends when the request is recorded. The failed reply still has to come
        // back and be shown.
        settle();
        ScreenshotSession::shoot(&host, QStringLiteral("substitution_closed_both_active") + suffix);
        // The dialog got the screen as its first argument, so it is closed and settled before the
        // screen is deleted.
        dialog->reject();
        settle();
        delete screen;
        host.hide();
    }
    // The theme is process-wide, so the dark one of the last pass must not stay behind.
    ThemeCustomizer::setTheme(ThemeMode::light);
}
