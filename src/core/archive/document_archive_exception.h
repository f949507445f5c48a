/*
 * Carries a translation key out of the archive code as an exception. The static keys are what
 * throwers pass and what handlers compare with messageKey to tell one failure from another.
 */
#pragma once

#include "core/i18n/text_keys.h"

#include <QByteArray>
#include <QString>

#include <exception>

// The archive reader's one failure: the translation key of what went wrong
// ("ws_document_preview_archive_empty", "..._failed", "..._unsupported_format",
// "..._password_required", "..._password_wrong", "..._too_large").
class DocumentArchiveException : public std::exception {
public:
    // `this->` matters here: the parameter of the same name has already been moved from. The
    // member must also stay declared before _what, because members are initialised in declaration
    // order.
    explicit DocumentArchiveException(QString messageKey)
        : messageKey(std::move(messageKey)), _what(this->messageKey.toUtf8()) {}

    QString messageKey;

    const char *what() const noexcept override { return _what.constData(); }

    static inline const QString empty = TR_KEY("ws_document_preview_archive_empty");
    static inline const QString failed = TR_KEY("ws_document_preview_archive_failed");
    static inline const QString unsupportedFormat = TR_KEY("ws_document_preview_archive_unsupported_format");
    static inline const QString passwordRequired = TR_KEY("ws_document_preview_archive_password_required");
    static inline const QString passwordWrong = TR_KEY("ws_document_preview_archive_password_wrong");
    static inline const QString tooLarge = TR_KEY("ws_document_preview_archive_too_large");

private:
    // Stored so that the pointer from what() stays valid as long as the exception does.
    QByteArray _what;
};
