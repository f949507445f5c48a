#pragma once

#include <QString>

// A user whose inbox holds a broadcast.
struct BroadcastInboxRecipient {
    QString userId;
    QString email;
    QString name;
};
