/*
 * Reduces phone text to its ASCII digits, brings those to the stored form and lays that form out
 * in the mask. Validation and display both go through the storage conversion, so they agree on the
 * leading digit.
 */
#include "core/text/phone_utils.h"

QString PhoneUtils::digitsOf(const QString &text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QString PhoneUtils::toStorageFormat(const QString &text) {
    const QString digits = digitsOf(text);
    if (digits.size() == 10)
        return u'8' + digits;
    if (digits.size() == 11 && digits.startsWith(u'7'))
        return u'8' + digits.mid(1);
    return digits;
}

bool PhoneUtils::isValid(const QString &text) {
    const qsizetype count = digitsOf(text).size();
    if (count != 10 && count != 11)
        return false;
    // Ten digits always pass, since they gain an "8"; eleven pass only when they start with 7 or
    // 8.
    const QString stored = toStorageFormat(text);
    return stored.size() == 11 && stored.startsWith(u'8');
}

QString PhoneUtils::masked(const QString &s) {
    const qsizetype n = s.size();
    if (n == 0)
        return {};
    QString out = s.left(1);
    if (n > 1)
        out += u" (" + s.mid(1, 3);
    // The bracket closes with the fourth digit: "891" gives "8 (91", "8912" gives "8 (912)".
    if (n >= 4)
        out += u')';
    if (n > 4)
        out += u' ' + s.mid(4, 3);
    if (n > 7)
        out += u'-' + s.mid(7, 2);
    if (n > 9)
        out += u'-' + s.mid(9, 2);
    return out;
}

QString PhoneUtils::toDisplayFormat(const QString &text) { return masked(toStorageFormat(text)); }
