#pragma once

#include "app/forms/my_field_validator_rule.h"

// A well-formed e-mail address in a Russian domain zone.
class MyRussianEmailValidator : public MyFieldValidatorRule {
public:
    std::optional<QString> validate(const std::optional<QString> &value) const override;
};
