/*
 * Passes the account calls on to the repository and awaits each one, adding no checks, state or
 * error handling of its own. A result or an exception from the repository therefore reaches the
 * awaiting caller as it is. Arguments are held by value in the coroutine frame, so they stay valid
 * while the repository works.
 */
#include "domain/account/auth_use_cases.h"

// The pointer is dereferenced without a check in each method, so it must not be null.
AuthUseCases::AuthUseCases(std::shared_ptr<AuthRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<std::optional<AuthSession>> AuthUseCases::bootstrap()
{
    // An empty result means there is no saved session, which is a normal outcome and not an error.
    co_return co_await _repository->loadSavedSession();
}

QCoro::Task<AuthSession> AuthUseCases::login(QString email, QString password)
{
    co_return co_await _repository->login(email, password);
}

QCoro::Task<AuthSession> AuthUseCases::loginWithTokens(QString accessToken, QString refreshToken)
{
    co_return co_await _repository->loginWithTokens(accessToken, refreshToken);
}

QCoro::Task<void> AuthUseCases::logout()
{
    // The await is what ties the two tasks together: without it this task would finish before the
    // sign-out does, and a failure would not reach the caller.
    co_await _repository->logout();
}

QCoro::Task<OAuthStartResult> AuthUseCases::oauthStart(QString provider, QString redirectUri)
{
    co_return co_await _repository->oauthStart(provider, redirectUri);
}

QCoro::Task<OAuthCompleteResult> AuthUseCases::oauthComplete(OAuthCompleteParams params)
{
    // A result that still needs the legal step is returned like any other; the caller decides
    // whether to ask for acceptance and call again.
    co_return co_await _repository->oauthComplete(params);
}

QCoro::Task<QString> AuthUseCases::registerUser(QString email, QString language, LegalAcceptance legal,
                                                QString name, QString password)
{
    // legal sits between the strings, so language and name cannot be swapped unnoticed, but email
    // and language can.
    co_return co_await _repository->registerUser(email, language, legal, name, password);
}

QCoro::Task<void> AuthUseCases::verifyEmail(QString code, QString email)
{
    co_await _repository->verifyEmail(code, email);
}

QCoro::Task<void> AuthUseCases::resendVerificationEmail(QString email, QString language)
{
    co_await _repository->resendVerificationEmail(email, language);
}

QCoro::Task<void> AuthUseCases::requestPasswordReset(QString email, QString language)
{
    co_await _repository->requestPasswordReset(email, language);
}
