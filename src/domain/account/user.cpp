/*
 * Produces a changed copy of a user and leaves the original as it was; fields without an entry in
 * Changes, such as id and vemail, keep their values.
 */
#include "domain/account/user.h"

User User::copyWith(const Changes &c) const
{
    User u = *this;
    if (c.acl)
        u.acl = *c.acl;
    // Tests whether a value was given, not whether it is true, so a given false does unblock.
    // blockedAt is left alone by this and needs clearBlockedAt.
    if (c.blocked)
        u.blocked = *c.blocked;
    if (c.email)
        u.email = *c.email;
    if (c.name)
        u.name = *c.name;
    // The clear flag is checked first: with clearAvatarId set and avatarId "a1" given, the copy
    // has no avatar. A plain none cannot ask for removal, as it means "keep".
    if (c.clearAvatarId)
        u.avatarId.reset();
    else if (c.avatarId)
        u.avatarId = *c.avatarId;
    if (c.clearBlockedAt)
        u.blockedAt.reset();
    else if (c.blockedAt)
        u.blockedAt = *c.blockedAt;
    return u;
}
