/*
 * Takes the access token from a manager's cached pair, or throws before a request can be made
 * without one.
 */
#include "data/account/repository_tokens.h"

#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"
#include "domain/state_exception.h"

QString RepositoryTokens::global(const AuthTokenManager &tokens) {
    // A pair with an empty access token is treated like a missing pair. Nothing is loaded or
    // refreshed here.
    const std::optional<TokenPair> &pair = tokens.cached();
    if (!pair || pair->accessToken.isEmpty())
        throw StateException(QStringLiteral("Необходима авторизация"));
    return pair->accessToken;
}

QString RepositoryTokens::workspace(const WsTokenManager &tokens) {
    const std::optional<TokenPair> &pair = tokens.cached();
    if (!pair || pair->accessToken.isEmpty())
        throw StateException(QStringLiteral("Необходима авторизация рабочего пространства"));
    return pair->accessToken;
}
