#pragma once

#include <QString>

// One row of the administrative inbox: a notification in one user's inbox.
struct InboxRecipientPair {
    QString notificationId;
    QString userId;
};
