#pragma once

#include "app/forms/my_field_validator_rule.h"

// Length limits in UTF-16 code units of the text as typed (passwords keep
// their blanks). The texts are fixed English, in a short or a long wording.
class MyLengthValidator : public MyFieldValidatorRule {
public:
    std::optional<int> exact;
    std::optional<int> min;
    std::optional<int> max;
    bool shortMessages = false;

    MyLengthValidator(std::optional<int> exact, std::optional<int> min, std::optional<int> max,
                      bool shortMessages = false);
    std::optional<QString> validate(const std::optional<QString> &value) const override;
};
