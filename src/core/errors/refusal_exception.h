#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A change the client refuses before anything is sent, such as one the
// member has not the rights for: shown as the text of its translation key
// (`key`), which follows a change of language.
class RefusalException : public std::exception {
public:
    explicit RefusalException(QString key) : key(std::move(key)), _what(this->key.toUtf8()) {}

    QString key;

    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
