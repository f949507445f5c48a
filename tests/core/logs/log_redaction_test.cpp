#include "core/logs/log_redaction.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Readable failures: a QVariant prints as the JSON it stands for.
void PrintTo(const QVariant &v, std::ostream *os) {
    *os << LogRedaction::encodeIndented(v).value_or(v.toString()).toStdString();
}

namespace {

QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> members) {
    QVariantMap m;
    for (const auto &[k, v] : members)
        m.insert(k, v);
    return m;
}

TEST(LogRedaction, MasksMembersByKey) {
    struct Case {
        const char *what;
        QVariant payload;
        QVariant expected;
    };
    const QString eightHundredChars(300, QLatin1Char('a'));
    const Case cases[] = {
        {"password and e-mail", map({{"email", "a@b.c"}, {"password", "p1"}}),
         map({{"email", "a@b.c"}, {"password", "********"}})},
        {"token text", map({{"refreshToken", "r"}}), map({{"refreshToken", "##########"}})},
        {"authorization", map({{"authorization", "Basic xyz"}}), map({{"authorization", "********"}})},
        {"secret rule first", map({{"sessionid_secret", "v"}}), map({{"sessionid_secret", "********"}})},
        {"token map member by member", map({{"refreshToken", map({{"value", "v"}, {"jwt", "k"}})}}),
         map({{"refreshToken", map({{"jwt", "##########"}, {"value", "v"}})}})},
        {"bytes under data", map({{"data", QByteArray(10, 'z')}}), map({{"data", "<bytes: 10>"}})},
        {"long text under content", map({{"content", eightHundredChars}}),
         map({{"content", "<base64-or-text: 300 chars>"}})},
        {"short text under content", map({{"content", QString(255, QLatin1Char('a'))}}),
         map({{"content", QString(255, QLatin1Char('a'))}})},
        {"map under data", map({{"data", map({{"password", "p"}, {"n", 1}})}}),
         map({{"data", map({{"n", 1}, {"password", "********"}})}})},
        {"list under a binary key", map({{"result", QVariantList{1, 2, 3}}}), map({{"result", "<bytes: 3>"}})},
        // One-time secrets of sign-in, invitations and payments.
        {"OAuth code and state", map({{"provider", "vk"}, {"code", "c0de"}, {"state", "st4te"}}),
         map({{"provider", "vk"}, {"code", "********"}, {"state", "********"}})},
        {"verification code", map({{"email", "a@b.c"}, {"code", "123456"}}),
         map({{"email", "a@b.c"}, {"code", "********"}})},
        {"invite token", map({{"inviteToken", "inv"}}), map({{"inviteToken", "##########"}})},
        {"invite's token", map({{"invites", QVariantList{map({{"id", "1"}, {"token", "t"}})}}}),
         map({{"invites", QVariantList{map({{"id", "1"}, {"token", "##########"}})}}})},
        {"confirmation token", map({{"confirmationToken", "ct"}}), map({{"confirmationToken", "##########"}})},
        {"a numeric code stays", map({{"code", 20003}}), map({{"code", 20003}})},
        // A secret that is not a text is hidden all the same.
        {"numeric password", map({{"password", 123456}}), map({{"password", "********"}})},
        {"password list", map({{"passwords", QStringList{"a", "b"}}}), map({{"passwords", "********"}})},
        {"password map", map({{"password", map({{"old", "a"}})}}), map({{"password", "********"}})},
        {"absent password", map({{"password", QVariant()}}), map({{"password", QVariant()}})},
        {"token list", map({{"refreshTokens", QStringList{"a", "b"}}}),
         map({{"refreshTokens", QVariantList{"##########", "##########"}}})},
        // Bytes are summarised wherever they sit.
        {"nested workbook", map({{"reply", map({{"xlsxData", QByteArray(5000, 'x')}})}}),
         map({{"reply", map({{"xlsxData", "<bytes: 5000>"}})}})},
        {"bytes in a list", map({{"files", QVariantList{QByteArray(3, 'x')}}}),
         map({{"files", QVariantList{"<bytes: 3>"}}})},
        // Texts are redacted wherever they sit, even short ones under binary keys.
        {"bearer in a body", map({{"body", "Authorization: Bearer abcdefgh1"}}),
         map({{"body", "Authorization: Bearer ##########"}})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogRedaction::maskSensitive(c.payload), c.expected) << c.what;
}

TEST(LogRedaction, RedactsFreeText) {
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"Bearer abcdefg", "Bearer abcdefg"},
        {"Bearer abcdefgh", "Bearer ##########"},
        {"authorization: bearer   a.b-c_d+e/f=", "authorization: bearer   ##########"},
        {"jwt eyJhbGciOiJIUzI1.eyJzdWIiOiIxMjM0NTY3.SflKxwRJSMeKKF2QT4f end", "jwt ########## end"},
        {"password=hunter2, next", "password=********, next"},
        {"{'Passwd': 'a b\\' c'}", "{'Passwd': ********}"},
        {"\"new_password\" : \"x\\\"y\"]", "\"new_password\" : ********]"},
        {"login with pwd=abc", "login with pwd=abc"},
        {"https://x.ru/app/auth/oauth/vk?code=abc123&state=s1#f", "https://x.ru/app/auth/oauth/vk?code=********&state=********#f"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogRedaction::redactText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(LogRedaction, TextFormOfPayloads) {
    EXPECT_EQ(LogRedaction::toText(QVariant()), QString());
    EXPECT_EQ(LogRedaction::toText(map({{"email", "a@b.c"}, {"password", "p"}, {"n", 2}, {"ok", true},
                                        {"list", QVariantList{}}, {"obj", QVariantMap{}}, {"r", 1.5}})),
              QStringLiteral("{\n"
                             "  \"email\": \"a@b.c\",\n"
                             "  \"list\": [],\n"
                             "  \"n\": 2,\n"
                             "  \"obj\": {},\n"
                             "  \"ok\": true,\n"
                             "  \"password\": \"********\",\n"
                             "  \"r\": 1.5\n"
                             "}"));
    EXPECT_EQ(LogRedaction::toText(QVariantList{map({{"a", "x\"y\n"}}), 3.0}),
              QStringLiteral("[\n  {\n    \"a\": \"x\\\"y\\n\"\n  },\n  3.0\n]"));
    EXPECT_EQ(LogRedaction::toText(QByteArray(12, 'b')), QStringLiteral("<bytes: 12>"));
    EXPECT_EQ(LogRedaction::toText(QString(5000, QLatin1Char('x'))), QStringLiteral("<text: 5000 chars>"));
    EXPECT_EQ(LogRedaction::toText(QString(4095, QLatin1Char('x'))).size(), 4095);
    // JSON in a text is decoded and masked; a broken one is redacted as text.
    EXPECT_EQ(LogRedaction::toText(QStringLiteral(" {\"password\": \"p\", \"refresh_token\": \"t\"}")),
              QStringLiteral("{\n  \"password\": \"********\",\n  \"refresh_token\": \"##########\"\n}"));
    EXPECT_EQ(LogRedaction::toText(QStringLiteral("{\"password\": \"p\"")),
              QStringLiteral("{\"password\": ********"));
    EXPECT_EQ(LogRedaction::toText(map({{"at", QDateTime(QDate(2026, 3, 13), QTime(14, 5, 9, 123), Qt::UTC)}})),
              QStringLiteral("{\n  \"at\": \"2026-03-13T14:05:09.123Z\"\n}"));
}

TEST(LogRedaction, ValuesJsonCannotHoldFallBackToRedactedText) {
    const QString text = LogRedaction::toText(
        map({{"n", std::numeric_limits<double>::quiet_NaN()}, {"password", "p"}, {"note", "Bearer abcdefghij"}}));
    EXPECT_EQ(text, QStringLiteral("{n: nan, note: Bearer ##########, password: ********}"));
}

} // namespace
