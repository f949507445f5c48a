/*
 * Feeds addresses to UrlService::goToUrl and checks both its answer and what it hands on. The
 * opener and the refusal reporter are replaced by recorders, so each call leaves its trace in two
 * lists. The hooks and the web origin are set through static calls and shared by the tests, so
 * they are set before each test.
 */
#include "app/url_service.h"

#include "support/coro.h"

#include <gtest/gtest.h>

namespace {

class UrlServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UrlService::setWebOrigin(QStringLiteral("https://site.example"));
        UrlService::setOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        UrlService::setRefusalReporter([this](const QString& text) { refusals.append(text); });
    }
    // Both hooks captured this fixture, while the service outlives it; they are emptied before the
    // fixture goes away.
    void TearDown() override
    {
        UrlService::setOpener({});
        UrlService::setRefusalReporter({});
    }

    bool go(const QString& text) { return morlan::test::runSync(UrlService::goToUrl(text)); }

    QStringList opened;
    QStringList refusals;
};

struct UrlCase {
    const char* text;
    bool opens;
    const char* address; // what reaches the system, when opened
};

} // namespace

TEST_F(UrlServiceTest, OpensOnlyWebMailAndPhoneAddresses)
{
    const UrlCase cases[] = {
        {"", true, "https://site.example"},
        {"   ", true, "https://site.example"},
        {"pay/return.html", true, "https://site.example/pay/return.html"},
        {" /app/auth/oauth/vk ", true, "https://site.example/app/auth/oauth/vk"},
        {"https://other.example/a?b=1", true, "https://other.example/a?b=1"},
        {"HTTP://other.example", true, "http://other.example"},
        {"mailto:support@site.example", true, "mailto:support@site.example"},
        {"tel:+70000000000", true, "tel:+70000000000"},
        {"javascript:alert(1)", false, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"ftp://files.example/x", false, nullptr},
        {"data:text/html,<b>x</b>", false, nullptr},
        {"smb://host/share", false, nullptr},
        {"https://exa mple.com", false, nullptr}, // does not parse
    };
    for (const UrlCase& c : cases) {
        opened.clear();
        refusals.clear();
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(go(text), c.opens) << c.text;
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.address)}) << c.text;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.text;
        }
    }
}

TEST_F(UrlServiceTest, RefusalIsReportedAndPathsNeedAnOrigin)
{
    EXPECT_FALSE(go(QStringLiteral("javascript:alert(1)")));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_FALSE(refusals.first().isEmpty());

    // Without an origin a bare path has nothing to be joined to, while a full address still opens.
    UrlService::setWebOrigin(QString());
    EXPECT_FALSE(go(QStringLiteral("pay/return.html")));
    EXPECT_TRUE(go(QStringLiteral("https://site.example/x")));
}
