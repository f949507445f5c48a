#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure reported by a native platform facility (file pickers, the OAuth
// window channel): an error code such as "picker_failed", "already_active"
// or "not_configured", and a message.
class PlatformException : public std::exception {
public:
    PlatformException(QString code, QString message = {})
        : code(std::move(code)), message(std::move(message)),
          _what((QStringLiteral("PlatformException(") + this->code + QStringLiteral(", ") + this->message +
                 QLatin1Char(')'))
                    .toUtf8()) {}

    QString code;
    QString message;

    QString toString() const { return QString::fromUtf8(_what); }
    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
