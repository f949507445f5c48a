// Transfer-object conventions: dates, optional fields, map forms, and the
// request-side conversions of the call frame.

#include "core/errors/grpc_call_error.h"
#include "data/client/grpc_api_client_proto_forms.h"
#include "data/batch_result_dto.h"
#include "data/dto_dates.h"
#include "data/system/health_response_model.h"
#include "data/account/user_model.h"
#include "domain/system/legal_acceptance.h"

#include "auth.pb.h"
#include "billing.pb.h"
#include "check.pb.h"
#include "common.pb.h"
#include "user.pb.h"

#include <google/protobuf/timestamp.pb.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks how protobuf replies become client objects and map forms, and how client values become
// protobuf requests. The date rules come as tables of cases, so a new rule is a new row, and two
// small helpers build the UTC dates and timestamps the cases need. The model tests build on those
// rules: a missing value is std::nullopt in the object and a missing key in the map. The request
// side is checked by calling the client's static conversions directly, without a connection.
QDateTime utc(const char *iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Nanoseconds count forward from the seconds even before the epoch, so -1 s with 500,000,000 ns
// means -500 ms.
google::protobuf::Timestamp ts(qint64 seconds, int nanos) {
    google::protobuf::Timestamp t;
    t.set_seconds(seconds);
    t.set_nanos(nanos);
    return t;
}

} // namespace

TEST(DtoDates, TimestampsToLocalDates) {
    struct Case {
        qint64 seconds;
        int nanos;
        std::optional<qint64> epochMs;
    };
    // A timestamp of all zeros, which is also protobuf's default, counts as no date, while a
    // single nanosecond is enough to make one. Digits below a millisecond are dropped: 123,456,789
    // ns gives 123 ms.
    const std::vector<Case> cases = {
        {0, 0, std::nullopt},
        {0, 1, 0}, // below a microsecond: still a date, the epoch
        {1, 0, 1000},
        {-1, 500'000'000, -500},
        {1'700'000'000, 123'456'789, 1'700'000'000'123},
    };
    for (const Case &c : cases) {
        const auto d = DtoDates::_tsToDate(ts(c.seconds, c.nanos));
        // Fatal, because a mismatch would make the code below read an empty optional.
        ASSERT_EQ(d.has_value(), c.epochMs.has_value()) << c.seconds << "/" << c.nanos;
        if (d) {
            EXPECT_EQ(d->toMSecsSinceEpoch(), *c.epochMs);
            EXPECT_EQ(d->timeSpec(), Qt::LocalTime);
        }
    }
}

TEST(DtoDates, DatesToTimestampsAroundTheEpoch) {
    struct Case {
        std::optional<QDateTime> date;
        qint64 seconds;
        int nanos;
    };
    // Seconds round down, not toward zero, so that the nanoseconds stay non-negative: -1 ms
    // becomes -1 s plus 999,000,000 ns. No date becomes 0/0, which the opposite conversion reads
    // as no date again.
    const std::vector<Case> cases = {
        {std::nullopt, 0, 0},
        {utc("1969-12-31T23:59:59.500Z"), -1, 500'000'000},
        {utc("1970-01-01T00:00:00.001Z"), 0, 1'000'000},
        {utc("1969-12-31T23:59:59.999Z"), -1, 999'000'000},
        {utc("2024-03-01T12:00:00.123Z"), 1'709'294'400, 123'000'000},
    };
    for (const Case &c : cases) {
        const auto t = GrpcApiClient::_dateToTimestamp(c.date);
        EXPECT_EQ(t.seconds(), c.seconds);
        EXPECT_EQ(t.nanos(), c.nanos);
    }
    // Local and UTC values of the same instant give the same timestamp.
    const QDateTime local = utc("2024-03-01T12:00:00Z").toLocalTime();
    EXPECT_EQ(GrpcApiClient::_dateToTimestamp(local).seconds(), 1'709'294'400);
}

TEST(DtoDates, ParseIsoDate) {
    struct Case {
        std::optional<QString> text;
        std::optional<qint64> epochMs;
        // The time spec expected of the result; it is not looked at when no date is expected.
        Qt::TimeSpec zone;
    };
    // Text without a zone is read as local time, so the expected instants are computed on the
    // running machine; fixed numbers would hold in one zone only.
    const QDateTime localNoon = QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::LocalTime);
    const QDateTime localMidnight = QDateTime(QDate(2024, 1, 15), QTime(0, 0), Qt::LocalTime);
    // A bare number is seconds since the epoch, so "86400" gives 86,400,000 ms. An offset is
    // turned into UTC: 09:00:00.250+03:00 is 06:00:00.250 UTC. "2024-13-45" has the shape of a
    // date but names no real day, and gives none.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, Qt::LocalTime},
        {QString(), std::nullopt, Qt::LocalTime},
        {QStringLiteral("86400"), 86'400'000, Qt::LocalTime},
        {QStringLiteral("1.5"), 1500, Qt::LocalTime},
        {QStringLiteral("-2.0004"), -2000, Qt::LocalTime},
        {QStringLiteral("2024-01-15T09:00:00Z"), 1'705'309'200'000, Qt::UTC},
        {QStringLiteral("2024-01-15T09:00:00.250+03:00"), 1'705'298'400'250, Qt::UTC},
        {QStringLiteral("2024-01-15T09:00:00"), localNoon.toMSecsSinceEpoch(), Qt::LocalTime},
        {QStringLiteral("2024-01-15"), localMidnight.toMSecsSinceEpoch(), Qt::LocalTime},
        {QStringLiteral("yesterday"), std::nullopt, Qt::LocalTime},
        {QStringLiteral("2024-13-45"), std::nullopt, Qt::LocalTime},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        const auto d = DtoDates::parseIsoDate(c.text);
        ASSERT_EQ(d.has_value(), c.epochMs.has_value());
        if (d) {
            EXPECT_EQ(d->toMSecsSinceEpoch(), *c.epochMs);
            EXPECT_EQ(d->timeSpec(), c.zone);
        }
    }
    // Too large a number is an error, not unreadable text: 1e20 seconds is 1e23 ms, far beyond 64
    // bits.
    EXPECT_THROW(DtoDates::parseIsoDate(QStringLiteral("1e20")), std::range_error);
}

TEST(DtoDates, DateToJson) {
    EXPECT_EQ(DtoDates::_dateToJson(std::nullopt), std::nullopt);
    EXPECT_EQ(DtoDates::_dateToJson(utc("2024-03-01T12:30:05.007Z")), QStringLiteral("2024-03-01T12:30:05.007Z"));
    // A local date is written without a zone suffix, where the UTC one above ends in "Z".
    // Milliseconds are padded to three digits, so 20 ms reads ".020".
    EXPECT_EQ(DtoDates::_dateToJson(QDateTime(QDate(2024, 3, 1), QTime(8, 0, 1, 20), Qt::LocalTime)),
              QStringLiteral("2024-03-01T08:00:01.020"));

    // A date that is there but not valid (an unreadable stored value) is
    // left out of a map form, as an absent one is.
    QVariantMap json;
    DtoDates::putDate(json, "created_at", QDateTime());
    DtoDates::putDate(json, "updated_at", std::nullopt);
    DtoDates::putDate(json, "blocked_at", utc("2024-03-01T12:30:05.007Z"));
    EXPECT_EQ(json.keys(), QStringList{QStringLiteral("blocked_at")});
}

TEST(UserModel, OptionalFieldsAndMapForm) {
    morlan::UserResponse reply;
    // A reference into the reply, so the avatar id set near the end of the test changes the same
    // message that is converted again.
    morlan::User &u = *reply.mutable_user();
    u.set_id("u1");
    u.set_email("a@example.test");
    u.set_name("Ann");
    // Bit 40 lies outside 32 bits, so narrowing the value on the way to the model or the map would
    // show. The cast comes before the shift because shifting a plain int that far is undefined.
    u.set_acl(std::int64_t(1) << 40);
    u.set_vemail(true);
    *u.mutable_createdat() = ts(1'700'000'000, 0);
    u.set_avatarid("");
    u.set_haspassword(true);

    const UserModel m = UserModel::fromProto(reply);
    EXPECT_EQ(m.acl, std::int64_t(1) << 40);
    // An avatar id that is set but empty counts as absent, just like the last login, which was
    // never set.
    EXPECT_EQ(m.avatarId, std::nullopt);
    EXPECT_EQ(m.lastLoginAt, std::nullopt);
    ASSERT_TRUE(m.createdAt);
    EXPECT_EQ(m.createdAt->toMSecsSinceEpoch(), 1'700'000'000'000);

    const QVariantMap json = m.toJson();
    EXPECT_FALSE(json.contains("avatar_id"));
    EXPECT_FALSE(json.contains("last_login_at"));
    EXPECT_EQ(json.value("has_password").toBool(), true);
    EXPECT_EQ(json.value("created_at").toString(), *DtoDates::_dateToJson(m.createdAt));
    EXPECT_EQ(json.value("acl").toLongLong(), std::int64_t(1) << 40);
    // The map sorts its keys, so the list is alphabetical. "blocked" is there although the reply
    // never set it, while absent optional fields leave no key.
    EXPECT_EQ(QStringList(json.keys()),
              (QStringList{"acl", "blocked", "created_at", "email", "has_password", "id", "name", "vemail"}));

    u.set_avatarid("abc");
    EXPECT_EQ(UserModel::fromProto(reply).toJson().value("avatar_id").toString(), QStringLiteral("abc"));

    // A reply without a user gives the defaults.
    const UserModel empty = UserModel::fromProto(morlan::UserResponse());
    EXPECT_EQ(empty.id, QString());
    EXPECT_EQ(empty.createdAt, std::nullopt);
}

TEST(TransferObjects, HealthAndBatchResults) {
    morlan::HealthResponse health;
    health.set_status("ok");
    health.set_version("2.4.1");
    (*health.mutable_checks())["db"] = "ok";
    const HealthResponseModel h = HealthResponseModel::fromProto(health);
    EXPECT_EQ(h.checks, (QMap<QString, QString>{{"db", "ok"}}));
    // The checks are nested as a map of their own, not flattened into the outer one.
    EXPECT_EQ(h.toJson().value("checks").toMap().value("db").toString(), QStringLiteral("ok"));

    morlan::BatchResponse batch;
    batch.set_count(2);
    batch.add_errors("row 3: bad");
    const BatchResultDto b = BatchResultDto::fromProto(batch);
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(b.errors, QStringList{"row 3: bad"});
    EXPECT_EQ(b.toJson().value("errors").toStringList(), QStringList{"row 3: bad"});
}

TEST(GrpcApiClientConversions, RequestSideRecords) {
    // No acceptance gives no message at all, not an empty one.
    EXPECT_EQ(GrpcApiClient::_legalProto(std::nullopt), std::nullopt);
    const auto legal = GrpcApiClient::_legalProto(LegalAcceptance{
        "b1", "2024.1", {{"terms", "3"}, {"privacy", "2"}}, "https://site.test/legal", "MorlanDesktop/1.8.0"});
    ASSERT_TRUE(legal);
    EXPECT_EQ(legal->bundleid(), "b1");
    ASSERT_EQ(legal->items_size(), 2);
    // Items keep the order in which they were given, so privacy stays second.
    EXPECT_EQ(legal->items(1).kind(), "privacy");
    EXPECT_EQ(legal->useragent(), "MorlanDesktop/1.8.0");

    // A type local to this test can be passed, so the conversion must be a template over the
    // account type. Attachment below works the same way.
    struct Account {
        std::optional<QString> kpp, settlementAccount, bankName, bik, correspondentAccount;
    };
    const auto account = GrpcApiClient::_bankAccountToProto(Account{"7701", std::nullopt, "Bank", "044", std::nullopt});
    EXPECT_EQ(account.kpp(), "7701");
    // A missing account field is sent as present but empty, while the creation date stays unset.
    EXPECT_TRUE(account.has_settlementaccount());
    EXPECT_EQ(account.settlementaccount(), "");
    EXPECT_FALSE(account.has_createdat());

    struct Attachment {
        QString filename;
        QByteArray bytes;
    };
    // The length is given because the data starts with a zero byte; read as a C string it would be
    // empty.
    const auto upload = GrpcApiClient::_toIssueFileUpload(Attachment{"a.txt", QByteArray("\0\1", 2)});
    EXPECT_EQ(upload.filename(), "a.txt");
    EXPECT_EQ(upload.data(), std::string("\0\1", 2));
}

TEST(GrpcApiClientBatchCheck, AuthFailureInsideABatchReply) {
    try {
        // A count of 0 means that nothing succeeded, so the errors are searched for an
        // authentication text. "row 1: not found" is passed over and "token expired" is raised as
        // status 16, unauthenticated.
        GrpcApiClient::_throwIfBatchAuthFailure(0, {"row 1: not found", "token expired"});
        // Reached when nothing was thrown; an exception of another type passes the catch below and
        // fails the test too.
        FAIL() << "expected a gRPC failure";
    } catch (const GrpcCallError &e) {
        EXPECT_EQ(e.code, 16);
        EXPECT_EQ(e.message, QStringLiteral("token expired"));
        EXPECT_TRUE(e.trailers.isEmpty());
    }
    // With one success the same text no longer raises, so a partly successful batch keeps its
    // result.
    EXPECT_NO_THROW(GrpcApiClient::_throwIfBatchAuthFailure(1, {"token expired"}));
    EXPECT_NO_THROW(GrpcApiClient::_throwIfBatchAuthFailure(0, {"row 1: not found"}));

    BatchResultDto done{1, {"token expired"}};
    // A result that passes the check is handed back unchanged, so the call can wrap a return
    // value.
    EXPECT_EQ(GrpcApiClient::_checkBatchAuthErrors(done), done);
    // A numeric code in front of the text is recognised as well as the plain wording.
    EXPECT_THROW(GrpcApiClient::_checkBatchAuthErrors(BatchResultDto{0, {"20002: revoked"}}), GrpcCallError);
}
