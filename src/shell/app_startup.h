#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The start-up sequence of the program, from the command line to the first
// shown window. Each step is a virtual function so the order can be recorded
// and single steps replaced; `run` awaits every asynchronous step before
// the next begins, except the saved session and the legal bundle, which
// fill in after the window is shown (see `settled`).
class AppStartup {
public:
    // How the program's start ended.
    enum class Outcome {
        windowShown,  // the window is up: the program runs
        titleBarOnly, // the process was the OAuth window's title bar and did only that
        failed,       // a step threw before the window was shown
    };

    virtual ~AppStartup() = default;

    // Runs the whole sequence. Returns false when this process was started
    // as the title bar of the OAuth browser window and so did nothing else.
    // A step that throws ends it with that exception.
    QCoro::Task<bool> run(QStringList arguments);

    // The program's start: runs the sequence and, when it shows no window,
    // ends the program with exitCode(outcome) (endEventLoop). A step that
    // throws is reported first (reportFailure), so a process whose start
    // failed neither stays without a window nor ends unexplained.
    QCoro::Task<Outcome> start(QStringList arguments);

    // The code the process ends with after `outcome` (0 for a window shown).
    static int exitCode(Outcome outcome);

    // Completes when the steps the window does not wait for (the saved
    // session and the legal bundle) have finished; at once when `run` has
    // not started them.
    QCoro::Task<> settled();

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

    // Reports a step that threw; `start` ends the program once this has
    // completed. This one writes it to the log.
    virtual QCoro::Task<> reportFailure(std::exception_ptr failure);
    // Ends the application's event loop with `code`, as soon as it runs
    // (it may not run yet); nothing without an application, whose main
    // returns the code itself.
    virtual void endEventLoop(int code);

private:
    // Runs `step` on its own (detachTask: a failure is reported, not
    // dropped); the future finishes when it has ended, whatever the outcome.
    static QFuture<void> startUnawaited(QCoro::Task<> step);

    std::optional<QFuture<void>> _pendingAuth;
    std::optional<QFuture<void>> _pendingLegalBundle;
};
