/*
 * Builds whole-pair operations out of the per-entry ones that a subclass supplies, and picks the
 * storage the program gets. The two entries are handled one after the other, so an exception at
 * the first leaves the second untouched.
 */
#include "data/tokens/token_storage.h"

#include "data/tokens/token_storage_io.h"

QCoro::Task<std::optional<TokenPairModel>> TokenStorage::read() {
    const QString access = co_await readEntry(kAccessTokenKey);
    const QString refresh = co_await readEntry(kRefreshTokenKey);
    // Half a pair, such as an access token with no refresh token, counts as no pair.
    if (access.isEmpty() || refresh.isEmpty())
        co_return std::nullopt;
    co_return TokenPairModel{access, refresh};
}

QCoro::Task<> TokenStorage::save(TokenPairModel pair) {
    co_await writeEntry(kAccessTokenKey, pair.accessToken);
    co_await writeEntry(kRefreshTokenKey, pair.refreshToken);
}

QCoro::Task<> TokenStorage::clear() {
    co_await deleteEntry(kAccessTokenKey);
    co_await deleteEntry(kRefreshTokenKey);
}

std::unique_ptr<TokenStorage> createPlatformTokenStorage() {
    return std::make_unique<IoTokenStorage>();
}

std::unique_ptr<TokenStorage> createTokenStorage() {
    return createPlatformTokenStorage();
}
