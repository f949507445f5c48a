/*
 * Builds the short text that represents binary data by its size alone, without needing the data
 * itself.
 */
#include "data/grpc/rpc_log.h"

namespace RpcLog {

// The size is written in plain decimal without rounding: 2048 gives "<bytes: 2048>".
QString binarySummary(qint64 size) {
    return QStringLiteral("<bytes: ") + QString::number(size) + QLatin1Char('>');
}

void request(const QString &method, const QVariant &payload) {
    Q_UNUSED(method);
    Q_UNUSED(payload);
}

void response(const QString &method, const QVariant &payload, const std::optional<QString> &status, bool failed) {
    Q_UNUSED(method);
    Q_UNUSED(payload);
    Q_UNUSED(status);
    Q_UNUSED(failed);
}

void error(const QString &method, const QVariant &error, const std::optional<QString> &stackTrace) {
    Q_UNUSED(method);
    Q_UNUSED(error);
    Q_UNUSED(stackTrace);
}

} // namespace RpcLog
