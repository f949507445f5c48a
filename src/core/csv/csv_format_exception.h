#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A CSV file the import cannot take: messageKey is "empty_csv" or
// "invalid_csv_header"; the calling screen shows its own text for it.
class CsvFormatException : public std::exception {
public:
    static inline const QString emptyKey = QStringLiteral("empty_csv");
    static inline const QString invalidHeaderKey = QStringLiteral("invalid_csv_header");

    explicit CsvFormatException(QString messageKey)
        : messageKey(std::move(messageKey)), _what(this->messageKey.toUtf8()) {}

    QString messageKey;
    // The file has no line but blank ones.
    bool emptyFile() const { return messageKey == emptyKey; }

    const char *what() const noexcept override { return _what.constData(); }

private:
    QByteArray _what;
};
