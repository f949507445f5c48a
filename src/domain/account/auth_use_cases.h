/*
 * Offers account operations to the code above the domain, over whichever AuthRepository it is
 * given. Signatures and argument order match the repository's, and bootstrap is the one method
 * with another name: it maps to loadSavedSession.
 */
#pragma once

#include "domain/account/auth_repository.h"

#include <memory>

// Sign-in, sign-up and the saved session, as the session service and the
// sign-in screens reach them.
class AuthUseCases {
public:
    // Accepts the interface, so an alternative implementation can be passed in, for instance in a
    // test.
    explicit AuthUseCases(std::shared_ptr<AuthRepository> repository);

    // Gives the session of an earlier run, or none when the user has to sign in.
    QCoro::Task<std::optional<AuthSession>> bootstrap();
    QCoro::Task<AuthSession> login(QString email, QString password);
    QCoro::Task<AuthSession> loginWithTokens(QString accessToken, QString refreshToken);
    QCoro::Task<void> logout();
    QCoro::Task<OAuthStartResult> oauthStart(QString provider, QString redirectUri);
    QCoro::Task<OAuthCompleteResult> oauthComplete(OAuthCompleteParams params);
    QCoro::Task<QString> registerUser(QString email, QString language, LegalAcceptance legal,
                                      QString name, QString password);
    QCoro::Task<void> verifyEmail(QString code, QString email);
    QCoro::Task<void> resendVerificationEmail(QString email, QString language);
    QCoro::Task<void> requestPasswordReset(QString email, QString language);

private:
    // Shared ownership keeps the repository alive as long as this object.
    std::shared_ptr<AuthRepository> _repository;
};
