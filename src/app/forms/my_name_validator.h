#pragma once

#include "app/forms/my_field_validator_rule.h"

// A person's name between `min` and `max` characters, counted without the
// blanks around it.
class MyNameValidator : public MyFieldValidatorRule {
public:
    int min = 0;
    int max = 0;

    MyNameValidator(int min, int max);
    std::optional<QString> validate(const std::optional<QString> &value) const override;
};
