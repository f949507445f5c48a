#pragma once

#include "shell/app_startup.h"

#include <QPointer>

class MyApp;

// The program's start-up: every step of AppStartup done for real.
class ShellStartup : public AppStartup {
public:
    // The process's arguments, for the application object made in step 2.
    ShellStartup(int& argc, char** argv);
    ~ShellStartup() override;

    MyApp* root() const { return _root.data(); }

protected:
    bool consumeDesktopWebViewTitleBar(const QStringList& arguments) override;
    void ensureInitialized() override;
    QCoro::Task<> initLocalStorage() override;
    void setupLocator() override;
    static void installOsNotifications();
    QCoro::Task<> initLanguage() override;
    QCoro::Task<> changeLanguage() override;
    QCoro::Task<> bootstrapAuth() override;
    QCoro::Task<> fetchLegalBundle() override;
    void initStyle() override;
    void showRoot() override;
    void onFirstFrame() override;
    // Writes the failure to the log and the support log and, where there is
    // an application of windows, shows it in a message box of its own.
    QCoro::Task<> reportFailure(std::exception_ptr failure) override;

private:
    int& _argc;
    char** _argv;
    QPointer<MyApp> _root;
};
