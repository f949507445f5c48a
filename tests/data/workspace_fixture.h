#pragma once

// The client over the local test service with a signed-in user connected
// to a workspace ("ws-1"), and the workspace's repositories and use cases.

#include "account/repository_fixture.h"

#include "data/documents/documents_repository_impl.h"
#include "data/stocks/ws_stocks_repository_impl.h"
#include "data/supply_plans/ws_supply_plans_repository_impl.h"
#include "data/reports/ws_reports_repository_impl.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "domain/reports/ws_reports_use_cases.h"

#include "stocks_state.h"
#include "ws_scope.h"

class WorkspaceFixture : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        documents = std::make_shared<DocumentsUseCases>(std::make_shared<DocumentsRepositoryImpl>(authorized, tokens));
        stocks = std::make_shared<WsStocksUseCases>(std::make_shared<WsStocksRepositoryImpl>(authorized, tokens));
        supplyPlans = std::make_shared<WsSupplyPlansUseCases>(
            std::make_shared<WsSupplyPlansRepositoryImpl>(authorized, tokens));
        reports = std::make_shared<WsReportsUseCases>(std::make_shared<WsReportsRepositoryImpl>(authorized, tokens));
    }

    // Signs in and connects to the workspace: the workspace pair is a token
    // the test service scoped to it.
    void connectWorkspace(const std::string &workspaceId = "ws-1") {
        signIn();
        const QString access = QString::fromStdString(
            testservice::issueWorkspaceAccessToken(service.state(), userId, workspaceId));
        wsTokens->save(TokenPair{access, QStringLiteral("ws-refresh")});
    }

    // Adds products (id, name, article) to the workspace's catalogue.
    void addProducts(std::initializer_list<std::array<const char *, 3>> products,
                     const std::string &workspaceId = "ws-1") {
        service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
            for (const auto &[id, name, article] : products) {
                testservice::StockProduct p;
                p.id = id;
                p.name = name;
                p.fullName = std::string(name) + " (full)";
                p.model = std::string("M-") + id;
                p.article = article;
                p.manufacturerInn = "7700000001";
                p.manufacturerName = "Maker";
                s.workspaces[workspaceId].products.push_back(p);
            }
        });
    }

    // Creates a top-level stock and returns its id.
    QString createTopStock(const QString &name, bool provider = false) {
        morlan::test::runSync(stocks->createStock(QStringLiteral("7700000002"), name, QString(), provider));
        for (const Stock &s : morlan::test::runSync(stocks->listTopLevelStocks()))
            if (s.name == name)
                return s.id;
        ADD_FAILURE() << "stock not created";
        return {};
    }

    QString me() const { return QString::fromStdString(userId); }

    std::shared_ptr<DocumentsUseCases> documents;
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<WsSupplyPlansUseCases> supplyPlans;
    std::shared_ptr<WsReportsUseCases> reports;
};
