// The error model: conversion of failed gRPC calls, localized texts, the
// text rules of batch replies and the developer log line.

#include "core/errors/api_exception.h"
#include "core/errors/app_error_codes.h"
#include "core/errors/app_error_locale.h"
#include "core/errors/grpc_call_error.h"
#include "core/errors/log_api_exception.h"
#include "core/errors/pick_localized_text.h"
#include "core/errors/session_expired_exception.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "core/storage/theme_customizer.h"

#include "google/rpc/error_details.pb.h"
#include "google/rpc/status.pb.h"

#include <absl/status/status.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks how a failed gRPC call becomes the application's exception, and how that exception is
// worded, localized and logged. The failures carry a serialized google.rpc.Status, built here from
// ErrorInfo entries; the conversion takes code, HTTP status and texts from such a detail or falls
// back to the call's own status code. The chosen text depends on a process-wide locale reader, so
// tests that convert under a given language swap the reader and put it back. The remaining tests
// take the parts one by one: language codes, text choice, string forms, recognition of
// authentication failures and log output.
struct Info {
    std::string reason;
    std::map<std::string, std::string> metadata;
    // The domain whose details the conversion accepts. It stands last so that most cases can leave
    // it out; a case that names another domain gets a detail that must be skipped.
    std::string domain = "morlan.app";
};

// The extra messages are packed before the infos whatever the order of the arguments, and the log
// payload test relies on this when it indexes the details.
QByteArray detailsOf(std::initializer_list<Info> infos, std::initializer_list<const google::protobuf::Message *> extra = {}) {
    google::rpc::Status status;
    for (const google::protobuf::Message *m : extra)
        status.add_details()->PackFrom(*m);
    for (const Info &i : infos) {
        google::rpc::ErrorInfo info;
        info.set_reason(i.reason);
        info.set_domain(i.domain);
        for (const auto &[k, v] : i.metadata)
            (*info.mutable_metadata())[k] = v;
        status.add_details()->PackFrom(info);
    }
    const std::string bytes = status.SerializeAsString();
    // The size is passed because serialized protobuf may contain zero bytes, at which a C-string
    // constructor would stop.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Replaces the global locale reader for one block. The old reader is saved before the body
// overwrites it, and the destructor restores it even when a fatal assertion leaves the test early.
// Nested scopes have to end in reverse order.
class LocaleScope {
public:
    explicit LocaleScope(const QString &locale) : _saved(readAppErrorLocale) {
        // Captured by value, since the reader outlives the constructor call and its reference
        // parameter might not.
        readAppErrorLocale = [locale] { return locale; };
    }
    ~LocaleScope() { readAppErrorLocale = _saved; }

private:
    std::function<QString()> _saved;
};

// One row of the conversion table: the failure and the interface language go in, and the remaining
// fields are what the exception must hold.
struct FromGrpcCase {
    const char *name;
    GrpcCallError error;
    QString locale;
    // 0 stands for an HTTP status that is missing or can't be read.
    int http;
    // The reason read as a number; empty when the reason is blank, is a word such as "E_STATE", or
    // no detail was used.
    std::optional<int> code;
    std::optional<int> grpc;
    QString message;
    std::optional<QString> clientKey;
    // An empty string when a detail was used but held no such entry, and no value when the
    // exception came from the status code alone.
    std::optional<QString> detail;
};

// Has no "grpc" entry, so cases that use it keep the status of the call itself.
const std::map<std::string, std::string> bothTexts{{"message_en", "Session expired"},
                                                   {"message_ru", "Сессия истекла"},
                                                   {"http", "401"}};

} // namespace

// There are two ways to a result. A usable ErrorInfo supplies the code, the HTTP status and the
// texts. Otherwise the call's status decides: 4 gives 408 and common.timeout, 14 gives 503 and
// common.network_error, 8 gives 413 and common.payload_too_large, while 2, 5 and 7 give 0 and
// common.unknown_error.
TEST(ApiExceptionFromGrpc, MapsDetailsAndStatusCodes) {
    // A detail with a blank reason and no texts is used only if the call has a message. With http
    // "500" and status 14, "connection reset" gives 500 from the detail; without a message the
    // detail is dropped and the status gives 503. Status 13 becomes a payload failure when the
    // trailer or the message says 413; the row with 502 in the same wording shows that the number
    // decides.
    const std::vector<FromGrpcCase> cases = {
        {"detail with only a Russian text, English interface",
         GrpcCallError(16, QStringLiteral("expired"), {},
                       detailsOf({{"20003", {{"http", "401"}, {"message_ru", "Сессия истекла"}}}})),
         "en", 401, 20003, 16, QStringLiteral("Сессия истекла"), std::nullopt, QString()},
        {"both texts, English interface",
         GrpcCallError(16, std::nullopt, {}, detailsOf({{"20003", bothTexts}})), "en", 401, 20003, 16,
         QStringLiteral("Session expired"), std::nullopt, QString()},
        {"both texts, any other interface language",
         GrpcCallError(16, std::nullopt, {}, detailsOf({{"20003", bothTexts}})), "ru", 401, 20003, 16,
         QStringLiteral("Сессия истекла"), std::nullopt, QString()},
        {"metadata grpc overrides the call's status; detail kept",
         GrpcCallError(2, QStringLiteral("boom"), {},
                       detailsOf({{"30000", {{"grpc", "5"}, {"http", "404"}, {"detail", "issue 42"}}}})),
         "en", 404, 30000, 5, QStringLiteral("boom"), std::nullopt, QStringLiteral("issue 42")},
        {"empty reason, no texts, no message: the status mapping applies",
         GrpcCallError(14, std::nullopt, {}, detailsOf({{"", {{"http", "500"}}}})), "en", 503, std::nullopt, 14,
         QString(), QStringLiteral("common.network_error"), std::nullopt},
        {"empty reason and no texts, but the call's message: taken from the detail",
         GrpcCallError(14, QStringLiteral("connection reset"), {}, detailsOf({{"", {{"http", "500"}}}})), "en", 500,
         std::nullopt, 14, QStringLiteral("connection reset"), std::nullopt, QString()},
        {"reason that is not a number but a text",
         GrpcCallError(9, std::nullopt, {}, detailsOf({{"E_STATE", {{"message_en", "Wrong state"}}}})), "en", 0,
         std::nullopt, 9, QStringLiteral("Wrong state"), std::nullopt, QString()},
        {"unparsable http counts as 0",
         GrpcCallError(3, std::nullopt, {}, detailsOf({{"40000", {{"http", "four"}, {"message_en", "x"}}}})), "en", 0,
         40000, 3, QStringLiteral("x"), std::nullopt, QString()},
        {"ErrorInfo of another domain is ignored",
         GrpcCallError(7, QStringLiteral("denied"), {}, detailsOf({{"20003", bothTexts, "other.app"}})), "en", 0,
         std::nullopt, 7, QStringLiteral("denied"), QStringLiteral("common.unknown_error"), std::nullopt},
        {"the first detail of the application's domain wins",
         GrpcCallError(16, std::nullopt, {},
                       detailsOf({{"1", {{"message_en", "other"}}, "other.app"},
                                  {"20002", {{"message_en", "first"}}},
                                  {"20004", {{"message_en", "second"}}}})),
         "en", 0, 20002, 16, QStringLiteral("first"), std::nullopt, QString()},
        {"deadline", GrpcCallError(4, QStringLiteral("Deadline Exceeded")), "en", 408, std::nullopt, 4,
         QStringLiteral("Deadline Exceeded"), QStringLiteral("common.timeout"), std::nullopt},
        {"unavailable without message", GrpcCallError(14, std::nullopt), "en", 503, std::nullopt, 14, QString(),
         QStringLiteral("common.network_error"), std::nullopt},
        {"resource exhausted", GrpcCallError(8, QStringLiteral("too big")), "en", 413, std::nullopt, 8,
         QStringLiteral("too big"), QStringLiteral("common.payload_too_large"), std::nullopt},
        {"HTTP 413 in the trailer \"status\"",
         GrpcCallError(13, QStringLiteral("internal"), {{QByteArrayLiteral("status"), QByteArrayLiteral("413")}}),
         "en", 413, std::nullopt, 13, QStringLiteral("internal"), QStringLiteral("common.payload_too_large"),
         std::nullopt},
        {"HTTP 413 in grpc++'s wording",
         GrpcCallError(13, QStringLiteral("Received http2 header with status: 413")), "en", 413, std::nullopt, 13,
         QStringLiteral("Received http2 header with status: 413"), QStringLiteral("common.payload_too_large"),
         std::nullopt},
        {"HTTP 413 in the other runtime's wording",
         GrpcCallError(13, QStringLiteral("HTTP connection completed with 413 instead of 200")), "en", 413,
         std::nullopt, 13, QStringLiteral("HTTP connection completed with 413 instead of 200"),
         QStringLiteral("common.payload_too_large"), std::nullopt},
        {"HTTP 502 is not a payload failure",
         GrpcCallError(13, QStringLiteral("Received http2 header with status: 502")), "en", 0, std::nullopt, 13,
         QStringLiteral("Received http2 header with status: 502"), QStringLiteral("common.unknown_error"),
         std::nullopt},
        {"unknown without a message: the runtime's text form", GrpcCallError(2, std::nullopt), "en", 0,
         std::nullopt, 2, QString::fromStdString(absl::Status(absl::StatusCode::kUnknown, "").ToString()),
         QStringLiteral("common.unknown_error"), std::nullopt},
        {"unreadable details count as none", GrpcCallError(5, QStringLiteral("gone"), {}, QByteArray("\xff\xff", 2)),
         "en", 0, std::nullopt, 5, QStringLiteral("gone"), QStringLiteral("common.unknown_error"), std::nullopt},
    };
    for (const FromGrpcCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to stand before the conversion, because the message is chosen while converting; it
        // ends with each round, so no case sees another's language.
        LocaleScope locale(c.locale);
        const ApiException e = apiExceptionFromGrpc(c.error);
        EXPECT_EQ(e.httpStatus, c.http);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.grpcCode, c.grpc);
        // Without any message or text, status 14 leaves this empty, while status 2 takes the
        // runtime's own wording.
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.clientKey, c.clientKey);
        EXPECT_EQ(e.detail, c.detail);
        // Server texts and a client key exclude each other. This also holds for "connection
        // reset", where the detail carries no text: the list must still be present.
        EXPECT_EQ(e.texts.has_value(), !c.clientKey.has_value());
    }
}

TEST(ApiExceptionFromGrpc, KeepsTheServerTextsInOrder) {
    // Russian is the active language, yet English is expected first below: the order of the texts
    // doesn't follow the interface.
    LocaleScope locale(QStringLiteral("ru"));
    const ApiException e = apiExceptionFromGrpc(GrpcCallError(16, std::nullopt, {}, detailsOf({{"20003", bothTexts}})));
    ASSERT_TRUE(e.texts);
    EXPECT_EQ(*e.texts, (QList<AppErrorText>{{"en", "Session expired"}, {"ru", "Сессия истекла"}}));
}

TEST(AppErrorLocale, NormalisesLanguageCodes) {
    // Case, region and separator don't matter, so "EN_gb" is English. The other codes listed here,
    // the empty one included, fall back to Russian.
    const std::vector<std::pair<QString, QString>> cases = {
        {"en", "en"}, {"en-US", "en"}, {"EN_gb", "en"}, {"ru", "ru"}, {"uk", "ru"}, {"", "ru"}, {"de", "ru"}};
    for (const auto &[code, expected] : cases)
        EXPECT_EQ(normalizeAppErrorLocale(code), expected) << code.toStdString();
}

TEST(PickLocalizedText, FallsBackInOrder) {
    using T = QList<AppErrorText>;
    struct Case {
        T texts;
        QString locale;
        QString expected;
    };
    // The asked language comes first, its tag compared without regard to case, then the other of
    // English and Russian, then the first entry. An empty text counts as missing in the first two
    // steps but not in the last: with an empty "de" before "Salut" the result is empty.
    const std::vector<Case> cases = {
        {{{"ru", "Привет"}, {"en", "Hello"}}, "en", "Hello"},
        {{{"ru", "Привет"}, {"EN", "Hello"}}, "en", "Hello"},
        {{{"en", "Hello"}}, "ru", "Hello"},
        {{{"en", ""}, {"ru", "Привет"}}, "en", "Привет"},
        {{{"de", "Hallo"}}, "en", "Hallo"},
        {{{"de", ""}, {"fr", "Salut"}}, "en", ""},
        {{}, "en", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickLocalizedText(c.texts, c.locale), c.expected);
}

TEST(ApiException, TextForm) {
    // An HTTP status of 0 is still printed, while the absent client key and the empty detail leave
    // no trace in the text.
    ApiException e(0, 30000, 5, QStringLiteral("Not found"), QList<AppErrorText>{}, QString(), std::nullopt);
    EXPECT_EQ(e.toString(), QStringLiteral("ApiException(http: 0, code: 30000, grpc: 5): Not found"));
    EXPECT_STREQ(e.what(), "ApiException(http: 0, code: 30000, grpc: 5): Not found");

    // The text form is built from the fields as they are at the call, so these changes show up:
    // the key joins the parentheses and the detail follows in brackets.
    e.clientKey = QStringLiteral("common.not_found");
    e.detail = QStringLiteral("issue 7");
    EXPECT_EQ(e.toString(),
              QStringLiteral("ApiException(http: 0, code: 30000, grpc: 5, clientKey: common.not_found): Not found [issue 7]"));

    // An exception made on the client has no application code and here no gRPC status, and both
    // are left out of the text.
    const ApiException client = ApiException::client(401, QStringLiteral("auth.unauthorized"), QStringLiteral("x"));
    EXPECT_EQ(client.toString(), QStringLiteral("ApiException(http: 401, clientKey: auth.unauthorized): x"));

    EXPECT_EQ(SessionExpiredException(QStringLiteral("gone")).toString(), QStringLiteral("SessionExpiredException: gone"));
    EXPECT_EQ(AppErrorText({"en", "Hi"}).toString(), QStringLiteral("en: Hi"));
}

TEST(AppErrorCodes, RecognisesRefreshableAuthTexts) {
    // The whole text has to match after trimming and ignoring case, so "token expired yesterday"
    // fails. A numeric code may stand alone or be followed by a colon and more text. 20001 is
    // refused in both forms, although its neighbours 20000, 20002 and 20004 pass.
    const std::vector<std::pair<QString, bool>> cases = {
        {"Token Expired", true},
        {"  UNAUTHORIZED \n", true},
        {"Срок действия токена истёк", true},
        {"сессия недействительна", true},
        {"20002: session revoked by admin", true},
        {" 20000 ", true},
        {"20004", true},
        {"20001", false},
        {"20001: other", false},
        {"token expired yesterday", false},
        {"invalid token: abc", false},
        {"", false},
        {"item 3: not found", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(AppErrorCodes::looksLikeRefreshableAuthText(text), expected) << text.toStdString();

    // The earliest match in the list wins, whether it is a wording or a code, and the text itself
    // is returned.
    EXPECT_EQ(AppErrorCodes::firstRefreshableAuthText({"not found", "invalid session", "20000"}),
              std::optional<QString>("invalid session"));
    EXPECT_EQ(AppErrorCodes::firstRefreshableAuthText({"not found"}), std::nullopt);
}

TEST(GrpcCallError, NamesCodesAsTheRuntimeDoes) {
    // 0 to 16 is the full range of standard gRPC codes. The expected names come from Abseil, so
    // the test holds no second table to keep in step.
    for (int code = 0; code <= 16; ++code) {
        EXPECT_EQ(GrpcCallError::codeName(code).toStdString(),
                  absl::StatusCodeToString(static_cast<absl::StatusCode>(code)));
    }
    const GrpcCallError e(16, QStringLiteral("expired"));
    // The text form must equal Abseil's for the same status, here "UNAUTHENTICATED: expired".
    EXPECT_EQ(e.toString().toStdString(), absl::Status(absl::StatusCode::kUnauthenticated, "expired").ToString());
}

TEST(RawGrpcErrorLogPayload, KeepsTheApplicationDetailOrEveryDetail) {
    const QVariantMap withInfo = rawGrpcErrorLogPayload(
        GrpcCallError(16, QStringLiteral("expired"), {}, detailsOf({{"20003", {{"http", "401"}}}})));
    EXPECT_EQ(withInfo.value("grpc_status").toInt(), 16);
    EXPECT_EQ(withInfo.value("grpc_code_name").toString(), QStringLiteral("UNAUTHENTICATED"));
    EXPECT_EQ(withInfo.value("message").toString(), QStringLiteral("expired"));
    const QVariantMap info = withInfo.value("error_info").toMap();
    EXPECT_EQ(info.value("domain").toString(), QStringLiteral("morlan.app"));
    EXPECT_EQ(info.value("reason").toString(), QStringLiteral("20003"));
    EXPECT_EQ(info.value("metadata").toMap().value("http").toString(), QStringLiteral("401"));
    // Once the application's own detail is found it is logged under "error_info", and the full
    // list is left out.
    EXPECT_FALSE(withInfo.contains("details"));

    google::rpc::LocalizedMessage localized;
    localized.set_locale("en");
    localized.set_message("Try later");
    // None of these details belongs to the application's domain, so the payload has to list them
    // all.
    const QVariantMap other = rawGrpcErrorLogPayload(
        GrpcCallError(14, std::nullopt, {}, detailsOf({{"1", {}, "other.app"}}, {&localized})));
    // A missing message is logged as an invalid variant, which keeps it apart from an empty one.
    EXPECT_FALSE(other.value("message").isValid());
    EXPECT_FALSE(other.contains("error_info"));
    const QVariantList details = other.value("details").toList();
    // Fatal, because both entries are indexed below. The localized message comes first, as the
    // helper packs extra messages ahead of the infos.
    ASSERT_EQ(details.size(), 2);
    // The type URL that protobuf's Any stores on packing; it tells the reader of a log which
    // message an entry holds.
    EXPECT_EQ(details[0].toMap().value("@type").toString(),
              QStringLiteral("type.googleapis.com/google.rpc.LocalizedMessage"));
    EXPECT_EQ(details[0].toMap().value("message").toString(), QStringLiteral("Try later"));
    EXPECT_EQ(details[1].toMap().value("domain").toString(), QStringLiteral("other.app"));

    // A failure without detail bytes gets no "details" key, not an empty list.
    EXPECT_FALSE(rawGrpcErrorLogPayload(GrpcCallError(2, std::nullopt)).contains("details"));
}

TEST(LogApiException, WritesOneLine) {
    const ApiException e(401, 20003, 16, QStringLiteral("Сессия истекла"), QList<AppErrorText>{}, QString(),
                         std::nullopt);
    // The log line names every field and writes null for an absent one, unlike the text form,
    // which drops it. The source and the operation are put in front when given.
    EXPECT_EQ(apiExceptionLogLine(e, QStringLiteral("UserService.GetCurrentUser"), QStringLiteral("gRPC")),
              QStringLiteral("gRPC UserService.GetCurrentUser code=20003 http=401 grpc=16 clientKey=null "
                             "message=Сессия истекла"));
    // The fourth argument is the gRPC status, which a client-made exception may carry too.
    const ApiException client = ApiException::client(408, QStringLiteral("common.timeout"), QString(), 4);
    // Without a source and an operation the line starts at "code=", and an empty message leaves
    // nothing after the last equals sign.
    EXPECT_EQ(apiExceptionLogLine(client),
              QStringLiteral("code=null http=408 grpc=4 clientKey=common.timeout message="));
}

TEST(AppErrorLocale, FollowsTheInterfaceLanguage) {
    // The customizer is one instance for the whole process. Resetting it first drops what earlier
    // tests set, and resetting it at the end keeps the language chosen here from reaching later
    // ones.
    ThemeCustomizer::resetForTesting();
    ThemeCustomizer::instance().language = Language::english();
    // Calls the default function itself, not the replaceable reader, so no locale scope is needed.
    EXPECT_EQ(defaultAppErrorLocale(), QStringLiteral("en"));
    // The language is changed between two calls, so the second result shows that it is read anew
    // each time and not remembered.
    ThemeCustomizer::instance().language = Language::languages().at(1);
    EXPECT_EQ(defaultAppErrorLocale(), QStringLiteral("ru"));
    ThemeCustomizer::resetForTesting();
}
