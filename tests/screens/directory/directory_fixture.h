/*
 * Each test gets its own use cases, built in SetUp over the base fixture's authorized client and
 * tokens, so the base has to run first. The notifier is reached through instance() and holds only
 * the address of the sink, which ties it to the fixture from SetUp until TearDown. Seeding takes
 * the same route through the use cases as the tests do.
 */
#pragma once

// The organisation directory over the local test service: a signed-in
// client, OrgsUseCases, a seeded directory and the messages the notifier
// showed.

#include "../../data/authorized_client_fixture.h"

#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"

#include "orgs_state.h"

#include <QStringList>

struct CapturedMessages : AppMessageSink {
    QList<ResolvedAppMessage> messages;
    void showAppMessage(const QString &, const ResolvedAppMessage &m) override { messages << m; }
    QStringList texts() const {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }
};

class DirectoryFixture : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        signIn();
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        AppTooltipNotifier::instance().setSink(&sink);
    }
    void TearDown() override {
        // Detached before the base goes down, so that the notifier is not left pointing at a
        // member of a destroyed fixture.
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }

    // Directory entries "Org 01" .. with INNs 50000000NN; `prefix` names them.
    QStringList seed(int count, const QString &prefix = QStringLiteral("Org")) {
        QStringList inns;
        for (int i = 1; i <= count; ++i) {
            Org o;
            // inns.size() moves the number within a call and seeded between calls: after seed(3)
            // the next call starts at 5000000004, while its names start again at 01.
            o.inn = QStringLiteral("50000%1").arg(inns.size() + seeded + 1, 5, 10, QLatin1Char('0'));
            o.ogrn = QStringLiteral("1020000000000");
            o.fullName = QStringLiteral("%1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
            o.shortName = o.fullName;
            morlan::test::runSync(orgs->createOrg(o));
            inns << o.inn;
        }
        seeded += count;
        return inns;
    }

    int callCount(const std::string &method) {
        return int(service.recorder().callsTo("/morlan.OrgsService/" + method).size());
    }

    std::shared_ptr<OrgsUseCases> orgs;
    CapturedMessages sink;
    int seeded = 0;
};
