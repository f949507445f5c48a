/*
 * Pins down how a phone number is stored, shown, judged valid and masked while it is typed. Both
 * the stored and the shown form start from the ASCII digits of the input, so its punctuation does
 * not matter. The masking of a text field follows the same layout and also says where the caret
 * goes.
 */
#include "core/text/phone_input_formatter.h"
#include "core/text/phone_utils.h"

#include <gtest/gtest.h>

TEST(PhoneUtils, StorageDisplayAndValidity) {
    struct Case {
        const char *input, *stored, *display;
        bool valid;
    };
    // Ten digits get a leading 8, and a leading 7 of eleven becomes 8. Twelve digits are stored in
    // full but shown as eleven, and are not valid.
    const Case cases[] = {
        {"+7 (900) 123-45-67", "89001234567", "8 (900) 123-45-67", true},
        {"8 900 123 45 67", "89001234567", "8 (900) 123-45-67", true},
        {"900-123-45-67", "89001234567", "8 (900) 123-45-67", true},
        // The digits it has are shown as they are.
        {"12345", "12345", "1 (234) 5", false},
        {"19001234567", "19001234567", "1 (900) 123-45-67", false},
        {"", "", "", false},
        {"abc", "", "", false},
        {"8", "8", "8", false},
        {"8900", "8900", "8 (900)", false},
        {"890012345678", "890012345678", "8 (900) 123-45-67", false},
        {"٨٩٠٠", "", "", false}, // only ASCII digits count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(PhoneUtils::toStorageFormat(QString::fromUtf8(c.input)), QString::fromUtf8(c.stored));
        EXPECT_EQ(PhoneUtils::toDisplayFormat(QString::fromUtf8(c.input)), QString::fromUtf8(c.display));
        EXPECT_EQ(PhoneUtils::isValid(QString::fromUtf8(c.input)), c.valid);
    }
}

// Arguments are the text before and after the edit; the answer is the masked text and the caret.
// In the last case the digits 89005123 are laid out anew as "8 (900) 512-3", thirteen characters,
// hence caret 13.
TEST(PhoneInputFormatter, MasksWhatIsTyped) {
    using V = PhoneInputFormatter::Value;
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("", "9"), (V{"8 (9", 4}));
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("", "7"), (V{"8", 1}));
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("8", ""), (V{"", 0}));
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("8 (900) 123-45-67", "8 (900) 123-45-671"),
              (V{"8 (900) 123-45-67", 17}));
    // Deleting only a mask character brings the same text back.
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("8 (900) 123-45-67", "8 (900 123-45-67"),
              (V{"8 (900) 123-45-67", 17}));
    // An edit in the middle: caret at the end.
    EXPECT_EQ(PhoneInputFormatter::formatEditUpdate("8 (900) 123", "8 (9005) 123"), (V{"8 (900) 512-3", 13}));
}
