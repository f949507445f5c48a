#pragma once

#include <QList>
#include <QString>

#include <optional>

// Lets a signed-in user through whose global role mask holds every bit of
// the all-of list and at least one bit of the any-of list (an empty list
// always holds). Signed out goes to the sign-in page, missing bits to the
// error page.
class AclMiddleware {
public:
    AclMiddleware(QList<int> allOf, QList<int> anyOf);

    std::optional<QString> redirect(const QString& route) const;

    const QList<int>& allOf() const { return _allOf; }
    const QList<int>& anyOf() const { return _anyOf; }

private:
    QList<int> _allOf;
    QList<int> _anyOf;
};
