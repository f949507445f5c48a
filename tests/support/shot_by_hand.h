#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace morlan::test {

// For a look by hand: when MORLAN_SHOTS names a folder, `widget` is drawn
// there as `fileName`, once the layouts have followed the last changes (each
// layout done may ask its parent's for another round).
// Asserts nothing; does nothing without MORLAN_SHOTS.
inline void saveShotByHand(QWidget* widget, const QString& fileName)
{
    if (!qEnvironmentVariableIsSet("MORLAN_SHOTS")) {
        return;
    }
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    widget->grab().save(QDir(qEnvironmentVariable("MORLAN_SHOTS")).filePath(fileName));
}

} // namespace morlan::test
