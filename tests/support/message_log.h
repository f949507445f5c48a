#pragma once

#include "core/messages/app_message_sink.h"

#include <QList>
#include <QStringList>

namespace morlan::test {

// Keeps every message the notifier shows, in order.
class MessageLog : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override { messages.append(message); }
    // Whether a message of this status contains the text.
    bool has(AppMessageStatus status, const QString &part) const
    {
        for (const auto &m : messages)
            if (m.status == status && m.text.contains(part))
                return true;
        return false;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }
    // The texts in one line, for a failure's output.
    QString all() const { return texts().join(QStringLiteral(" | ")); }
    QList<ResolvedAppMessage> messages;
};

} // namespace morlan::test
