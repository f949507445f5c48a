#pragma once

#include <QString>

// The phone field's mask while the user types: the digits typed, starting
// with "8", at most eleven, shown as 8 (XXX) XXX-XX-XX with the caret at
// the end.
class PhoneInputFormatter {
public:
    struct Value {
        QString text;
        int cursor = 0;
        bool operator==(const Value &) const = default;
    };

    static Value formatEditUpdate(const QString &oldValue, const QString &newValue);
};
