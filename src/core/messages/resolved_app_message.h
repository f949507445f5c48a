#pragma once

#include "core/messages/app_message_scope.h"
#include "core/messages/app_message_status.h"

#include <QString>

#include <functional>
#include <optional>

// A message ready for display; `key` is none for a plain text. A message
// kept until closed stays shown until the user closes it (one that lists
// what the user has to read and act on, such as the rows an import refused).
struct ResolvedAppMessage {
    // Makes the text again in the language of that code, after a change of
    // language while the message is shown or waits to be.
    using Retranslate = std::function<QString(const QString &languageCode)>;

    AppMessageStatus status = AppMessageStatus::error;
    QString text;
    std::optional<QString> key;
    bool keptUntilClosed = false;
    // None: the text stays as it is (data, or words the service sent in one
    // language only).
    Retranslate retranslate{};
    // Whom it concerns; the notifier sets it when it is shown (the scope it
    // was said within, else the sign-in of the moment).
    std::optional<AppMessageScope> scope{};

    // The text in the language of `languageCode`.
    QString textIn(const QString &languageCode) const { return retranslate ? retranslate(languageCode) : text; }

    // What is shown; how it would be made again and whom it concerns do
    // not count.
    bool operator==(const ResolvedAppMessage &other) const
    {
        return status == other.status && text == other.text && key == other.key
               && keptUntilClosed == other.keptUntilClosed;
    }
};
