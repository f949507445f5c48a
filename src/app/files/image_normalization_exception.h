#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An image that could not be decoded or encoded for a PDF.
class ImageNormalizationException : public std::exception {
public:
    explicit ImageNormalizationException(QString message) : message(std::move(message)), _what(this->message.toUtf8()) {}

    QString message;

    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
