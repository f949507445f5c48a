/*
 * Reads the system's wall clock, so a later call may return less.
 */
#include "core/config/app_clock.h"

#include <chrono>

qint64 systemNowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
