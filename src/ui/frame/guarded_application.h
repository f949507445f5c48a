#pragma once

#include <QApplication>

// The program's application object. An exception that leaves an event
// handler, or a slot the event ran, is caught where the event was handed
// over: it is written to the support log and shown as a failure message
// (AppTooltipNotifier::showEscapedException), and the program goes on with
// the next event instead of ending.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
