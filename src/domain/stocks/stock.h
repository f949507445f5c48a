#pragma once

#include <QString>

// A node of the workspace's stock tree.
struct Stock {
    QString id;
    QString inn;  // tax number of the stock's organisation
    QString name;
    QString path; // one positive number per level, joined by "."
    bool isProvider = false;
    bool isBlocked = false;
    bool hasChildren = false;

    // The number of levels of the path (1 for a top-level stock).
    int depth() const { return path.isEmpty() ? 0 : int(path.count(QLatin1Char('.'))) + 1; }
};
