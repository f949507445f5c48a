#pragma once

#include <QString>

// The one definition of an e-mail address: how an entered address is
// normalised before it is sent, compared or stored, whether it is well
// formed, and whether its domain lies in a Russian zone. Pure functions on
// UTF-16 text.
class MyStringUtils {
public:
    // Surrounding white space removed, then lower-cased.
    static QString normalizeEmail(const QString &text);
    // The normalised text is a well-formed address (the last "@" splits it).
    static bool isEmail(const QString &text);
    // A well-formed address whose domain ends in a Russian zone.
    static bool isRussianDomainEmail(const QString &text);

    static bool _isValidEmailLocalPart(const QString &local);
    static bool _isValidEmailDomain(const QString &domain);
    static bool _isRussianDomain(const QString &domain);
};
