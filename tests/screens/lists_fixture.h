#pragma once

// The local test service with Ann signed in as an administrator (and root),
// her workspace connected, Bob, translations and preferences: what the
// tests over many lists need to open any of them.

#include "notifications/broadcast_fixture.h"

#include "app/session/auth_service.h"
#include "data/issues/issues_repository_impl.h"
#include "domain/issues/issues_use_cases.h"
#include "screens/support/issue_card_services.h"

#include "issues_state.h"
#include "jwt_helper.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>

class ListsFixture : public BroadcastFixture
{
protected:
    void SetUp() override
    {
        BroadcastFixture::SetUp();
        wsTokens->save(TokenPair{QString::fromStdString(issueAccess(std::chrono::minutes(15))),
                                 QStringLiteral("ws-refresh")});
        User ann;
        ann.id = QString::fromStdString(userId);
        ann.acl = 6;
        AuthService::instance().applyUser(ann);
    }

    void TearDown() override
    {
        AuthService::instance().clearSession();
        BroadcastFixture::TearDown();
    }

public:
    using BroadcastFixture::authorized;
    using BroadcastFixture::bobId;
    using BroadcastFixture::cases;
    using BroadcastFixture::deliver;
    using BroadcastFixture::scheduled;
    using BroadcastFixture::service;
    using BroadcastFixture::tokens;
    using BroadcastFixture::user;
    using BroadcastFixture::userId;
    using BroadcastFixture::wsTokens;

    template <typename UseCases, typename Repository, typename... Args>
    std::shared_ptr<UseCases> make(Args&&... args)
    {
        return std::make_shared<UseCases>(std::make_shared<Repository>(std::forward<Args>(args)...));
    }

    // What the support lists reach: as the root administrator, or as a
    // user who sees only his own requests.
    IssueCardServices issueServices(bool root)
    {
        auto issues = make<IssuesUseCases, IssuesRepositoryImpl>(authorized, tokens);
        IssueCardServices s;
        s.useCases = [issues] { return issues; };
        s.privileged = [root] { return root; };
        s.root = [root] { return root; };
        s.userId = [this] { return QString::fromStdString(userId); };
        return s;
    }

    // A broadcast template named `name`, titled the same.
    void addTemplate(const QString& name)
    {
        BroadcastTemplateInput input;
        input.name = name;
        input.title = en(name);
        input.body = en(QStringLiteral("Body"));
        input.bodyFormat = QStringLiteral("markdown");
        input.platforms = {QStringLiteral("windows")};
        morlan::test::runSync(cases->createBroadcastTemplate(input));
    }

    // Open requests of `reporter` with these summaries, straight into the
    // service.
    void addIssues(const std::string& reporter, const QStringList& summaries)
    {
        service.state().with<testservice::IssuesState>([&](testservice::IssuesState& state) {
            for (const QString& summary : summaries) {
                const int n = int(state.order.size()) + 1;
                const std::string id =
                    "0000" + std::to_string(2000 + n) + "-aaaa-4bbb-8ccc-" + std::to_string(200000000000LL + n);
                testservice::StoredIssue stored;
                stored.issue.set_id(id);
                stored.issue.set_reporterid(reporter);
                stored.issue.set_reporteremail(reporter == userId ? "ann@example.test" : "bob@example.test");
                stored.issue.set_summary(summary.toStdString());
                stored.issue.set_description("Off by one.");
                stored.issue.set_status("open");
                stored.issue.mutable_createdat()->set_seconds(1'780'000'000 + n * 60);
                state.order.push_back(id);
                state.byId[id] = std::move(stored);
            }
        });
    }

    QTemporaryDir avatarDir;
};

