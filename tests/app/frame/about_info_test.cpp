#include "app/frame/about_info.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString translated(const QString& key)
{
    return QStringLiteral("T(") + key + QStringLiteral(")");
}

} // namespace

TEST(AboutInfo, ServerVersionOrUnavailable)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<HealthStatus>()> health;
        QString server;
    };
    const Case cases[] = {
        {"version", []() -> QCoro::Task<HealthStatus> { co_return HealthStatus{" 2.4.1 "}; }, "2.4.1"},
        {"blank version", []() -> QCoro::Task<HealthStatus> { co_return HealthStatus{"  "}; }, "T(unavailable)"},
        {"failed call",
         []() -> QCoro::Task<HealthStatus> {
             throw std::runtime_error("unreachable");
             // Never reached, but it makes the lambda a coroutine, so the exception travels inside
             // the task.
             co_return HealthStatus{};
         },
         "T(unavailable)"},
    };
    for (const auto& c : cases) {
        const AboutInfo info = morlan::test::runSync(AboutInfo::load(c.health, translated));
        EXPECT_EQ(info.server, c.server) << c.name;
        EXPECT_EQ(info.client, "1.8.0") << c.name;
    }
}
