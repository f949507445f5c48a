#pragma once

#include <QString>

// An access token and a refresh token issued by the service. The global
// pair of the signed-in user and the workspace pair share this type.
struct TokenPair {
    QString accessToken;
    QString refreshToken;

    bool operator==(const TokenPair &) const = default;
};
