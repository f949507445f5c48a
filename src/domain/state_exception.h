#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure found by the client before anything is sent, such as a call
// without the token it needs ("Необходима авторизация"). Shown through its
// message.
class StateException : public std::exception {
public:
    explicit StateException(QString message);

    QString message;

    QString toString() const { return message; }
    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
