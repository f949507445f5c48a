#pragma once

#include <QString>

class AuthTokenManager;
class WsTokenManager;

// The access token a repository sends, read before every call.
class RepositoryTokens {
public:
    // The global access token; StateException "Необходима авторизация"
    // when there is none.
    static QString global(const AuthTokenManager &tokens);
    // The workspace access token; StateException "Необходима авторизация
    // рабочего пространства" when there is none.
    static QString workspace(const WsTokenManager &tokens);
};
