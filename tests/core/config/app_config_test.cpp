/*
 * Checks the fixed version and platform values and how a version is trimmed: " 1.8.0+42.abc "
 * becomes "1.8.0", and blanks alone give an empty string.
 */
#include "core/config/app_config.h"

#include <gtest/gtest.h>

namespace {

TEST(AppConfig, NotificationVersionDropsBlanksAndBuildSuffix) {
    EXPECT_EQ(AppConfig::appVersion(), QStringLiteral("1.8.0"));
    EXPECT_EQ(AppConfig::appNotificationVersion(), QStringLiteral("1.8.0"));
    EXPECT_EQ(AppConfig::appNotificationPlatform(), QStringLiteral("windows"));
    EXPECT_EQ(AppConfig::notificationVersionOf(QStringLiteral(" 1.8.0+42.abc ")), QStringLiteral("1.8.0"));
    EXPECT_EQ(AppConfig::notificationVersionOf(QStringLiteral("  ")), QString());
}

} // namespace
