/*
 * Checks a registry that keys controllers by exact type plus an optional tag, ties them to the
 * route scope they are put in, and closes them on removal. The test controllers write their init
 * and close calls to a shared Log, so lifecycle order is compared as a string list. Each
 * controller holds a reference to the Log, so the Log is declared before the registry and outlives
 * it. Closing takes effect at once, while deletion waits for a posted event.
 */
#include "app/controller_registry.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

struct Log {
    QStringList events;
};

class RecordingController : public MyController {
public:
    RecordingController(Log& log, QString name)
        : _log(log)
        , _name(std::move(name))
    {
    }
    // The entry is added after the base call returns, so seeing it in the log means the base step
    // has finished.
    void onInit() override
    {
        MyController::onInit();
        _log.events.append(_name + QStringLiteral(":init"));
    }
    void onClose() override
    {
        MyController::onClose();
        _log.events.append(_name + QStringLiteral(":close"));
    }

private:
    Log& _log;
    QString _name;
};

class OtherController : public RecordingController {
public:
    using RecordingController::RecordingController;
};

// No event loop runs in these tests, so posted deletions must be delivered by hand. The null
// receiver means this covers every object waiting for deletion.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ControllerRegistry, PutFindRemoveByTypeAndTag)
{
    Log log;
    ControllerRegistry registry;
    auto* plain = registry.put(new RecordingController(log, "plain"));
    auto* tagged = registry.put(new RecordingController(log, "tagged"), QStringLiteral("admin_broadcast_list"));
    auto* other = registry.put(new OtherController(log, "other"));

    EXPECT_EQ(log.events, (QStringList{"plain:init", "tagged:init", "other:init"}));
    EXPECT_TRUE(plain->isInitialized());
    EXPECT_EQ(registry.find<RecordingController>(), plain);
    EXPECT_EQ(registry.find<RecordingController>(QStringLiteral("admin_broadcast_list")), tagged);
    // The exact type is the key: a subclass is not found under its base.
    EXPECT_EQ(registry.find<OtherController>(), other);
    EXPECT_EQ(registry.find<RecordingController>(QStringLiteral("nope")), nullptr);

    // A taken key keeps the registered controller; the new one is dropped
    // without being initialised.
    QPointer<RecordingController> duplicate = new RecordingController(log, "duplicate");
    // The result of put is the registered controller, not always the argument. The rejected one is
    // already gone here, without a flush of deferred deletes, so its pointer must not be used
    // afterwards.
    EXPECT_EQ(registry.put(duplicate.data()), plain);
    EXPECT_TRUE(duplicate.isNull());
    EXPECT_FALSE(log.events.contains("duplicate:init"));

    QPointer<RecordingController> watched = plain;
    EXPECT_TRUE(registry.remove<RecordingController>());
    EXPECT_FALSE(registry.remove<RecordingController>());
    EXPECT_EQ(log.events.last(), QStringLiteral("plain:close"));
    // Reading through plain still works after removal only because the object lives until the
    // deferred delete runs.
    EXPECT_TRUE(plain->isClosed());
    EXPECT_FALSE(registry.isRegistered<RecordingController>());
    EXPECT_TRUE(registry.isRegistered<RecordingController>(QStringLiteral("admin_broadcast_list")));
    runDeferredDeletes();
    EXPECT_TRUE(watched.isNull());
}

TEST(ControllerRegistry, RouteBoundControllersCloseWithTheirRoute)
{
    Log log;
    ControllerRegistry registry;
    {
        ControllerRegistry::RouteScope scope(registry, 1);
        registry.put(new RecordingController(log, "screen1"));
        registry.put(new OtherController(log, "bar"), {}, ControllerRegistry::Lifetime::Permanent);
    }
    {
        ControllerRegistry::RouteScope scope(registry, 2);
        // Both controllers share the tag "two" without a clash, since their types differ.
        registry.put(new RecordingController(log, "screen2"), QStringLiteral("two"));
        registry.put(new OtherController(log, "screen2b"), QStringLiteral("two"));
    }
    registry.put(new OtherController(log, "loose"), QStringLiteral("loose"));
    log.events.clear();

    registry.disposeRoute(2);
    // The route's controllers close last-created first; nothing else closes.
    EXPECT_EQ(log.events, (QStringList{"screen2b:close", "screen2:close"}));
    EXPECT_TRUE(registry.isRegistered<RecordingController>());
    // Five were put and two closed, which leaves screen1, bar and loose.
    EXPECT_EQ(registry.size(), 3);

    log.events.clear();
    registry.disposeRoute(1);
    EXPECT_EQ(log.events, (QStringList{"screen1:close"}));
    EXPECT_TRUE(registry.isRegistered<OtherController>()); // permanent
    EXPECT_TRUE(registry.isRegistered<OtherController>(QStringLiteral("loose")));
    runDeferredDeletes();
}
