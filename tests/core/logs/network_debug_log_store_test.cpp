#include "core/logs/network_debug_log_store.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

qint64 micros(const QDate &date, const QTime &time, int extraMicros) {
    return QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch() * 1000 + extraMicros;
}

class NetworkDebugLogStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.setClock([] { return micros(QDate(2026, 3, 13), QTime(14, 5, 9), 7); });
        store.setWriter([this](const QString &entry) { entries << entry; });
    }
    void TearDown() override {
        store.setClock({});
        store.setWriter({});
    }
    NetworkDebugLogStore &store = NetworkDebugLogStore::instance();
    QStringList entries;
};

TEST_F(NetworkDebugLogStoreTest, FormatsTimestampsWithMicroseconds) {
    EXPECT_EQ(NetworkDebugLogStore::formatTimestamp(micros(QDate(2026, 3, 13), QTime(14, 5, 9), 123456)),
              QStringLiteral("13.03.2026 14:05:09.123456000"));
    EXPECT_EQ(NetworkDebugLogStore::formatTimestamp(micros(QDate(2026, 3, 13), QTime(14, 5, 9), 7)),
              QStringLiteral("13.03.2026 14:05:09.000007000"));
    EXPECT_EQ(NetworkDebugLogStore::formatTimestamp(micros(QDate(987, 1, 2), QTime(3, 4, 5), 0)),
              QStringLiteral("02.01.987 03:04:05.000000000"));
}

TEST_F(NetworkDebugLogStoreTest, WritesEntriesOfEachKind) {
    store.logRequest(QStringLiteral("AuthService.Login"), QStringLiteral("AuthService.Login"),
                     QVariantMap{{"email", "a@b.c"}, {"password", "p"}});
    store.logResponse(QStringLiteral("AuthService.Login"), QStringLiteral("AuthService.Login"),
                      QStringLiteral("UNAUTHENTICATED: bad"), QStringLiteral("gRPC"), true,
                      QStringLiteral("16 UNAUTHENTICATED"));
    store.logResponse(QStringLiteral("InfoService.Health"), QStringLiteral("InfoService.Health"), QVariant());
    store.logError(QStringLiteral("boom with Bearer abcdefghijk"), QStringLiteral("REFRESH_TOKEN_START"),
                   QStringLiteral("/auth/refresh"), QStringLiteral("AUTH"), QStringLiteral("#0 main"),
                   QStringLiteral("401"));
    store.logUiMessage(QStringLiteral("snackbar"), QStringLiteral("detail"), QStringLiteral("[INFO] k: t"));

    ASSERT_EQ(entries.size(), 5);
    const QString stamp = QStringLiteral("13.03.2026 14:05:09.000007000");
    EXPECT_EQ(entries[0], QStringLiteral("REQ ") + stamp +
                              QStringLiteral("\ngRPC AuthService.Login AuthService.Login\n{\n  \"email\": "
                                             "\"a@b.c\",\n  \"password\": \"********\"\n}"));
    EXPECT_EQ(entries[1], QStringLiteral("RES ") + stamp +
                              QStringLiteral("\ngRPC AuthService.Login AuthService.Login [16 UNAUTHENTICATED]\n"
                                             "UNAUTHENTICATED: bad"));
    EXPECT_EQ(entries[2], QStringLiteral("RES ") + stamp + QStringLiteral("\ngRPC InfoService.Health InfoService.Health"));
    EXPECT_EQ(entries[3], QStringLiteral("ERR ") + stamp +
                              QStringLiteral("\nAUTH REFRESH_TOKEN_START /auth/refresh [401]\n"
                                             "boom with Bearer ##########\n#0 main"));
    EXPECT_EQ(entries[4], QStringLiteral("MSG ") + stamp + QStringLiteral("\nUI snackbar \n[INFO] k: t\ndetail"));
}

} // namespace
