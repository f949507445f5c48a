/*
 * Builds the error object and its text form. The client() factory leaves the application code,
 * texts and detail unset, toString() skips optional parts without a value, and what() exposes that
 * text as UTF-8.
 */
#include "core/errors/api_exception.h"

ApiException::ApiException(int httpStatus_, std::optional<int> code_, std::optional<int> grpcCode_,
                           QString message_, std::optional<QList<AppErrorText>> texts_,
                           std::optional<QString> detail_, std::optional<QString> clientKey_)
    : httpStatus(httpStatus_), code(code_), grpcCode(grpcCode_), message(std::move(message_)),
      texts(std::move(texts_)), detail(std::move(detail_)), clientKey(std::move(clientKey_)) {}

ApiException ApiException::client(int httpStatus, const QString &clientKey, const QString &message,
                                  std::optional<int> grpcCode) {
    return ApiException(httpStatus, std::nullopt, grpcCode, message, std::nullopt, std::nullopt,
                        clientKey);
}

QString ApiException::toString() const {
    QString s = QStringLiteral("ApiException(http: ") + QString::number(httpStatus);
    if (code)
        s += QStringLiteral(", code: ") + QString::number(*code);
    if (grpcCode)
        s += QStringLiteral(", grpc: ") + QString::number(*grpcCode);
    if (clientKey)
        s += QStringLiteral(", clientKey: ") + *clientKey;
    s += QStringLiteral("): ") + message;
    if (detail && !detail->isEmpty())
        s += QStringLiteral(" [") + *detail + QLatin1Char(']');
    return s;
}

const char *ApiException::what() const noexcept {
    try {
        // The member keeps the bytes alive after the return; the pointer holds until the next
        // what() on this object or its end.
        _what = toString().toUtf8();
        return _what.constData();
    } catch (...) {
        // Building the text can throw, which would terminate the process in a noexcept function,
        // so a literal is returned.
        return "ApiException";
    }
}
