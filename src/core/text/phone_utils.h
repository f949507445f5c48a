#pragma once

#include <QString>

// Russian phone numbers: the stored form is the digits (11 starting with
// "8" for a valid number), the display form 8 (XXX) XXX-XX-XX.
class PhoneUtils {
public:
    // The digits, with a 10-digit number prefixed by "8" and a leading "7"
    // of an 11-digit number made "8"; other inputs keep their digits.
    static QString toStorageFormat(const QString &text);
    // 10 or 11 digits whose stored form is 11 digits beginning with "8".
    static bool isValid(const QString &text);
    // The display form of the stored form: the digits it has, in the mask,
    // at most eleven; empty without digits.
    static QString toDisplayFormat(const QString &text);

    // The ASCII digits of the text.
    static QString digitsOf(const QString &text);
    // The mask 8 (XXX) XXX-XX-XX filled with the given digits, first digit
    // shown as it is.
    static QString masked(const QString &digits);
};
