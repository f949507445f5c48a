/*
 * Sets the contract for signing in and out, registering and recovering an account, with each
 * result delivered through an awaitable task. login and loginWithTokens give a session directly.
 * The OAuth path takes more steps: oauthStart gives the address and state, and oauthComplete then
 * gives tokens or a pending id.
 */
#pragma once

#include "domain/account/auth_session.h"
#include "domain/system/legal_acceptance.h"
#include "domain/account/oauth_complete_params.h"
#include "domain/account/oauth_complete_result.h"
#include "domain/account/oauth_start_result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Sign-in, sign-up and the saved session.
class AuthRepository {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<AuthSession> login(QString email, QString password) = 0;
    // Both strings have one type; the access token comes first.
    virtual QCoro::Task<AuthSession> loginWithTokens(QString accessToken, QString refreshToken) = 0;
    // The session kept from an earlier run, or none; never fails.
    virtual QCoro::Task<std::optional<AuthSession>> loadSavedSession() = 0;
    virtual QCoro::Task<void> logout() = 0;
    virtual QCoro::Task<OAuthStartResult> oauthStart(QString provider, QString redirectUri) = 0;
    // Gives no session itself. When the result has tokens, they form the pair loginWithTokens
    // takes; when it needs the legal step, its pendingId can go into a second call together with
    // the acceptance.
    virtual QCoro::Task<OAuthCompleteResult> oauthComplete(OAuthCompleteParams params) = 0;
    // The new user's id.
    virtual QCoro::Task<QString> registerUser(QString email, QString language, LegalAcceptance legal,
                                              QString name, QString password) = 0;
    // The code comes before the e-mail here, while the two calls below start with the e-mail.
    virtual QCoro::Task<void> verifyEmail(QString code, QString email) = 0;
    virtual QCoro::Task<void> resendVerificationEmail(QString email, QString language) = 0;
    virtual QCoro::Task<void> requestPasswordReset(QString email, QString language) = 0;
};
