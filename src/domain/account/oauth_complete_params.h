#pragma once

#include "domain/system/legal_acceptance.h"

#include <QString>

#include <optional>

// What completes an OAuth sign-in: the provider's answer, or a pending
// sign-in with the legal acceptance that it waits for. Only the provider is
// required; absent values are not sent.
struct OAuthCompleteParams {
    QString provider;
    std::optional<QString> code{};
    std::optional<QString> deviceId{};
    std::optional<LegalAcceptance> legal{};
    std::optional<QString> pendingId{};
    std::optional<QString> redirectUri{};
    std::optional<QString> state{};

    bool operator==(const OAuthCompleteParams &) const = default;
};
