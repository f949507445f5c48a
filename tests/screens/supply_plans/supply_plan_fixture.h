/*
 * Seeds stocks, products and plan positions on the test service, then bundles use cases into the
 * services a supply-plan controller takes. The order in SetUp matters: the connection comes first,
 * then the stocks, whose ids the plan positions need, and the services last. A derived test steers
 * the write permission through mayWrite, reads the messages shown from sink and counts requests
 * with calls().
 */
#pragma once

// A workspace with a stock tree and plan positions for the supply-plan
// screen: Factory(1, provider); Site(2) > Yard(2.1) > Bay(2.1.1); Shop(3).
// Site plans 2 positions, Yard none, Shop 5.

#include "../../data/workspace_fixture.h"
#include "support/message_log.h"

#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"

#include "products_state.h"

class SupplyPlanFixture : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        // The notifier is process-wide and keeps a pointer to this member, so TearDown has to take
        // it back.
        AppTooltipNotifier::instance().setSink(&sink);
        addProducts({{"p1", "Bolt", "B-1"},
                     {"p2", "Bolt M8", "B-8"},
                     {"p3", "Nut", "N-3"},
                     {"p4", "Washer", "W-4"},
                     {"p5", "Screw", "S-5"}});
        // The same products in the catalogue, where analogs are kept.
        service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
            // The ids must match the ones given to addProducts, while the names differ on purpose
            // of lookup: p1 is "Bolt" there and "Product p1" here.
            for (const char* id : {"p1", "p2", "p3", "p4", "p5"}) {
                morlan::WsProduct p;
                p.set_id(id);
                p.set_workspaceid("ws-1");
                p.set_name(std::string("Product ") + id);
                p.set_model(std::string("M-") + id);
                p.set_isactive(true);
                s.products[id] = p;
            }
        });
        // Parents come before children, and the factory before any call of plan(), which uses its
        // id as the source.
        factory = create(QStringLiteral("Factory"), QStringLiteral("1"), true);
        site = create(QStringLiteral("Site"), QStringLiteral("2"));
        yard = create(QStringLiteral("Yard"), QStringLiteral("2.1"));
        bay = create(QStringLiteral("Bay"), QStringLiteral("2.1.1"));
        shop = create(QStringLiteral("Shop"), QStringLiteral("3"));
        plan(site, "p1", "10");
        plan(site, "p2", "12.500");
        for (const char* p : {"p1", "p2", "p3", "p4", "p5"})
            plan(shop, p, "1");

        services.supplyPlans = supplyPlans;
        services.stocks = stocks;
        services.documents = documents;
        services.products =
            std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        services.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        services.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        // The lambda reads the member at each call, so a test can flip mayWrite after the services
        // were handed on. It holds this, so the services must not outlive the fixture.
        services.mayWrite = [this] { return mayWrite; };
    }
    void TearDown() override
    {
        AppTooltipNotifier::instance().clearSink(&sink);
        WorkspaceFixture::TearDown();
    }

    // Creates a stock and finds its id again by name, so the seeded names have to differ. When no
    // stock has the name, it records a test failure and returns an empty id, and SetUp goes on.
    QString create(const QString& name, const QString& path, bool provider = false)
    {
        morlan::test::runSync(stocks->createStock(QStringLiteral("7700000002"), name, path, provider));
        const QStringList parts = path.split(QLatin1Char('.'));
        QList<Stock> found = morlan::test::runSync(stocks->listTopLevelStocks());
        for (const Stock& s : found)
            if (parts.size() > 1 && s.path == parts.first())
                found += morlan::test::runSync(stocks->listStockSubtree(s.id));
        for (const Stock& s : found)
            if (s.name == name)
                return s.id;
        ADD_FAILURE() << "no stock " << name.toStdString();
        return {};
    }
    // Plans a quantity of one product from the factory to the target. The quantity stays text, as
    // in "12.500", and no number conversion happens here.
    void plan(const QString& target, const char* product, const char* qty)
    {
        morlan::test::runSync(supplyPlans->createSupplyPlan(factory, target, QString::fromLatin1(product),
                                                            QString::fromLatin1(qty)));
    }
    std::size_t calls(const char* method) { return service.recorder().count(method); }

    morlan::test::MessageLog sink;
    SupplyPlanListServices services;
    bool mayWrite = true;
    QString factory, site, yard, bay, shop;
};
