#pragma once

#include "data/client/refreshing_api_client.h"
#include "domain/account/token_pair.h"
#include "domain/account/auth_repository.h"

#include <memory>

class ApiClient;
class AuthTokenManager;

// Sign-in over "baseClient". Reading the current user and signing out go
// through a private refreshing client over the same client, so that an
// expired token is refreshed once on the way.
class AuthRepositoryImpl : public AuthRepository {
public:
    // `onSessionExpired` is the session service's expiry flow; the private
    // client calls it when the saved session cannot be refreshed.
    AuthRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                       RefreshingApiClient::OnSessionExpired onSessionExpired = {});
    ~AuthRepositoryImpl() override;

    QCoro::Task<AuthSession> login(QString email, QString password) override;
    QCoro::Task<AuthSession> loginWithTokens(QString accessToken, QString refreshToken) override;
    QCoro::Task<std::optional<AuthSession>> loadSavedSession() override;
    QCoro::Task<void> logout() override;
    QCoro::Task<OAuthStartResult> oauthStart(QString provider, QString redirectUri) override;
    QCoro::Task<OAuthCompleteResult> oauthComplete(OAuthCompleteParams params) override;
    QCoro::Task<QString> registerUser(QString email, QString language, LegalAcceptance legal, QString name,
                                      QString password) override;
    QCoro::Task<void> verifyEmail(QString code, QString email) override;
    QCoro::Task<void> resendVerificationEmail(QString email, QString language) override;
    QCoro::Task<void> requestPasswordReset(QString email, QString language) override;

    // Whether a failure to read the user of a saved session means that the
    // service rejected the session (the saved pair is dropped) rather than
    // that it could not be asked (the pair is kept for the next start).
    static bool rejectsSession(const std::exception_ptr &failure);

private:
    QCoro::Task<AuthSession> _readSession();
    QCoro::Task<AuthSession> _readSessionOrForget();
    QCoro::Task<> _savePair(TokenPair pair);

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
    std::unique_ptr<RefreshingApiClient> _session;
};
