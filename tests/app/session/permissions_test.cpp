// Role masks, role bits by name, and the captions of the role bits.

#include "app/acl_role_bits.h"
#include "app/session/auth_service.h"
#include "app/session/permissions/acl_permission_localizer.h"
#include "app/session/permissions/ws_permission_localizer.h"
#include "app/session/workspace_session_service.h"
#include "app/system_info_service.h"
#include "app/ws_acl_info_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/config/app_assets.h"
#include "core/errors/format_exception.h"
#include "core/storage/theme_customizer.h"
#include "domain/state_exception.h"
#include "domain/system/info_repository.h"
#include "domain/system/info_use_cases.h"

#include "support/coro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::runSync;

TEST(Acl, WireFormAndRanges)
{
    // In two's complement -1 has all 64 bits set, so the mask must survive the signed wire form
    // with no bit lost.
    const Acl all = Acl::fromInt64(-1);
    EXPECT_EQ(all.bits().size(), 64);
    EXPECT_EQ(all.toInt64(), -1);
    EXPECT_EQ(all.toBinaryString(), QString(64, QLatin1Char('1')));

    // The smallest qint64 is the sign bit alone. Shifting a signed value right would repeat that
    // bit, so the list of bits has to come out as just 63.
    const Acl top = Acl::fromInt64(std::numeric_limits<qint64>::min());
    EXPECT_TRUE(top.has(63));
    EXPECT_EQ(top.bits(), QList<int>{63});
    EXPECT_EQ(top.toInt64(), std::numeric_limits<qint64>::min());

    Acl some = Acl::empty();
    // 70 lies outside 0 to 63 and is dropped; wrapped modulo 64 it would have set bit 6. Bits 1
    // and 3 remain: 2 + 8 = 10, in binary 1010.
    some.grant(QList<int>{1, 3, 70});
    EXPECT_EQ(some.bits(), (QList<int>{1, 3}));
    EXPECT_EQ(some.toInt64(), 10);
    EXPECT_EQ(some.toString(), QStringLiteral("1010"));
    EXPECT_EQ(Acl::empty().toBinaryString(), QStringLiteral("0"));

    const Acl five = Acl::fromBits({5});
    EXPECT_FALSE(five.has(64));
    EXPECT_FALSE(five.has(-1));
    // A bit out of range counts as not held: hasAny passes on 5 alone, and hasAll fails because of
    // 64.
    EXPECT_EQ(five.hasAny({64, 5}), true);
    EXPECT_FALSE(five.hasAll({5, 64}));
    // On the mask itself an empty hasAny is false, while hasWsPermissionsAnySync({}) further down
    // is true, so the two can't be swapped for each other.
    EXPECT_FALSE(five.hasAny({}));
    EXPECT_TRUE(five.hasAll({}));
    EXPECT_EQ(Acl::fromInt64(10), some);
    // Equal masks have to hash alike, or they could not serve as QHash or QSet keys.
    EXPECT_EQ(qHash(Acl::fromInt64(10)), qHash(some));
}

TEST(RoleBits, ByNameWithFallbacks)
{
    // With empty lists the role names resolve to built-in bits. The services are shared by the
    // whole process, so lists from another test have to be cleared first.
    SystemInfoService::instance().setAclList({});
    WsAclInfoService::instance().setAclWsList({});
    EXPECT_EQ(AclRoleBits::privileged(), (QList<int>{1, 2}));
    EXPECT_EQ(AclRoleBits::user(), 3);
    EXPECT_EQ(WsAclRoleBits::managerOrAbove(), (QList<int>{3, 2, 1}));

    // Names match after trimming and without regard to case, and the first match wins: " Admin "
    // with bit 9 is taken before "admin" with bit 11.
    SystemInfoService::instance().setAclList({{QStringLiteral(" Admin "), 9}, {QStringLiteral("admin"), 11}});
    EXPECT_EQ(AclRoleBits::admin(), 9);
    QList<AclRole> ws{{QStringLiteral("OWNER"), 7}};
    WsAclInfoService::instance().setAclWsList(ws);
    ws[0].bit = 8; // the service keeps its own copy
    EXPECT_EQ(WsAclRoleBits::owner(), 7);

    // Disconnecting drops the workspace's role list, so the owner bit goes from 7 back to the
    // built-in 3.
    WorkspaceSessionService::instance().setDisconnected();
    EXPECT_EQ(WsAclRoleBits::owner(), 3);
    SystemInfoService::instance().setAclList({});
}

TEST(WorkspaceSession, AnotherWorkspaceStartsWithoutTheFirstOnesRights)
{
    auto &ws = WorkspaceSessionService::instance();
    int listings = 0;
    ws.setBackend({
        .getAclWsInfo = []() -> QCoro::Task<QList<AclRole>> { co_return QList<AclRole>{{QStringLiteral("owner"), 3}}; },
        .currentUserId = []() -> QCoro::Task<QString> { co_return QStringLiteral("me"); },
        .listMembers = [&listings](QString workspace, int page, int) -> QCoro::Task<WorkspaceSessionService::MemberPage> {
            ++listings;
            WorkspaceSessionService::MemberPage reply;
            reply.totalPages = 3;
            // In "w1" the user is on page 3; "w2" does not list the user.
            if (workspace == QLatin1String("w1") && page == 3)
                reply.items = {{QStringLiteral("other"), 0}, {QStringLiteral("me"), 0b1000}};
            co_return reply;
        },
        .disconnect = {},
        .afterDisconnect = {},
    });
    runSync(ws.loadAclWsInfo(QStringLiteral("w1")));
    ws.setConnected(QStringLiteral("One"));
    // The member list is searched page by page: pages 1 and 2 come back without the user, and page
    // 3 has them.
    EXPECT_EQ(listings, 3);
    // The member mask 0b1000 is bit 3, the bit that the backend's role list gives to the owner.
    EXPECT_TRUE(ws.hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove()));

    runSync(ws.loadAclWsInfo(QStringLiteral("w2")));
    // The user is not found in "w2", so the mask must be absent and not left over from "w1", where
    // bit 3 would grant the owner's rights in the wrong workspace.
    EXPECT_FALSE(ws.memberAcl().has_value());
    EXPECT_FALSE(ws.hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove()));

    ws.setDisconnected();
    // While disconnected, an empty list still passes as asking for nothing, but a named bit is
    // refused.
    EXPECT_TRUE(ws.hasWsPermissionsAnySync({}));
    EXPECT_FALSE(ws.hasWsPermissionsAnySync({3}));
    // The backend holds a reference to the local listings, so it has to be removed before the test
    // returns.
    ws.setBackend({});
}

namespace {

// Points the caption loaders at a temporary asset folder. Captions, role lists and the language
// live in process-wide state, so they are reset or restored around each test.
class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppAssets::setBaseDir(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("assets/perm"));
        // Drops captions loaded earlier; otherwise ensureLoaded() could keep them and not read
        // this test's files.
        AclPermissionLocalizer::resetForTesting();
        WsPermissionLocalizer::resetForTesting();
        language = ThemeCustomizer::instance().language;
    }
    void TearDown() override
    {
        AppAssets::setBaseDir({});
        AclPermissionLocalizer::resetForTesting();
        WsPermissionLocalizer::resetForTesting();
        SystemInfoService::instance().setAclList({});
        WsAclInfoService::instance().setAclWsList({});
        ThemeCustomizer::instance().language = language;
    }
    // Opening with WriteOnly truncates, so a second write replaces the file. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void write(const QString &name, const QByteArray &json)
    {
        QFile f(dir.filePath(QStringLiteral("assets/perm/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Gives the message of the FormatException, or a null string when loading succeeds. Exceptions
    // of other types pass through and fail the test.
    static QString loadError()
    {
        try {
            runSync(AclPermissionLocalizer::ensureLoaded());
        } catch (const FormatException &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    QTemporaryDir dir;
    Language language;
};

} // namespace

TEST_F(CaptionsTest, GlobalFileIsCheckedStrictly)
{
    // No file has been written yet: a missing file is reported as an empty one.
    EXPECT_EQ(loadError(), QStringLiteral("acl_perm.json is empty"));
    // Each case breaks one rule: keys are numbers, entries are objects, both "en" and "ru" are
    // present, and name and description are non-blank strings. Two spaces as a name and the number
    // 5 as a description are both refused as empty.
    const struct {
        QByteArray json;
        QString message;
    } cases[] = {
        {R"({"admin": {}})", QStringLiteral("ACL key must be numeric bit value: admin")},
        {R"({"2": []})", QStringLiteral("ACL bit 2 must be an object")},
        {R"({"2": {"en": {"name": "A", "description": "B"}}})", QStringLiteral("ACL bit 2 must contain \"ru\" object")},
        {R"({"2": {"en": {"name": "A", "description": "B"}, "ru": {"name": "  ", "description": "B"}}})",
         QStringLiteral("ACL bit 2 locale \"ru\" must contain non-empty \"name\"")},
        {R"({"2": {"en": {"name": "A", "description": 5}, "ru": {"name": "A", "description": "B"}}})",
         QStringLiteral("ACL bit 2 locale \"en\" must contain non-empty \"description\"")},
    };
    for (const auto &c : cases) {
        // No reset is needed between the cases, because a failed load leaves nothing loaded and
        // the next ensureLoaded() reads the file again.
        write(QStringLiteral("acl_perm.json"), c.json);
        EXPECT_EQ(loadError(), c.message);
        EXPECT_FALSE(AclPermissionLocalizer::isLoaded());
    }
}

TEST_F(CaptionsTest, CaptionsFallBackToEnglishThenToTheServiceName)
{
    write(QStringLiteral("acl_perm.json"),
          R"({"2": {"en": {"name": "Administrator", "description": "Runs the service"},
                    "ru": {"name": "Администратор", "description": "Управляет сервисом"}}})");
    // The list names bit 5 but not bit 2. Before loading, bit 5 therefore resolves to the trimmed
    // "auditor", while bit 2 has no caption and no name and throws.
    SystemInfoService::instance().setAclList({{QStringLiteral(" auditor "), 5}});
    // Nothing is read before loading.
    EXPECT_EQ(AclPermissionLocalizer::resolveBitName(2 + 3), QStringLiteral("auditor"));
    EXPECT_THROW(AclPermissionLocalizer::resolveBitName(2), StateException);
    // Unlike resolveBitName, this one does not throw but falls back to the bit's number.
    EXPECT_EQ(AclPermissionLocalizer::displayBitName(2), QStringLiteral("2"));

    runSync(AclPermissionLocalizer::ensureLoaded());
    // The language is read at each lookup, so one load serves both languages.
    ThemeCustomizer::instance().language = Language::getLanguageFromCode(QStringLiteral("ru"));
    EXPECT_EQ(AclPermissionLocalizer::resolveBitName(2), QStringLiteral("Администратор"));
    ThemeCustomizer::instance().language = Language::getLanguageFromCode(QStringLiteral("en"));
    EXPECT_EQ(AclPermissionLocalizer::resolveBitDescription(2), QStringLiteral("Runs the service"));
    // The file has no entry for bit 9, so the role's own trimmed name is used. With an empty name
    // as well, the next call has nothing to show and throws.
    EXPECT_EQ(AclPermissionLocalizer::resolveRoleName({QStringLiteral(" x "), 9}), QStringLiteral("x"));
    EXPECT_THROW(AclPermissionLocalizer::resolveRoleDescription({QString(), 9}), StateException);

    // The workspace file: an entry with only English, and nothing at all.
    write(QStringLiteral("ws_perm.json"), R"({"3": {"en": {"name": "Owner"}}})");
    runSync(WsPermissionLocalizer::ensureLoaded());
    ThemeCustomizer::instance().language = Language::getLanguageFromCode(QStringLiteral("ru"));
    // Workspace captions are looser than the global ones: Russian falls back to the English name,
    // an unknown bit gives its number, and a missing description gives the role's name.
    EXPECT_EQ(WsPermissionLocalizer::resolveBitName(3), QStringLiteral("Owner"));
    EXPECT_EQ(WsPermissionLocalizer::resolveBitName(5), QStringLiteral("5"));
    EXPECT_EQ(WsPermissionLocalizer::resolveRoleDescription({QStringLiteral("owner"), 3}), QStringLiteral("owner"));
}

namespace {

// Places admin on bit 9, outside the built-in privileged bits 1 and 2, so a test can tell whether
// this list was used.
class FixedRoles : public InfoRepository {
public:
    QCoro::Task<QList<AclRole>> getAclInfo() override { co_return QList<AclRole>{{QStringLiteral("admin"), 9}}; }
    QCoro::Task<QList<AclRole>> getAclWsInfo() override { co_return QList<AclRole>{}; }
};

} // namespace

TEST_F(CaptionsTest, BrokenCaptionsDoNotChangeWhichBitsGrantAccess)
{
    // Fails the check on numeric keys, so the caption load breaks while the roles themselves are
    // fine.
    write(QStringLiteral("acl_perm.json"), R"({"admin": {}})");
    AuthService &auth = AuthService::instance();
    auth.clearSession();
    auto info = std::make_shared<InfoUseCases>(std::make_shared<FixedRoles>());
    auth.setRegistry({.ensureBuilt = {}, .authUseCases = {}, .infoUseCases = [info] { return info; }, .userUseCases = {}, .convertGrpcError = {}});
    User u;
    u.id = QStringLiteral("u1");
    u.acl = Acl::fromBits({9}).toInt64();
    auth.applyUser(u);

    const QList<AclRole> roles = runSync(auth.getAclInfo());
    EXPECT_EQ(roles.size(), 1);
    // The service's list stays although the captions failed their checks:
    // "admin" is still bit 9, and the user still holds it.
    EXPECT_EQ(AclRoleBits::admin(), 9);
    // The user holds bit 9 alone; with the built-in bits 1 and 2 this check would be false.
    EXPECT_TRUE(auth.hasPermissionsAnySync(AclRoleBits::privileged()));
    EXPECT_FALSE(AclPermissionLocalizer::isLoaded());
    // Takes the fake use cases out of the shared service again, so that later tests do not get
    // their roles from them.
    auth.setRegistry({});
    auth.clearSession();
}
