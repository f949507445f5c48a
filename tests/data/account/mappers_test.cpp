// Transfer objects of the sign-in and account replies and their entities.

#include "data/account/acl_role_model.h"
#include "data/account/avatar_model.h"
#include "data/account/oauth_complete_model.h"
#include "data/mappers.h"

#include "auth.pb.h"
#include "info.pb.h"
#include "user.pb.h"

#include <gtest/gtest.h>

TEST(SignInMappers, AvatarSizeKeepsItsPresence) {
    morlan::AvatarResponse reply;
    reply.set_id("a1");
    reply.set_contenttype("");
    // The size was not set, so it stays absent instead of turning into zero. An empty content type
    // counts as absent too, even though the field was set.
    EXPECT_EQ(AvatarModel::fromProto(reply).size, std::nullopt);
    EXPECT_EQ(AvatarModel::fromProto(reply).contentType, std::nullopt);
    EXPECT_FALSE(AvatarModel::fromProto(reply).toJson().contains(QStringLiteral("size")));

    // A size of zero that was really sent is a value: it survives the mapping and is written out
    // as a 64-bit number, where the absent one left no key at all.
    reply.set_size(0);
    const AvatarModel zero = AvatarModel::fromProto(reply);
    EXPECT_EQ(zero.size, 0);
    EXPECT_EQ(zero.toJson().value(QStringLiteral("size")), QVariant(qint64(0)));
    EXPECT_EQ(toDomain(zero).id, QStringLiteral("a1"));
}

TEST(SignInMappers, UserWithoutAvatarHasNone) {
    UserModel model;
    // An empty id in the model becomes no id in the entity, so callers can test for presence alone
    // and need not compare with an empty string.
    model.avatarId = QString();
    EXPECT_FALSE(toDomain(model).avatarId.has_value());
    EXPECT_FALSE(toDomain(model).hasAvatar());
    model.avatarId = QStringLiteral("ab");
    EXPECT_TRUE(toDomain(model).hasAvatar());
}

TEST(SignInMappers, RoleBitsOutsideAnIntAreNoBits) {
    morlan::AclRoleInfo role;
    role.set_name("root");
    role.set_bit(1);
    EXPECT_EQ(toDomain(AclRoleModel::fromProto(role)), (AclRole{QStringLiteral("root"), 1}));
    // The value is 4294967297, which does not fit an int. It must become -1, not the bit of the
    // root role.
    role.set_bit(std::int64_t(1) << 32 | 1); // would read as bit 1 if cut to 32 bits
    EXPECT_EQ(toDomain(AclRoleModel::fromProto(role)).bit, -1);
}

TEST(SignInMappers, OAuthOutcomeHasTokensOnlyWithBoth) {
    morlan::OAuthCompleteResponse reply;
    reply.set_needslegal(false);
    // One token is not enough: the access token alone must not pass for a finished sign-in, as it
    // could not be refreshed.
    reply.set_accesstoken("a");
    EXPECT_FALSE(toDomain(OAuthCompleteModel::fromProto(reply)).hasTokens());
    reply.set_refreshtoken("r");
    EXPECT_TRUE(toDomain(OAuthCompleteModel::fromProto(reply)).hasTokens());
}
