/*
 * Wraps ApiClient's account operations in thin methods that hand a label, a member pointer and the
 * arguments to one of two helpers, forward or call. No wrapper is a coroutine itself: each returns
 * the helper's task, so its by-value parameters are gone once it returns, and the helper needs its
 * own copies of whatever it uses after suspending.
 */
#include "data/client/refreshing_api_client.h"

// AuthService: the sign-in operations go out unchanged; the three that carry
// a token run under their policy.

QCoro::Task<TokenPairModel> RefreshingApiClient::login(QString email, QString password) {
    return forward(QStringLiteral("login"), &ApiClient::login, email, password);
}

QCoro::Task<QString> RefreshingApiClient::registerUser(QString email, QString language, LegalAcceptance legal,
                                                       QString name, QString password) {
    // The label here differs from the method name, and the compiler does not compare the two, so
    // renaming the method leaves this string as it was.
    return forward(QStringLiteral("register"), &ApiClient::registerUser, email, language, legal, name, password);
}

QCoro::Task<TokenPairModel> RefreshingApiClient::refreshToken(QString accessToken, QString refreshToken) {
    // Both tokens are ordinary arguments here, unlike in logout, which drops its token. They share
    // a type, so swapping them would still compile.
    return forward(QStringLiteral("refreshToken"), &ApiClient::refreshToken, accessToken, refreshToken);
}

QCoro::Task<void> RefreshingApiClient::verifyEmail(QString code, QString email) {
    return forward(QStringLiteral("verifyEmail"), &ApiClient::verifyEmail, code, email);
}

QCoro::Task<void> RefreshingApiClient::resendVerificationEmail(QString email, QString language) {
    return forward(QStringLiteral("resendVerificationEmail"), &ApiClient::resendVerificationEmail, email, language);
}

QCoro::Task<void> RefreshingApiClient::requestPasswordReset(QString email, QString language) {
    return forward(QStringLiteral("requestPasswordReset"), &ApiClient::requestPasswordReset, email, language);
}

QCoro::Task<void> RefreshingApiClient::logout(QString) {
    return call(QStringLiteral("logout"), &ApiClient::logout);
}

QCoro::Task<void> RefreshingApiClient::logoutWs(QString) {
    return call(QStringLiteral("logoutWs"), &ApiClient::logoutWs);
}

QCoro::Task<bool> RefreshingApiClient::validAccessToken(QString) {
    // The result does not depend on the string the caller passed: that parameter is unnamed and is
    // not handed on.
    return call(QStringLiteral("validAccessToken"), &ApiClient::validAccessToken);
}

QCoro::Task<OAuthStartModel> RefreshingApiClient::oauthStart(QString provider, QString redirectUri) {
    return forward(QStringLiteral("oauthStart"), &ApiClient::oauthStart, provider, redirectUri);
}

QCoro::Task<OAuthCompleteModel> RefreshingApiClient::oauthComplete(OAuthCompleteParams params) {
    return forward(QStringLiteral("oauthComplete"), &ApiClient::oauthComplete, params);
}
