#pragma once

#include <QString>

#include <optional>

// What the e-mail or phone form gives back: the new value, or a deletion.
struct ContactEditResult
{
    std::optional<QString> value{};
    bool deleted = false;
};
