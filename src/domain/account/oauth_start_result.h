#pragma once

#include <QString>

// Where to send the user for an OAuth sign-in, and the state to expect back.
struct OAuthStartResult {
    QString authorizeUrl;
    QString state;

    bool operator==(const OAuthStartResult &) const = default;
};
