#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_fault_messages.h"

// Every test executable runs headless with its own QApplication, and with
// the standard folders pointed at a test location so no user data is touched.
// That location is under a home of the process's own: ctest runs many test
// processes at once, and a shared one would let one test's stored session,
// preferences or caches show up in another.
// Qt's reports of a broken object lifetime or thread fail the running test.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    const QTemporaryDir home;
    if (!home.isValid()) {
        qFatal("no temporary home for the test process: %s", qPrintable(home.errorString()));
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("morlan-tests"));
    QApplication::setApplicationName(QStringLiteral("morlan-client-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    morlan::test::installQtFaultMessageHandler();
    return RUN_ALL_TESTS();
}
