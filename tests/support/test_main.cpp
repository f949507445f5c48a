#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every test executable runs headless with its own QApplication, and with
// the standard folders pointed at a test location so no user data is touched.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("morlan-tests"));
    QApplication::setApplicationName(QStringLiteral("morlan-client-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
