/*
 * Builds the error's text once, in the constructor, so that what() can hand out a pointer into the
 * object without allocating. Later changes to the public fields show in toString() but not in
 * what().
 */
#include "core/errors/grpc_call_error.h"

#include <array>

// `_what` is declared last, so `code` and `message` are already set when toString() reads them.
GrpcCallError::GrpcCallError(int code_, std::optional<QString> message_, QList<Trailer> trailers_,
                             QByteArray statusDetails_)
    : code(code_), message(std::move(message_)), trailers(std::move(trailers_)),
      statusDetails(std::move(statusDetails_)), _what(toString().toUtf8()) {}

QString GrpcCallError::codeName(int code) {
    static const std::array<const char *, 17> names = {
        "OK",
        "CANCELLED",
        "UNKNOWN",
        "INVALID_ARGUMENT",
        "DEADLINE_EXCEEDED",
        "NOT_FOUND",
        "ALREADY_EXISTS",
        "PERMISSION_DENIED",
        "RESOURCE_EXHAUSTED",
        "FAILED_PRECONDITION",
        "ABORTED",
        "OUT_OF_RANGE",
        "UNIMPLEMENTED",
        "INTERNAL",
        "UNAVAILABLE",
        "DATA_LOSS",
        "UNAUTHENTICATED",
    };
    // The array index is the status code: 16 gives "UNAUTHENTICATED", while 17 or -1 comes back as
    // digits.
    if (code >= 0 && code < int(names.size()))
        return QString::fromLatin1(names[size_t(code)]);
    return QString::number(code);
}

QString GrpcCallError::toString() const {
    return codeName(code) + QStringLiteral(": ") + message.value_or(QString());
}

const char *GrpcCallError::what() const noexcept {
    return _what.isEmpty() ? "GrpcCallError" : _what.constData();
}
