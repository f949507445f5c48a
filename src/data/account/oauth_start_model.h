#pragma once

#include <QString>

namespace morlan {
class OAuthStartResponse;
}

// The first step of an OAuth sign-in: where to send the user.
struct OAuthStartModel {
    QString authorizeUrl;
    QString state;

    static OAuthStartModel fromProto(const morlan::OAuthStartResponse &reply);

    bool operator==(const OAuthStartModel &) const = default;
};
