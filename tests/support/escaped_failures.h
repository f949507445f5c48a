#pragma once

#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace morlan::test {

// While it lives, keeps what the notifier shows and what the support log is
// given: what a failure that escaped its handler or its task left behind.
class EscapedFailures
{
public:
    EscapedFailures()
    {
        AppTooltipNotifier::instance().setSink(&sink);
        NetworkDebugLogStore::instance().setWriter([this](const QString& entry) { supportLog << entry; });
    }
    ~EscapedFailures()
    {
        NetworkDebugLogStore::instance().setWriter({});
        AppTooltipNotifier::instance().clearSink(&sink);
    }
    EscapedFailures(const EscapedFailures&) = delete;
    EscapedFailures& operator=(const EscapedFailures&) = delete;

    // The failure was shown once, as the general failure text, and the
    // support log says once what escaped and from where.
    void expectReported(const QString& reason, const QString& where)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.errors.isEmpty(); }, kWaitMs));
        EXPECT_EQ(sink.errors,
                  QStringList{AppMessageResolver::instance().fallbackText(AppMessageResolver::unknownErrorKey)});
        const QStringList escaped = supportLog.filter(QStringLiteral("uncaught exception"));
        ASSERT_EQ(escaped.size(), 1) << supportLog.join(u'\n').toStdString();
        EXPECT_TRUE(escaped.first().contains(reason)) << escaped.first().toStdString();
        EXPECT_TRUE(escaped.first().contains(where)) << escaped.first().toStdString();
    }

    void clear()
    {
        sink = {};
        supportLog.clear();
    }

    CapturingSink sink;
    QStringList supportLog;
};

} // namespace morlan::test
