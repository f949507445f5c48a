#pragma once

#include <QByteArray>
#include <QString>

// One file of a pick of several: its base name and its bytes, or why it
// gave none.
struct PickedAttachment {
    enum class Unread {
        no,         // read: `bytes` holds it
        empty,      // every route gave no bytes
        unreadable, // every route failed (PlatformFileReadException)
    };

    QString filename;
    QByteArray bytes;
    Unread unread = Unread::no;

    bool isRead() const { return unread == Unread::no; }
    bool operator==(const PickedAttachment &) const = default;
};
