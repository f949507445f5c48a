#pragma once

#include "domain/account/user.h"

// A signed-in session: the user it belongs to.
struct AuthSession {
    User user;

    bool operator==(const AuthSession &) const = default;
};
