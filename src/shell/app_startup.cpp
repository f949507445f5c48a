#include "shell/app_startup.h"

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
    _pendingAuth = bootstrapAuth();
    _pendingLegalBundle = fetchLegalBundle();
    initStyle();
    co_await initOsNotifications();
    attachPushListeners();
    showRoot();
    co_return true;
}

QCoro::Task<> AppStartup::settled()
{
    if (_pendingAuth) {
        QCoro::Task<> auth = std::move(*_pendingAuth);
        _pendingAuth.reset();
        co_await std::move(auth);
    }
    if (_pendingLegalBundle) {
        QCoro::Task<> legalBundle = std::move(*_pendingLegalBundle);
        _pendingLegalBundle.reset();
        co_await std::move(legalBundle);
    }
}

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
