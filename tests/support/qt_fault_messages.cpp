/*
 * Turns messages in which Qt reports a broken object lifetime or thread use into failures of the
 * running test. Once installed, the handler passes each message to the previous one, then looks
 * for known phrases in its text.
 */
#include "support/qt_fault_messages.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace morlan::test {

namespace {

QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previous)
        g_previous(type, context, message);
    // Debug and info messages never fail a test, even when their text matches.
    if (type != QtDebugMsg && type != QtInfoMsg && isQtFaultMessage(message))
        ADD_FAILURE() << "Qt reported a fault: " << message.toStdString();
}

} // namespace

bool isQtFaultMessage(const QString& message)
{
    // Matched as substrings, so a prefix such as "QObject::startTimer: " does not matter.
    static const QStringList kinds{
        QStringLiteral("shared QObject was deleted directly"),
        QStringLiteral("event filter cannot be in a different thread"),
        QStringLiteral("Cannot create children for a parent that is in a different thread"),
        QStringLiteral("new parent is in a different thread"),
        QStringLiteral("invalid nullptr parameter"),
        QStringLiteral("Timers cannot be started from another thread"),
        QStringLiteral("Timers cannot be stopped from another thread"),
        QStringLiteral("Cannot send events to objects owned by a different thread"),
        QStringLiteral("Cannot move objects with a parent"),
    };
    for (const QString& kind : kinds) {
        if (message.contains(kind, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void installQtFaultMessageHandler()
{
    // Install once: a second call would store the handler as its own predecessor, and it would
    // call itself endlessly.
    g_previous = qInstallMessageHandler(handler);
}

} // namespace morlan::test
