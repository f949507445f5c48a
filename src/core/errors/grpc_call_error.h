#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// A failed gRPC call as the runtime reported it: status code, message,
// trailing metadata and the serialized google.rpc.Status of its details.
// Kept free of gRPC types so that every layer can catch it; the data layer
// turns it into an ApiException (apiExceptionFromGrpc).
class GrpcCallError : public std::exception {
public:
    using Trailer = std::pair<QByteArray, QByteArray>;

    GrpcCallError() = default;
    GrpcCallError(int code, std::optional<QString> message, QList<Trailer> trailers = {},
                  QByteArray statusDetails = {});

    int code = 0;
    std::optional<QString> message;
    QList<Trailer> trailers;
    QByteArray statusDetails; // serialized google.rpc.Status; empty when none

    // The standard upper-case name of a status code ("UNAUTHENTICATED").
    static QString codeName(int code);

    // The runtime's text form: "UNAUTHENTICATED: message".
    QString toString() const;
    const char *what() const noexcept override;

private:
    QByteArray _what;
};
