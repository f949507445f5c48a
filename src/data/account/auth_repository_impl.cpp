/*
 * Signs users in and out by keeping a token pair in the token manager and reading the user with
 * it. A new sign-in has a fixed order: obtain the pair, save it, then read the user through the
 * refreshing client, which takes its pair from the manager. A saved session ends in the same read,
 * and the kind of failure there decides whether the pair is dropped or kept. The manager is the
 * shared state, since the refreshing client's callbacks read, replace and clear that same pair.
 * Registration, e-mail, password reset and OAuth calls go straight to the plain client and leave
 * the pair alone.
 */
#include "data/account/auth_repository_impl.h"

#include "core/errors/app_error_codes.h"
#include "core/errors/session_expired_exception.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "data/mappers.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuthRepository, "morlan.data.auth")

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                                       RefreshingApiClient::OnSessionExpired onSessionExpired)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
    // The callbacks share ownership of the manager and do not capture this object.
    std::shared_ptr<AuthTokenManager> t = _tokens;
    _session = std::make_unique<RefreshingApiClient>(
        _client,
        [t]() -> std::optional<TokenPairModel> {
            if (const auto &pair = t->cached())
                return toModel(*pair);
            return std::nullopt;
        },
        [t](TokenPairModel pair) { return t->save(toDomain(pair)); },
        [t]() { return t->clear(); },
        [expired = std::move(onSessionExpired)](bool silent) {
            // The inner lambda captures nothing: its arguments are copied into the coroutine
            // frame, while captures would sit in a temporary closure that is gone when a suspended
            // call resumes.
            return [](RefreshingApiClient::OnSessionExpired expired, bool silent) -> QCoro::Task<void> {
                if (expired)
                    co_await expired(silent);
            }(expired, silent);
        });
}

AuthRepositoryImpl::~AuthRepositoryImpl() = default;

QCoro::Task<AuthSession> AuthRepositoryImpl::_readSession() {
    const UserModel user = co_await _session->getCurrentUser(QString());
    co_return AuthSession{toDomain(user)};
}

QCoro::Task<AuthSession> AuthRepositoryImpl::login(QString email, QString password) {
    const TokenPair pair = toDomain(co_await _client->login(email, password));
    // Saved before the user is read, because _session finds the pair in the manager's cache.
    co_await _savePair(pair);
    co_return co_await _readSessionOrForget();
}

QCoro::Task<AuthSession> AuthRepositoryImpl::loginWithTokens(QString accessToken, QString refreshToken) {
    const TokenPair pair{accessToken, refreshToken};
    co_await _savePair(pair);
    co_return co_await _readSessionOrForget();
}

QCoro::Task<> AuthRepositoryImpl::_savePair(TokenPair pair) {
    // Without a usable credential store the pair lives in memory for this
    // run only: the sign-in works, it is just not kept for the next start.
    try {
        co_await _tokens->saveSignIn(pair);
    } catch (const TokenStorageException &e) {
        qCWarning(lcAuthRepository) << "sign-in not saved for the next start:" << e.what();
    }
}

QCoro::Task<AuthSession> AuthRepositoryImpl::_readSessionOrForget() {
    // A sign-in whose user cannot be read is no sign-in: the pair just
    // saved is dropped, so nothing of it is left for the next start.
    std::exception_ptr failure;
    try {
        const AuthSession session = co_await _readSession();
        co_return session;
    } catch (...) {
        // C++ allows no co_await inside a handler, so the exception is carried out of it and the
        // pair is cleared afterwards.
        failure = std::current_exception();
    }
    // A failure to clear is swallowed so that the caller gets the reason why the user could not be
    // read.
    try {
        co_await _tokens->clear();
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

// The pointer must hold an exception, as rethrowing a null one is undefined behaviour.
bool AuthRepositoryImpl::rejectsSession(const std::exception_ptr &failure) {
    // Only the service's own refusal of the session: an expired or invalid
    // session's code, or HTTP 401 or 403 without a code. Other application
    // codes, server faults, timeouts, an unreachable host and a bare status
    // from a proxy say nothing about the saved pair.
    auto refuses = [](const ApiException &e) {
        // A code, when present, decides alone: status 401 with a code that is not a
        // session-expired one gives false.
        if (e.code)
            return AppErrorCodes::isSessionExpiredCode(*e.code);
        return e.httpStatus == 401 || e.httpStatus == 403;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const SessionExpiredException &) {
        return true;
    } catch (const ApiException &e) {
        return refuses(e);
    } catch (const GrpcCallError &e) {
        // A raw gRPC failure is converted first, so both kinds of error pass the same test.
        return refuses(apiExceptionFromGrpc(e));
    } catch (...) {
        return false;
    }
}

QCoro::Task<std::optional<AuthSession>> AuthRepositoryImpl::loadSavedSession() {
    std::optional<TokenPair> pair;
    try {
        pair = co_await _tokens->load();
    } catch (const std::exception &e) {
        qCWarning(lcAuthRepository) << "saved session could not be read:" << e.what();
        co_return std::nullopt;
    }
    // Both tokens are needed; half a pair counts as no session, and it is left in the store.
    if (!pair || pair->accessToken.isEmpty() || pair->refreshToken.isEmpty())
        co_return std::nullopt;

    std::exception_ptr failure;
    try {
        co_return co_await _readSession();
    } catch (...) {
        failure = std::current_exception();
    }

    if (rejectsSession(failure)) {
        try {
            co_await _tokens->clear();
        } catch (const std::exception &e) {
            qCWarning(lcAuthRepository) << "saved session could not be cleared:" << e.what();
        }
    } else {
        QString reason;
        // Rethrown only to get at the text for the log; an exception outside std::exception leaves
        // the reason empty.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            reason = QString::fromUtf8(e.what());
        } catch (...) {
        }
        qCInfo(lcAuthRepository) << "saved session kept; the service could not be asked:" << reason;
    }
    co_return std::nullopt;
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
    const std::optional<TokenPair> &pair = _tokens->cached();
    const QString token = pair ? pair->accessToken : QString();
    // Without a cached access token the service is not called, and only the local pair is cleared.
    if (!token.isEmpty()) {
        std::exception_ptr failure;
        try {
            co_await _session->logout(QString());
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The pair is dropped even though the service call failed, and the caller still gets
            // that failure.
            co_await _tokens->clear();
            std::rethrow_exception(failure);
        }
    }
    co_await _tokens->clear();
}

QCoro::Task<OAuthStartResult> AuthRepositoryImpl::oauthStart(QString provider, QString redirectUri) {
    co_return toDomain(co_await _client->oauthStart(provider, redirectUri));
}

// Tokens in the result are not stored here; loginWithTokens is the method that saves a given pair.
QCoro::Task<OAuthCompleteResult> AuthRepositoryImpl::oauthComplete(OAuthCompleteParams params) {
    co_return toDomain(co_await _client->oauthComplete(params));
}

QCoro::Task<QString> AuthRepositoryImpl::registerUser(QString email, QString language, LegalAcceptance legal,
                                                      QString name, QString password) {
    co_return co_await _client->registerUser(email, language, legal, name, password);
}

QCoro::Task<void> AuthRepositoryImpl::verifyEmail(QString code, QString email) {
    co_await _client->verifyEmail(code, email);
}

QCoro::Task<void> AuthRepositoryImpl::resendVerificationEmail(QString email, QString language) {
    co_await _client->resendVerificationEmail(email, language);
}

QCoro::Task<void> AuthRepositoryImpl::requestPasswordReset(QString email, QString language) {
    co_await _client->requestPasswordReset(email, language);
}
