#pragma once

#include <QtGlobal>

#include <chrono>

#ifdef Q_OS_LINUX
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#endif

// Milliseconds since the operating system started this process, including
// the loading of the program and its libraries before `main`. Where the
// system does not tell, the time since the first call is given instead.
// Header-only so that a bare comparison program measures the same way.
namespace StartupClock {

inline double processStartMs()
{
    static const auto firstCall = std::chrono::steady_clock::now();
#ifdef Q_OS_LINUX
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (std::getline(stat, line)) {
        // The command name may hold spaces; the fields follow its ')'.
        const auto close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream rest(line.substr(close + 2));
            std::string field;
            // Fields 3..21 precede the start time (field 22).
            for (int i = 3; i < 22 && (rest >> field); ++i) {
            }
            unsigned long long startTicks = 0;
            if (rest >> startTicks) {
                timespec now{};
                if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
                    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
                    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
                    const double startMs = static_cast<double>(startTicks) * 1000.0 / ticksPerSecond;
                    return nowMs - startMs;
                }
            }
        }
    }
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstCall).count();
}

} // namespace StartupClock
