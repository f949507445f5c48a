#include "app/session/session_check_service.h"

#include "core/errors/session_expired_exception.h"
#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/utils/detach_task.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSessionCheck, "morlan.auth.session_check")

namespace {

// The codes with which the service says the sign-in is no longer valid.
bool isSessionEndCode(std::optional<int> code)
{
    return code && (*code == 20000 || *code == 20002 || *code == 20003 || *code == 20004);
}

constexpr int kGrpcUnauthenticated = 16;

} // namespace

SessionCheckService &SessionCheckService::instance()
{
    static SessionCheckService service;
    return service;
}

void SessionCheckService::start()
{
    stop();
    ++_generation;
    _busy = false;
    // The checker lives with the application object at the latest.
    _timer = new QTimer(QCoreApplication::instance());
    _timer->setInterval(kIntervalMs);
    connect(_timer, &QTimer::timeout, this, [this] { detachTask(check()); });
    restartTimer();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        _lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this,
                             &SessionCheckService::onApplicationStateChanged);
    }
}

void SessionCheckService::stop()
{
    if (!_timer)
        return;
    disconnect(_lifecycle);
    _timer->stop();
    // A check may be stopping the checker from inside the timer's own tick.
    _timer->deleteLater();
    _timer = nullptr;
    ++_generation;
}

int SessionCheckService::intervalMs() const
{
    return _timer ? _timer->interval() : 0;
}

void SessionCheckService::restartTimer()
{
    if (!_timer)
        return;
    _timer->start();
    ++_timerStarts;
}

void SessionCheckService::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || !_timer || !AuthService::instance().isSignedIn())
        return;
    _timer->stop();
    detachTask(check());
    restartTimer();
}

bool SessionCheckService::failureEndsSession(std::exception_ptr failure) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const SessionExpiredException &) {
        // The refresh layer has ended the session itself, with its dialog.
        return false;
    } catch (const ApiException &e) {
        return isSessionEndCode(e.code);
    } catch (const GrpcCallError &e) {
        if (!_backend.convertGrpcError)
            return e.code == kGrpcUnauthenticated;
        const ApiException mapped = _backend.convertGrpcError(e);
        return isSessionEndCode(mapped.code) || (!mapped.code && e.code == kGrpcUnauthenticated);
    } catch (...) {
        // Network, time-out, anything else: the next tick tries again.
        return false;
    }
}

QCoro::Task<void> SessionCheckService::check()
{
    AuthService &auth = AuthService::instance();
    if (!auth.isSignedIn() || _busy)
        co_return;
    _busy = true;
    const quint64 generation = _generation;

    bool expired = false;
    bool ask = false;
    std::optional<TokenPair> pair;
    // Skipped while a workspace is connected, and when no client was handed in.
    if (!WorkspaceSessionService::instance().isConnected() && _backend.readTokens && _backend.validAccessToken) {
        pair = _backend.readTokens();
        if (!pair || pair->accessToken.isEmpty() || pair->refreshToken.isEmpty())
            expired = true;
        else
            ask = true;
    }
    if (ask) {
        std::exception_ptr failure;
        try {
            const bool valid = co_await _backend.validAccessToken(pair->accessToken);
            expired = !valid;
        } catch (...) {
            failure = std::current_exception();
        }
        // Signed out (and maybe in again) meanwhile: the answer is about a
        // session that is over, and must not end the one that follows it.
        if (_generation != generation)
            co_return;
        if (failure) {
            expired = failureEndsSession(failure);
            if (!expired)
                qCInfo(lcSessionCheck) << "token check failed; trying again later";
        }
    }

    if (expired) {
        qCInfo(lcSessionCheck) << "the sign-in is no longer valid";
        try {
            co_await auth.handleSessionExpired(true);
        } catch (...) {
            qCWarning(lcSessionCheck) << "session end failed";
        }
    }
    if (_generation == generation)
        _busy = false;
}

#include "moc_session_check_service.cpp"
