#pragma once

#include <QString>

#include <optional>

// One rule of a form field: a message when the value fails, none when it
// passes. An absent value passes every rule (the form's required rule
// handles it).
class MyFieldValidatorRule {
public:
    virtual ~MyFieldValidatorRule() = default;
    virtual std::optional<QString> validate(const std::optional<QString> &value) const = 0;
};
