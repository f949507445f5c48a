// The user entity's derived members and the role bit set.

#include "domain/account/user.h"
#include "core/acl/acl.h"

#include <gtest/gtest.h>

// fromInt64 must carry the sign bit over unchanged: -1 has all 64 bits set, so both ends of the
// range are held and toInt64 gives -1 back.
TEST(Acl, ReadsTheSignedWireValueAsSixtyFourBits) {
    // A negative mask holds bit 63.
    const Acl all = Acl::fromInt64(-1);
    EXPECT_TRUE(all.has(0));
    EXPECT_TRUE(all.has(63));
    EXPECT_EQ(all.toInt64(), -1);

    // The lowest qint64 has the sign bit alone, so bits() must list 63 and nothing else; losing or
    // smearing the sign would show up here.
    const Acl top = Acl::fromInt64(std::numeric_limits<qint64>::min());
    EXPECT_EQ(top.bits(), QList<int>{63});
    EXPECT_FALSE(top.has(62));
}

TEST(Acl, BitsOutsideTheMaskAreNeitherSetNorHeld) {
    Acl acl;
    // Positions outside 0 to 63 are dropped without disturbing the rest of the list. They must be
    // filtered before shifting, since C++ leaves a shift of a 64-bit value by -1, 64 or 100
    // undefined.
    acl.grant({-1, 64, 100, 2, 5});
    EXPECT_EQ(acl.bits(), (QList<int>{2, 5}));
    EXPECT_FALSE(acl.has(-1));
    EXPECT_FALSE(acl.has(64));
    EXPECT_EQ(Acl::fromBits({2, 5}), acl);
}

TEST(Acl, AnyAndAll) {
    const Acl acl = Acl::fromBits({1, 3});
    EXPECT_TRUE(acl.hasAny({2, 3}));
    EXPECT_FALSE(acl.hasAny({0, 2}));
    // An empty list holds no match for hasAny, while hasAll below is true for it because no bit is
    // lacking.
    EXPECT_FALSE(acl.hasAny({}));
    EXPECT_TRUE(acl.hasAll({1, 3}));
    EXPECT_FALSE(acl.hasAll({1, 2}));
    EXPECT_TRUE(acl.hasAll({}));
}

TEST(User, PermissionsAndAvatar) {
    User u;
    u.acl = std::numeric_limits<qint64>::min() | 0b100;
    EXPECT_TRUE(u.hasPermission(63));
    EXPECT_TRUE(u.hasPermission(2));
    EXPECT_FALSE(u.hasPermission(1));

    EXPECT_FALSE(u.hasAvatar());
    // This assignment fills the optional with a null string, so hasAvatar() has to look at the
    // text as well as at whether a value is present.
    u.avatarId = QString();
    EXPECT_FALSE(u.hasAvatar());
    u.avatarId = QStringLiteral("ab");
    EXPECT_TRUE(u.hasAvatar());
}

TEST(User, CopyWithReplacesGivenFieldsAndClearFlagsWin) {
    User u;
    u.id = QStringLiteral("u1");
    u.name = QStringLiteral("Ann");
    u.email = QStringLiteral("ann@example.test");
    u.avatarId = QStringLiteral("a1");
    u.blockedAt = QDateTime::fromSecsSinceEpoch(100);
    u.createdAt = QDateTime::fromSecsSinceEpoch(50);

    const User renamed = u.copyWith({.name = QStringLiteral("Bea")});
    EXPECT_EQ(renamed.name, QStringLiteral("Bea"));
    EXPECT_EQ(renamed.avatarId, u.avatarId);
    EXPECT_EQ(renamed.createdAt, u.createdAt);

    // An unset field means "keep", so emptying an optional needs its own flag. The designated
    // initializers must follow the declaration order of the struct.
    const User cleared = u.copyWith({.avatarId = QStringLiteral("a2"),
                                     .blockedAt = QDateTime::fromSecsSinceEpoch(200),
                                     .clearAvatarId = true,
                                     .clearBlockedAt = true});
    EXPECT_FALSE(cleared.avatarId.has_value());
    EXPECT_FALSE(cleared.blockedAt.has_value());
    EXPECT_EQ(cleared.id, u.id);

    const User blocked = u.copyWith({.acl = 6, .blocked = true, .email = QStringLiteral("b@example.test")});
    EXPECT_TRUE(blocked.blocked);
    EXPECT_EQ(blocked.acl, 6);
    EXPECT_EQ(blocked.email, QStringLiteral("b@example.test"));
}
