/*
 * Checks that an address counts as the OAuth return address only when its scheme, host, port and
 * path agree with the expected one, whatever the query holds.
 */
#include "screens/oauth_window/oauth_return_address.h"

#include <gtest/gtest.h>

TEST(OAuthReturnAddress, IsComparedWhole)
{
    const QUrl ret(QStringLiteral("https://site.morlan.test/app/auth/oauth/vk"));
    // Capitals in the host and an explicit 443, the https default, still match; a longer or
    // shorter path or an added user name does not.
    struct Case {
        const char *address;
        bool matches;
    } cases[] = {
        {"https://site.morlan.test/app/auth/oauth/vk?code=1&state=2", true},
        {"https://SITE.morlan.test:443/app/auth/oauth/vk?code=1", true},
        {"https://site.morlan.test/app/auth/oauth/vk2?code=1", false},
        {"https://site.morlan.test/app/auth/oauth/vk/x?code=1", false},
        {"https://site.morlan.test/app/auth/oauth?code=1", false},
        {"https://site.morlan.test.evil.ru/app/auth/oauth/vk?code=1", false},
        {"http://site.morlan.test/app/auth/oauth/vk?code=1", false},
        {"https://site.morlan.test:8443/app/auth/oauth/vk?code=1", false},
        {"https://user@site.morlan.test/app/auth/oauth/vk?code=1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isOAuthReturnAddress(QUrl(QString::fromLatin1(c.address)), ret), c.matches) << c.address;
}
