#pragma once

// Transfer objects of the sign-in, role, health and user operations to
// their entities.

#include "data/account/acl_role_model.h"
#include "data/account/avatar_model.h"
#include "data/system/health_response_model.h"
#include "data/account/oauth_complete_model.h"
#include "data/account/oauth_start_model.h"
#include "data/account/token_pair_mappers.h"
#include "data/account/user_model.h"
#include "domain/account/acl_role.h"
#include "domain/system/health_status.h"
#include "domain/account/oauth_complete_result.h"
#include "domain/account/oauth_start_result.h"
#include "domain/account/user.h"
#include "domain/account/user_avatar.h"

#include <limits>

// A bit number that does not fit an int is no bit of the 64-bit mask;
// it becomes -1 so that it can never pass for a real one.
inline AclRole toDomain(const AclRoleModel &model) {
    const bool fits = model.bit >= std::numeric_limits<int>::min() && model.bit <= std::numeric_limits<int>::max();
    return AclRole{model.name, fits ? static_cast<int>(model.bit) : -1};
}

inline HealthStatus toDomain(const HealthResponseModel &model) {
    return HealthStatus{model.version};
}

inline OAuthStartResult toDomain(const OAuthStartModel &model) {
    return OAuthStartResult{model.authorizeUrl, model.state};
}

inline OAuthCompleteResult toDomain(const OAuthCompleteModel &model) {
    return OAuthCompleteResult{model.needsLegal, model.pendingId, model.accessToken, model.refreshToken};
}

inline User toDomain(const UserModel &model) {
    User u;
    u.id = model.id;
    u.email = model.email;
    u.name = model.name;
    u.acl = model.acl;
    u.blocked = model.blocked;
    u.vemail = model.vemail;
    u.vemailAt = model.vemailAt;
    u.createdAt = model.createdAt;
    u.updatedAt = model.updatedAt;
    u.blockedAt = model.blockedAt;
    u.lastLoginAt = model.lastLoginAt;
    if (model.avatarId && !model.avatarId->isEmpty())
        u.avatarId = model.avatarId;
    u.hasPassword = model.hasPassword;
    return u;
}

inline UserAvatar toDomain(const AvatarModel &model) {
    return UserAvatar{model.id};
}

// A list mapped item by item, in order.
template <typename Model>
auto toDomainList(const QList<Model> &models) {
    QList<decltype(toDomain(models.front()))> out;
    out.reserve(models.size());
    for (const Model &m : models)
        out.append(toDomain(m));
    return out;
}
