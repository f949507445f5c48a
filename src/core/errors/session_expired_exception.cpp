/*
 * Composes the text once, after `message` is set, so what() can return a pointer that lasts as
 * long as the object.
 */
#include "core/errors/session_expired_exception.h"

SessionExpiredException::SessionExpiredException(QString message_)
    : message(std::move(message_)), _what(toString().toUtf8()) {}

QString SessionExpiredException::toString() const {
    return QStringLiteral("SessionExpiredException: ") + message;
}

const char *SessionExpiredException::what() const noexcept { return _what.constData(); }
