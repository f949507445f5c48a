#pragma once

#include <QString>
#include <QtMessageHandler>

namespace morlan::test {

// Qt's own reports of a broken object lifetime or thread affinity: a
// QObject owned twice and deleted directly, an event filter or a child in
// another thread, a connection to a null object, a timer touched from the
// wrong thread. Each of these is a fault of the program, not a warning, and
// fails the test that caused it.
bool isQtFaultMessage(const QString& message);

// Installs the handler every test program runs with: Qt's output is printed
// as usual, and a message of the kinds above also fails the current test.
void installQtFaultMessageHandler();

} // namespace morlan::test
