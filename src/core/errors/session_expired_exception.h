#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Raised by the refresh layer when the session cannot be renewed.
class SessionExpiredException : public std::exception {
public:
    explicit SessionExpiredException(QString message);

    QString message;

    QString toString() const;
    const char *what() const noexcept override;

private:
    QByteArray _what;
};
