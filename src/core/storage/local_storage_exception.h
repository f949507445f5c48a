#pragma once

#include <stdexcept>

// Raised by LocalStorage operations used before LocalStorage::init.
class LocalStorageException : public std::runtime_error {
public:
    LocalStorageException() : std::runtime_error("Call LocalStorage.init() to initialize local storage") {}
};
