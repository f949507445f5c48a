#pragma once

// The client as the service registry builds it for workspaces and billing,
// over the local test service: "authorizedClient" with the workspace
// callbacks (a reconnect connects the workspace a call was made in), the
// repositories and their use cases; one workspace owned by Ann with Bob as
// a member.

#include "../authorized_client_fixture.h"

#include "app/session/workspace_session_service.h"
#include "data/billing/billing_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"

#include "auth_state.h"
#include "billing_state.h"
#include "workspace_state.h"

#include <stdexcept>

// The text of the exception of type E that `task` ends with (for types
// without a default constructor); empty, with a failure, when it ends
// otherwise.
template <typename E, typename T>
QString failureText(QCoro::Task<T> &&task) {
    try {
        morlan::test::runSync(std::move(task));
    } catch (const E &e) {
        return QString::fromUtf8(e.what());
    }
    ADD_FAILURE() << "expected the task to fail with " << typeid(E).name();
    return {};
}

class WorkspaceBillingFixture : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        billing = std::make_shared<BillingUseCases>(std::make_shared<BillingRepositoryImpl>(authorized, tokens));

        bobId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2", 0); });
        workspaceId = QString::fromStdString(service.state().with<testservice::WorkspaceState>(
            [&](testservice::WorkspaceState &w) {
                const std::string id = w.create(userId, "North warehouse", "Spare parts");
                w.addMember(id, bobId, testservice::kWsMemberAcl);
                return id;
            }));
        service.state().with<testservice::BillingState>(
            [&](testservice::BillingState &b) { b.balanceCents[workspaceId.toStdString()] = 0; });
    }

    void TearDown() override {
        AuthorizedClientFixture::TearDown();
        WorkspaceSessionService::instance().setDisconnected();
    }

    // Makes another account the signed-in one.
    void signInAs(const std::string &id) {
        const TokenPair pair = toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), id)));
        morlan::test::runSync(tokens->save(pair));
    }

    // The calls of one method, in order.
    std::vector<testservice::RecordedCall> callsOf(const std::string &method) {
        std::vector<testservice::RecordedCall> out;
        for (const auto &c : service.recorder().calls())
            if (c.method == method)
                out.push_back(c);
        return out;
    }

    static std::string bearer(const testservice::RecordedCall &call) {
        return call.header("authorization").value_or(std::string());
    }

    std::vector<std::string> endedWsTokens() {
        return service.state().with<testservice::AuthState>(
            [](testservice::AuthState &a) { return a.endedWorkspaceTokens; });
    }

    std::shared_ptr<WorkspaceUseCases> workspaces;
    std::shared_ptr<BillingUseCases> billing;
    std::string bobId;
    QString workspaceId;
};
