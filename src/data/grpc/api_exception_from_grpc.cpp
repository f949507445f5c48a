/*
 * Reads a failed gRPC call in two ways that share one start: the serialized status details are
 * parsed and searched for the application's ErrorInfo. The exception path builds its result from
 * that detail and falls back to the status code, with HTTP hints from trailers or message marking
 * oversized payloads. The log path keeps the raw values instead and maps nothing.
 */
#include "data/grpc/api_exception_from_grpc.h"

#include "core/errors/app_error_locale.h"
#include "core/i18n/text_keys.h"
#include "data/grpc/morlan_error_info.h"
#include "data/grpc/proto_loggable.h"

#include <QRegularExpression>
#include <QVariantList>

namespace {

// Standard gRPC status codes as plain ints, the form in which GrpcCallError::code is compared.
constexpr int kDeadlineExceeded = 4;
constexpr int kResourceExhausted = 8;
constexpr int kUnavailable = 14;

} // namespace

std::optional<int> httpStatusFromGrpcError(const GrpcCallError &error) {
    // The key order decides, not the order of the trailers: a numeric ":status" wins over
    // "http-status" even when it comes later in the list.
    for (const char *key : {":status", "status", "http-status"}) {
        for (const auto &[k, v] : error.trailers) {
            if (k != key)
                continue;
            // A value that is not a number does not end the search: "status: abc" followed by
            // "http-status: 413" still gives 413.
            bool ok = false;
            const int status = QString::fromLatin1(v).toInt(&ok);
            if (ok)
                return status;
        }
    }
    // The runtime reports a non-200 HTTP reply in its message: grpc++ as
    // "Received http2 header with status: 413", other runtimes as
    // "HTTP connection completed with 413 instead of 200".
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("HTTP connection completed with (\\d+) instead of 200")),
        QRegularExpression(QStringLiteral("Received http2 header with status: (\\d+)")),
    };
    const QString message = error.message.value_or(QString());
    for (const QRegularExpression &re : patterns) {
        const QRegularExpressionMatch m = re.match(message);
        if (m.hasMatch()) {
            bool ok = false;
            // The digits can still overflow an int; the next pattern is then tried.
            const int status = m.captured(1).toInt(&ok);
            if (ok)
                return status;
        }
    }
    return std::nullopt;
}

bool grpcLooksLikePayloadTooLarge(const GrpcCallError &error) {
    // Either sign is enough. An absent HTTP status compares unequal to 413, so it needs no check
    // of its own.
    return error.code == kResourceExhausted || httpStatusFromGrpcError(error) == 413;
}

ApiException apiExceptionFromGrpc(const GrpcCallError &error) {
    const QString locale = readAppErrorLocale ? readAppErrorLocale() : defaultAppErrorLocale();
    const google::rpc::Status details = parseStatusDetails(error.statusDetails);
    if (auto info = findMorlanErrorInfo(details.details())) {
        // A detail without a usable code or text gives none, and the status mapping below takes
        // over.
        if (auto e = apiExceptionFromErrorInfo(*info, error.code, error.message, locale))
            return *e;
    }

    const QString message = error.message.value_or(QString());
    // The code is tested before the HTTP status, so an unavailable call whose message reports 413
    // becomes 503, not 413.
    if (error.code == kDeadlineExceeded)
        return ApiException::client(408, ERR_KEY("common.timeout"), message, error.code);
    if (error.code == kUnavailable)
        return ApiException::client(503, ERR_KEY("common.network_error"), message, error.code);
    if (grpcLooksLikePayloadTooLarge(error))
        return ApiException::client(413, ERR_KEY("common.payload_too_large"), message, error.code);
    // A message that is present but empty is kept; toString() steps in only when there is none.
    return ApiException::client(0, ERR_KEY("common.unknown_error"),
                                error.message ? *error.message : error.toString(), error.code);
}

QVariantMap rawGrpcErrorLogPayload(const GrpcCallError &error) {
    QVariantMap payload;
    payload.insert(QStringLiteral("grpc_status"), error.code);
    payload.insert(QStringLiteral("grpc_code_name"), GrpcCallError::codeName(error.code));
    // An absent message is logged as a null value, which keeps it distinct from an empty one.
    payload.insert(QStringLiteral("message"), error.message ? QVariant(*error.message) : QVariant());

    const google::rpc::Status details = parseStatusDetails(error.statusDetails);
    if (auto info = findMorlanErrorInfo(details.details())) {
        QVariantMap metadata;
        for (const auto &[k, v] : info->metadata())
            metadata.insert(QString::fromStdString(k), QString::fromStdString(v));
        payload.insert(QStringLiteral("error_info"),
                       QVariantMap{{QStringLiteral("domain"), QString::fromStdString(info->domain())},
                                   {QStringLiteral("reason"), QString::fromStdString(info->reason())},
                                   {QStringLiteral("metadata"), metadata}});
    } else if (details.details_size() > 0) {
        // Without the application's detail, every detail is logged in its order; unreadable or
        // empty details add neither key.
        QVariantList list;
        for (const google::protobuf::Any &any : details.details())
            list.append(protoToLoggable(any));
        payload.insert(QStringLiteral("details"), list);
    }
    return payload;
}
