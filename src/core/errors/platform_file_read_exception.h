#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A picked or dropped file could not be read.
class PlatformFileReadException : public std::exception {
public:
    explicit PlatformFileReadException(QString message) : message(std::move(message)), _what(this->message.toUtf8()) {}

    QString message;

    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
