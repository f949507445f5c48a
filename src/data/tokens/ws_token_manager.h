#pragma once

#include "data/account/token_pair_model.h"
#include "domain/account/token_pair.h"

#include <optional>

class AuthTokenManager;

// The workspace token pair: a view on the pair AuthTokenManager holds in
// memory. Nothing is persisted.
class WsTokenManager {
public:
    explicit WsTokenManager(AuthTokenManager &manager);

    void save(const TokenPair &pair);
    void clear();

    const std::optional<TokenPair> &cached() const;
    std::optional<TokenPairModel> cachedModel() const;

private:
    AuthTokenManager &_manager;
};
