#pragma once

#include <QString>

// Outcome of completing an OAuth sign-in: either tokens, or a pending sign-in
// that needs the legal step first.
struct OAuthCompleteResult {
    bool needsLegal = false;
    QString pendingId;
    QString accessToken;
    QString refreshToken;

    bool hasTokens() const { return !accessToken.isEmpty() && !refreshToken.isEmpty(); }

    bool operator==(const OAuthCompleteResult &) const = default;
};
