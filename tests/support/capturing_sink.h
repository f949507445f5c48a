#pragma once

#include "core/messages/app_message_sink.h"

#include <QList>
#include <QStringList>

namespace morlan::test {

// Keeps the texts the notifier shows: information apart from the rest
// (warnings and errors); and every message as it came.
class CapturingSink : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override
    {
        (message.status == AppMessageStatus::info ? infos : errors) << message.text;
        shown << message;
    }
    QStringList infos;
    QStringList errors;
    QList<ResolvedAppMessage> shown;
};

} // namespace morlan::test
