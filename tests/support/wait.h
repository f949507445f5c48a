#pragma once

#include <QTest>

namespace morlan::test {

// How long a test waits for what it expects before it gives up. A busy
// two-core machine running the sanitizer build takes seconds for what an
// idle one does in milliseconds; a test that passes never waits this out,
// so the limit costs only a failing run.
inline constexpr int kWaitMs = 30000;

} // namespace morlan::test
