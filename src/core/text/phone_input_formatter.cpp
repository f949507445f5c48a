/*
 * Rebuilds the whole mask from the new text on each edit, ignoring the old one: "+7 912" becomes
 * "8 (912)".
 */
#include "core/text/phone_input_formatter.h"

#include "core/text/phone_utils.h"

PhoneInputFormatter::Value PhoneInputFormatter::formatEditUpdate(const QString &, const QString &newValue) {
    QString digits = PhoneUtils::digitsOf(newValue);
    if (digits.isEmpty())
        return {};
    if (digits.startsWith(u'7'))
        digits[0] = u'8';
    else if (!digits.startsWith(u'8'))
        digits.prepend(u'8');
    // Cutting to eleven digits drops whatever is typed beyond a full number.
    const QString text = PhoneUtils::masked(digits.left(11));
    return {text, int(text.size())};
}
