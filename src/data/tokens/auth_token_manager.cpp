#include "data/tokens/auth_token_manager.h"

#include "data/tokens/token_storage.h"
#include "data/account/token_pair_mappers.h"

AuthTokenManager::AuthTokenManager(std::shared_ptr<TokenStorage> storage) : _storage(std::move(storage)) {}

// The member is copied out explicitly: QCoro 0.8's Task moves from any
// non-const lvalue given to co_return, members included.
QCoro::Task<std::optional<TokenPair>> AuthTokenManager::load() {
    if (_cached) {
        const std::optional<TokenPair> pair = _cached;
        co_return pair;
    }
    const std::optional<TokenPairModel> stored = co_await _storage->read();
    // A pair saved while the storage was being read wins over what was read.
    if (!_cached)
        _cached = stored ? std::optional<TokenPair>(toDomain(*stored)) : std::nullopt;
    const std::optional<TokenPair> pair = _cached;
    co_return pair;
}

QCoro::Task<> AuthTokenManager::save(TokenPair pair) {
    _cached = pair;
    co_await _storage->save(toModel(pair));
}

QCoro::Task<> AuthTokenManager::saveSignIn(TokenPair pair) {
    _wsCached.reset();
    co_await save(std::move(pair));
}

QCoro::Task<> AuthTokenManager::clear() {
    _cached.reset();
    _wsCached.reset();
    co_await _storage->clear();
}

std::optional<TokenPairModel> AuthTokenManager::wsModel() const {
    if (!_wsCached)
        return std::nullopt;
    return toModel(*_wsCached);
}
