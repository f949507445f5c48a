#pragma once

#include "core/errors/app_error_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

// The one failure of every call to the service. Made from a failed gRPC call
// (apiExceptionFromGrpc) or by the client itself with a clientKey of its own.
class ApiException : public std::exception {
public:
    ApiException() = default;
    ApiException(int httpStatus, std::optional<int> code, std::optional<int> grpcCode,
                 QString message, std::optional<QList<AppErrorText>> texts = std::nullopt,
                 std::optional<QString> detail = std::nullopt,
                 std::optional<QString> clientKey = std::nullopt);

    // A failure detected by the client, without an application code.
    static ApiException client(int httpStatus, const QString &clientKey, const QString &message,
                               std::optional<int> grpcCode = std::nullopt);

    int httpStatus = 0;                         // HTTP-like status; 0 when unknown
    std::optional<int> code;                    // application error code
    std::optional<int> grpcCode;                // gRPC status code
    QString message;                            // text for the user
    std::optional<QList<AppErrorText>> texts;   // the server's localized texts
    std::optional<QString> detail;              // the error detail's "detail" entry
    std::optional<QString> clientKey;           // message key chosen by the client

    // "ApiException(http: 401, code: 20003, grpc: 16): message [detail]"
    QString toString() const;
    const char *what() const noexcept override;

private:
    mutable QByteArray _what;
};
