#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// The start-up sequence of the program, from the command line to the first
// shown window. Each step is a virtual function so the order can be recorded
// and single steps replaced; `run` awaits every asynchronous step before
// the next begins.
class AppStartup {
public:
    virtual ~AppStartup() = default;

    // Runs the whole sequence. Returns false when this process was started
    // as the title bar of the OAuth browser window and so did nothing else.
    QCoro::Task<bool> run(QStringList arguments);

protected:
    virtual bool consumeDesktopWebViewTitleBar(const QStringList& arguments);   // 1
    virtual void ensureInitialized();                                          // 2
    virtual QCoro::Task<> cancelLinuxOsNotifications();                        // 3, 14
    virtual QCoro::Task<> initLocalStorage();                                  // 4
    virtual void setupLocator();                                               // 5
    virtual QCoro::Task<> initLanguage();                                      // 6
    virtual QCoro::Task<> changeLanguage();                                    // 7
    virtual QCoro::Task<> bootstrapAuth();                                     // 8
    virtual QCoro::Task<> fetchLegalBundle();                                  // 9
    virtual void initStyle();                                                  // 10
    virtual QCoro::Task<> initOsNotifications();                               // 11
    virtual void attachPushListeners();                                        // 12
    virtual void showRoot();                                                   // 13
    virtual void onFirstFrame();                                               // 14
};
