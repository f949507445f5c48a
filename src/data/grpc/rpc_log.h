#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The call frame's entries in the network log, transport "gRPC": one
// request entry before a call, one response entry after it (a failed one
// for a gRPC error), one error entry for any other failure.
namespace RpcLog {

// "<bytes: N>", the log's summary of binary data.
QString binarySummary(qint64 size);

void request(const QString &method, const QVariant &payload);
void response(const QString &method, const QVariant &payload, const std::optional<QString> &status = std::nullopt,
              bool failed = false);
void error(const QString &method, const QVariant &error, const std::optional<QString> &stackTrace = std::nullopt);

} // namespace RpcLog
