#pragma once

#include <QString>

namespace morlan {
class OAuthCompleteResponse;
}

// The second step of an OAuth sign-in: tokens, or a pending sign-in that
// waits for the legal step.
struct OAuthCompleteModel {
    bool needsLegal = false;
    QString pendingId;
    QString accessToken;
    QString refreshToken;

    static OAuthCompleteModel fromProto(const morlan::OAuthCompleteResponse &reply);

    bool operator==(const OAuthCompleteModel &) const = default;
};
