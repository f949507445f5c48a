#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Dotted stock paths: "1" is a top-level stock, "1.2" its child, "1.2.5"
// a grandchild. The service may hold segments this client would not make;
// they are tolerated.
namespace StockPaths {

// The path without its last segment; empty for a one-segment (or empty) path.
QString parentPath(const QString& path);

// The path for a new stock among siblings with the given paths: `prefix`
// (the parent's path and ".", or empty at the top level) followed by one
// more than the largest integer last segment. A last segment that is not an
// integer counts 0, and a negative one never raises the number.
QString nextChildPath(const QString& prefix, const QStringList& siblingPaths);

// True when `path` is `ancestor` itself or lies below it ("1.2" is within
// "1", "12" is not). An empty ancestor holds nothing.
bool isWithin(const QString& ancestor, const QString& path);

} // namespace StockPaths
