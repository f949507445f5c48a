#pragma once

#include <QByteArray>

// The downloaded contents of a document.
struct DocumentContent {
    QByteArray bytes;
};
