#pragma once

#include "app/service_locator.h"

#include <QString>

#include <memory>

// The registry's object of type T under `name` (the unnamed one by default),
// for the files that fill the registry and wire its objects to each other.
template <typename T>
std::shared_ptr<T> lookup(const QString& name = {})
{
    return getIt().getShared<T>(name);
}
