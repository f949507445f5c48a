/*
 * Lists the login, registration, token, mail and OAuth operations once and expands the list into
 * pure virtual coroutines. A result arrives through the awaited task, and operations with nothing
 * to return use Task<void>, so failure can show only as an exception.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/account/oauth_complete_model.h"
#include "data/account/oauth_start_model.h"
#include "data/account/token_pair_model.h"
#include "domain/system/legal_acceptance.h"
#include "domain/account/oauth_complete_params.h"

#include <QCoroTask>
#include <QString>

// The operations of AuthService.
// `registerUser` is the service's Register (`register` is a reserved word).
#define MORLAN_AUTH_API_OPERATIONS(OP) \
    OP(QCoro::Task<TokenPairModel> login(QString email, QString password)) \
    OP(QCoro::Task<QString> registerUser(QString email, QString language, LegalAcceptance legal, QString name, \
                                         QString password)) \
    OP(QCoro::Task<TokenPairModel> refreshToken(QString accessToken, QString refreshToken)) \
    OP(QCoro::Task<void> verifyEmail(QString code, QString email)) \
    OP(QCoro::Task<void> resendVerificationEmail(QString email, QString language)) \
    OP(QCoro::Task<void> requestPasswordReset(QString email, QString language)) \
    OP(QCoro::Task<void> logout(QString token)) \
    OP(QCoro::Task<void> logoutWs(QString token)) \
    OP(QCoro::Task<bool> validAccessToken(QString token)) \
    OP(QCoro::Task<OAuthStartModel> oauthStart(QString provider, QString redirectUri)) \
    OP(QCoro::Task<OAuthCompleteModel> oauthComplete(OAuthCompleteParams params))

class AuthApiClient {
public:
    // Virtual, so that a client held through this interface is destroyed whole.
    virtual ~AuthApiClient() = default;

    // Parameters are taken by value because a coroutine keeps its own copies in its frame; a
    // reference could dangle while the call is suspended.
    MORLAN_AUTH_API_OPERATIONS(MORLAN_API_PURE)
};
