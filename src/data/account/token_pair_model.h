#pragma once

#include <QString>
#include <QVariantMap>

namespace morlan {
class TokenPairResponse;
}

// A token pair as the service sends it. QtCore only, so the token storage
// of the core layer can hold it too.
struct TokenPairModel {
    QString accessToken;
    QString refreshToken;

    // Defined in the data layer (needs the generated message).
    static TokenPairModel fromProto(const morlan::TokenPairResponse &reply);

    QVariantMap toJson() const {
        return {{QStringLiteral("access_token"), accessToken},
                {QStringLiteral("refresh_token"), refreshToken}};
    }

    bool operator==(const TokenPairModel &) const = default;
};
