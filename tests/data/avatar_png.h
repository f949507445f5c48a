#pragma once

#include <QByteArray>

// An avatar as the service checks it: the PNG signature and a few bytes.
inline const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("pixels");
