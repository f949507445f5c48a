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
    co_await bootstrapAuth();
    co_await fetchLegalBundle();
    initStyle();
    co_await initOsNotifications();
    attachPushListeners();
    showRoot();
    co_return true;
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
