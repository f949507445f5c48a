/*
 * Runs the start-up steps in a fixed order and turns the way they end into an Outcome. start()
 * wraps run(): a throw is reported, and when no window came up the event loop is ended with the
 * matching exit code. The saved session and the legal bundle are launched without waiting, and
 * their futures stay in _pendingAuth and _pendingLegalBundle until settled() awaits them.
 */
#include "shell/app_startup.h"

#include "core/errors/exception_text.h"
#include "core/utils/detach_task.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcAppStartup, "morlan.startup")

namespace {

// Finishes `ended` on both paths, so a waiter in settled() is released even when the step throws.
// The exception goes on to detachTask and is not stored in the future.
QCoro::Task<> awaitThenFinish(QCoro::Task<> step, std::shared_ptr<QPromise<void>> ended)
{
    try {
        co_await std::move(step);
    } catch (...) {
        ended->finish();
        throw;
    }
    ended->finish();
}

} // namespace

QFuture<void> AppStartup::startUnawaited(QCoro::Task<> step)
{
    auto ended = std::make_shared<QPromise<void>>();
    // Started before the step is launched, because the step may end at once and finish() has to
    // follow start().
    ended->start();
    QFuture<void> future = ended->future();
    detachTask(awaitThenFinish(std::move(step), ended));
    return future;
}

QCoro::Task<bool> AppStartup::run(QStringList arguments)
{
    if (consumeDesktopWebViewTitleBar(arguments)) {
        co_return false;
    }
    ensureInitialized();
    co_await cancelLinuxOsNotifications();
    co_await initLocalStorage();
    setupLocator();
    co_await initLanguage();
    co_await changeLanguage();
    // The saved session (a credential-store read and calls) and the legal
    // bundle (a call) start here, in this order, but the window does not
    // wait for them: it shows its signed-out or loading state and fills in
    // when they arrive, so a slow or silent network never holds it back.
    _pendingAuth = startUnawaited(bootstrapAuth());
    _pendingLegalBundle = startUnawaited(fetchLegalBundle());
    initStyle();
    co_await initOsNotifications();
    attachPushListeners();
    showRoot();
    co_return true;
}

QCoro::Task<AppStartup::Outcome> AppStartup::start(QStringList arguments)
{
    Outcome outcome = Outcome::failed;
    // co_await is not allowed inside a catch handler, so the exception is kept here and reported
    // after the block.
    std::exception_ptr failure;
    try {
        const bool shown = co_await run(std::move(arguments));
        outcome = shown ? Outcome::windowShown : Outcome::titleBarOnly;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await reportFailure(failure);
        } catch (...) {
            qCCritical(lcAppStartup) << "the start-up's failure could not be reported";
        }
    }
    if (outcome != Outcome::windowShown) {
        endEventLoop(exitCode(outcome));
    }
    co_return outcome;
}

void AppStartup::endEventLoop(int code)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Queued: an exit asked for before the loop runs is lost.
        QTimer::singleShot(0, app, [code] { QCoreApplication::exit(code); });
    }
}

// titleBarOnly ends with 0 as well, since that process did what it was started for.
int AppStartup::exitCode(Outcome outcome)
{
    return outcome == Outcome::failed ? 1 : 0;
}

QCoro::Task<> AppStartup::reportFailure(std::exception_ptr failure)
{
    qCCritical(lcAppStartup).noquote() << "the program could not start:" << exceptionText(failure);
    co_return;
}

QCoro::Task<> AppStartup::settled()
{
    if (_pendingAuth) {
        // Taken out of the member before the wait, so one call awaits it and a later call finds it
        // empty and goes on.
        const QFuture<void> auth = *_pendingAuth;
        _pendingAuth.reset();
        co_await auth;
    }
    if (_pendingLegalBundle) {
        const QFuture<void> legalBundle = *_pendingLegalBundle;
        _pendingLegalBundle.reset();
        co_await legalBundle;
    }
}

// The steps from here on are empty defaults for overrides to fill; with none replaced, run()
// passes through them all and returns true.
bool AppStartup::consumeDesktopWebViewTitleBar(const QStringList&)
{
    return false;
}

void AppStartup::ensureInitialized() {}

QCoro::Task<> AppStartup::cancelLinuxOsNotifications()
{
    co_return;
}

QCoro::Task<> AppStartup::initLocalStorage()
{
    co_return;
}

void AppStartup::setupLocator() {}

QCoro::Task<> AppStartup::initLanguage()
{
    co_return;
}

QCoro::Task<> AppStartup::changeLanguage()
{
    co_return;
}

QCoro::Task<> AppStartup::bootstrapAuth()
{
    co_return;
}

QCoro::Task<> AppStartup::fetchLegalBundle()
{
    co_return;
}

void AppStartup::initStyle() {}

QCoro::Task<> AppStartup::initOsNotifications()
{
    co_return;
}

void AppStartup::attachPushListeners() {}

void AppStartup::showRoot() {}

void AppStartup::onFirstFrame() {}
