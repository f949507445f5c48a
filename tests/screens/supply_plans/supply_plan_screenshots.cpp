// Screenshots of the supply-plan screen (tree, positions, the substitutions
// dialog and its form) over the local test service with the demo stocks and
// plan, light and dark, by hand under Xvfb:
//   MORLAN_SHOTS=OUTDIR [MORLAN_SHOTS_LANG=ru] xvfb-run -a build/ci/tests/screens/supply_plans/supply_plan_screenshots
#include "../../data/workspace_fixture.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "screens/stocks/stock_tree.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "screens/supply_plans/ws_supply_plan_list_screen.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"

#include "stocks_demo_seed.h"
#include "supply_plan_products.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using morlan::test::runSync;

namespace {

void settle()
{
    for (int i = 0; i < 40; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(25);
    }
}

void shoot(QWidget* host, const QString& name)
{
    settle();
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != host && w->isVisible() && qobject_cast<QDialog*>(w))
            painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    }
    painter.end();
    const QString path =
        QDir(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots"))).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

class SupplyPlanShots : public WorkspaceFixture {};

} // namespace

TEST_F(SupplyPlanShots, Screens)
{
    QDir().mkpath(qEnvironmentVariable("MORLAN_SHOTS", QStringLiteral("shots")));
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    AppFonts::load();
    AppStyle::init();
    AppNotifier notifier;
    const QString lang = qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en"));
    runSync(Translator::changeLanguage(Language::getLanguageFromCode(lang)));
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));

    connectWorkspace();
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
        const QString suffix = (mode == ThemeMode::light ? QStringLiteral("_light_") : QStringLiteral("_dark_")) + lang;
        auto& host = *new QWidget; // kept to the end of the run
        host.setAutoFillBackground(true);
        host.resize(1400, 900);
        host.show();
        auto* hostLayout = new QVBoxLayout(&host);
        hostLayout->setContentsMargins(0, 0, 0, 0);

        auto* controller = new WsSupplyPlanListController(s);
        auto* screen = new WsSupplyPlanListScreen(controller);
        hostLayout->addWidget(screen);
        runSync(controller->loadTree());
        runSync(controller->toggleNode(controller->tree().findNodeById(QStringLiteral("demo-site-a"))));
        runSync(controller->selectNode(controller->tree().findNodeById(QStringLiteral("demo-site-b"))));
        shoot(&host, QStringLiteral("supply_plans_selected") + suffix);

        runSync(controller->toggleCheck(controller->tree().findNodeById(QStringLiteral("demo-site-a"))));
        controller->setPlanSelected(controller->plans().value(0).id, true);
        shoot(&host, QStringLiteral("supply_plans_checked") + suffix);

        const std::optional<SupplyPlan> cement = [&]() -> std::optional<SupplyPlan> {
            const PaginatedSupplyPlans page = runSync(supplyPlans->listSupplyPlansPaginated(QStringLiteral("demo-site-b")));
            for (const SupplyPlan& p : page.items)
                if (p.productId == QLatin1String("demo-p4"))
                    return p;
            return std::nullopt;
        }();
        ASSERT_TRUE(cement);
        SupplyPlanSubstitutionsDialog::Services ds{supplyPlans, s.products, [] { return true; }};
        auto* dialog = new SupplyPlanSubstitutionsDialog(
            screen, *cement, [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> { co_return {}; },
            ds);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, 5000));
        shoot(&host, QStringLiteral("substitutions") + suffix);

        // The edit form of the active substitution.
        for (const SubstitutionRow& row : dialog->rows()) {
            if (row.isActive()) {
                dialog->openForm(row, true);
                break;
            }
        }
        shoot(&host, QStringLiteral("substitution_edit") + suffix);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("SubstitutionForm"))
                static_cast<QDialog*>(w)->reject();
        settle();
        dialog->reject();
        settle();
        delete screen;
        host.hide();
    }
    ThemeCustomizer::setTheme(ThemeMode::light);
}
