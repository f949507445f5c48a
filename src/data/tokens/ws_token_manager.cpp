/*
 * Passes each call on to the AuthTokenManager given at construction, which owns the pair. That
 * manager must outlive this object.
 */
#include "data/tokens/ws_token_manager.h"

#include "data/tokens/auth_token_manager.h"

WsTokenManager::WsTokenManager(AuthTokenManager &manager) : _manager(manager) {}

void WsTokenManager::save(const TokenPair &pair) {
    _manager._wsCached = pair;
}

void WsTokenManager::clear() {
    _manager._wsCached.reset();
}

// The reference is to the manager's own field, so it shows later changes.
const std::optional<TokenPair> &WsTokenManager::cached() const {
    return _manager._wsCached;
}

std::optional<TokenPairModel> WsTokenManager::cachedModel() const {
    return _manager.wsModel();
}
