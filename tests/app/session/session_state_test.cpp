// The role list holder, the role bits resolved from it, the legal bundle
// cache and the workspace session.

#include "app/session/workspace_session_service.h"
#include "app/legal_bundle_cache.h"
#include "app/system_info_service.h"
#include "app/acl_role_bits.h"
#include "app/ws_acl_info_service.h"

#include "support/coro.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// Checks the holders of role and session data: role bits looked up by name, the legal acceptance
// built from a cached bundle, and the workspace session with its version, change signal and member
// rights. They are process-wide singletons, so each test empties its holder before relying on it.
// The last test ends a session in the middle of a load and expects the late answers to be dropped.
TEST(AclRoleBits, ResolvedByNameWithFallbacks) {
    SystemInfoService &info = SystemInfoService::instance();
    info.setAclList({});
    EXPECT_FALSE(info.hasAclInfo());
    EXPECT_EQ(AclRoleBits::root(), 1);
    EXPECT_EQ(AclRoleBits::admin(), 2);
    EXPECT_EQ(AclRoleBits::user(), 3);
    // The bare lookup reports a missing role as nullopt; the fallback numbers come from the
    // accessors above.
    EXPECT_EQ(AclRoleBits::_resolveBitByName(QStringLiteral("root")), std::nullopt);

    // The numbers differ from the fallbacks 1, 2 and 3, so a failed match would show. Names match
    // regardless of case and outer spaces: " Root " gives 10.
    info.setAclList({{QStringLiteral(" Root "), 10}, {QStringLiteral("ADMIN"), 11}, {QStringLiteral("user"), 12}});
    EXPECT_TRUE(info.hasAclInfo());
    EXPECT_EQ(AclRoleBits::privileged(), (QList<int>{10, 11}));
    EXPECT_EQ(AclRoleBits::user(), 12);
    info.setAclList({});
}

TEST(LegalBundleCache, AcceptanceLeavesOutTheCookieNotice) {
    LegalBundleCache &cache = LegalBundleCache::instance();
    cache.setBundle(std::nullopt);
    EXPECT_EQ(cache.buildAcceptance(QStringLiteral("/auth/register")), std::nullopt);

    // The cookie entry sits in the middle, so the result also shows that the others keep their
    // order.
    cache.setBundle(LegalBundle{QStringLiteral("b1"),
                                QStringLiteral("2024.1"),
                                {{QStringLiteral("terms"), QStringLiteral("3"), QStringLiteral("Terms")},
                                 {QStringLiteral("cookie"), QStringLiteral("1"), QStringLiteral("Cookies")},
                                 {QStringLiteral("privacy"), QStringLiteral("2"), QStringLiteral("Privacy")}}});
    const auto acceptance = cache.buildAcceptance(QStringLiteral("/auth/register"));
    ASSERT_TRUE(acceptance.has_value());
    EXPECT_EQ(acceptance->bundleId, QStringLiteral("b1"));
    EXPECT_EQ(acceptance->bundleVersion, QStringLiteral("2024.1"));
    EXPECT_EQ(acceptance->items, (QList<LegalAcceptanceItem>{{QStringLiteral("terms"), QStringLiteral("3")},
                                                            {QStringLiteral("privacy"), QStringLiteral("2")}}));
    EXPECT_EQ(acceptance->pageUrl, QStringLiteral("/auth/register"));
    // The text depends on the machine, so only its presence is checked.
    EXPECT_FALSE(acceptance->userAgent.isEmpty());
    cache.setBundle(std::nullopt);
}

TEST(WorkspaceSessionService, ConnectionAndMemberRoles) {
    WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    ws.clear();
    // Attached after the clear above, so that call is not counted.
    QSignalSpy changed(&ws, &WorkspaceSessionService::sessionChanged);
    // The counter lives as long as the singleton, so later values are compared with this one
    // rather than with fixed numbers.
    const int version = ws.sessionVersion();

    ws.setWorkspaceId(QStringLiteral("w1"));
    ws.setConnected(QStringLiteral("Main stock"));
    EXPECT_TRUE(ws.isConnected());
    EXPECT_EQ(ws.workspaceId(), QStringLiteral("w1"));
    EXPECT_EQ(ws.sessionVersion(), version + 2);
    // An empty request is granted even before the member's mask is known.
    EXPECT_TRUE(ws.hasWsPermissionsAnySync({}));
    EXPECT_FALSE(ws.hasWsPermissionsAnySync({3})); // no member mask known yet

    ws.setMemberAcl(Acl::fromBits({3}));
    // One match is enough: the mask holds 3 but not 1.
    EXPECT_TRUE(ws.hasWsPermissionsAnySync({1, 3}));
    EXPECT_FALSE(ws.hasWsPermissionsAnySync({1}));

    ws.clear();
    EXPECT_FALSE(ws.isConnected());
    EXPECT_TRUE(ws.workspaceId().isEmpty());
    // One signal each for the workspace id, the connection, the member mask and the clear.
    EXPECT_EQ(changed.count(), 4);
}

// The role list and the member's rights answered for a workspace session
// that has gone meanwhile (a sign-out, a leave, another workspace) are not
// applied to whatever is held now.
TEST(WorkspaceSessionService, RolesAnsweredForASessionThatWentAreDropped) {
    WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    ws.clear();
    WorkspaceSessionService::Backend backend;
    backend.getAclWsInfo = [&ws]() -> QCoro::Task<QList<AclRole>> {
        ws.clear(); // the session ends while the list is out
        // One role, not an empty list, so applying it by mistake would be visible below.
        co_return QList<AclRole>{AclRole{}};
    };
    backend.currentUserId = []() -> QCoro::Task<QString> { co_return QStringLiteral("u1"); };
    backend.listMembers = [](QString, int, int) -> QCoro::Task<WorkspaceSessionService::MemberPage> {
        // The member matches the current user id and carries a mask, so a wrongly applied answer
        // would set memberAcl.
        co_return WorkspaceSessionService::MemberPage{{{QStringLiteral("u1"), 8}}, 1};
    };
    ws.setBackend(backend);

    morlan::test::runSync(ws.loadAclWsInfo(QStringLiteral("w1")));

    EXPECT_TRUE(WsAclInfoService::instance().aclWsList().isEmpty());
    EXPECT_FALSE(ws.memberAcl().has_value());
    // The singleton would otherwise keep these callbacks for later tests.
    ws.setBackend({});
}
