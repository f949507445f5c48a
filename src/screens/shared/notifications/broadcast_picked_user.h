#pragma once

#include <QList>
#include <QString>

// A user chosen in the broadcast user picker.
struct BroadcastPickedUser {
    QString id;
    QString email;
    QString name;

    // "Name (e-mail)", or the e-mail alone when the name is blank.
    QString label() const
    {
        const QString n = name.trimmed();
        return n.isEmpty() ? email : n + QStringLiteral(" (") + email + QLatin1Char(')');
    }
    bool operator==(const BroadcastPickedUser &) const = default;
};

// One page of users for the picker.
struct BroadcastUserPickerPage {
    QList<BroadcastPickedUser> users;
    qint64 total = 0;
    int totalPages = 0;
};
