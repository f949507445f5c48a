#pragma once

#include <QtGlobal>

// Bits of an account's role mask, as the test service's role list has them.
inline constexpr qint64 kRoot = 1LL << 1;
inline constexpr qint64 kAdmin = 1LL << 2;
inline constexpr qint64 kUser = 1LL << 3;
