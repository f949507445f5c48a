#pragma once

#include <stdexcept>
#include <string>

// A reply value that does not have the format its field requires.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
