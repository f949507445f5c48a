#pragma once

#include "data/account/token_pair_model.h"
#include "domain/account/token_pair.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class TokenStorage;

// Owner of both token pairs: the global pair, kept in memory and persisted
// by the token storage, and the workspace pair, kept in memory only (read
// and written through WsTokenManager).
class AuthTokenManager {
public:
    explicit AuthTokenManager(std::shared_ptr<TokenStorage> storage);

    // The cached global pair, else the one in the storage (cached when found).
    QCoro::Task<std::optional<TokenPair>> load();
    // Caches the pair at once, then writes it to the storage.
    QCoro::Task<> save(TokenPair pair);
    // The pair of a new sign-in: as save(), and the workspace pair of the
    // sign-in before goes at once.
    QCoro::Task<> saveSignIn(TokenPair pair);
    // Drops both pairs at once, then clears the storage.
    QCoro::Task<> clear();

    // The global pair, without reading the storage.
    const std::optional<TokenPair> &cached() const { return _cached; }
    // The workspace pair as a transfer object.
    std::optional<TokenPairModel> wsModel() const;

private:
    friend class WsTokenManager;

    std::shared_ptr<TokenStorage> _storage;
    std::optional<TokenPair> _cached;
    std::optional<TokenPair> _wsCached;
};
