#pragma once

#include "core/messages/app_message_sink.h"

#include <QStringList>

namespace morlan::test {

// Keeps the texts the notifier shows: information apart from the rest
// (warnings and errors).
class CapturingSink : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override
    {
        (message.status == AppMessageStatus::info ? infos : errors) << message.text;
    }
    QStringList infos;
    QStringList errors;
};

} // namespace morlan::test
