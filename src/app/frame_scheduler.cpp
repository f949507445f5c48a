#include "app/frame_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <exception>

Q_LOGGING_CATEGORY(lcFrameScheduler, "morlan.frame")

namespace {

void runGuarded(const std::function<void()>& callback)
{
    try {
        callback();
    } catch (const std::exception& e) {
        qCWarning(lcFrameScheduler) << "deferred callback failed:" << e.what();
    } catch (...) {
        qCWarning(lcFrameScheduler) << "deferred callback failed";
    }
}

// A posted event that carries its callback; it is delivered to the receiver
// itself, so Qt drops it when the receiver is destroyed first.
class PostFrameEvent : public QEvent {
public:
    static QEvent::Type eventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    explicit PostFrameEvent(std::function<void()> callback)
        : QEvent(eventType())
        , _callback(std::move(callback))
    {
    }

    std::function<void()> _callback;
};

// Receives the posted events on behalf of an arbitrary receiver: a child of
// the receiver, so it is destroyed with it (and its pending events with it).
class PostFrameCourier : public QObject {
public:
    explicit PostFrameCourier(QObject* parent)
        : QObject(parent)
    {
    }

    bool event(QEvent* e) override
    {
        if (e->type() == PostFrameEvent::eventType()) {
            auto* pf = static_cast<PostFrameEvent*>(e);
            auto callback = std::move(pf->_callback);
            deleteLater();
            runGuarded(callback);
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

void FrameScheduler::nextTurn(QObject* receiver, std::function<void()> callback)
{
    if (receiver == nullptr || !callback) {
        return;
    }
    QTimer::singleShot(0, receiver, [cb = std::move(callback)] { runGuarded(cb); });
}

void FrameScheduler::postFrame(QObject* receiver, std::function<void()> callback)
{
    if (receiver == nullptr || !callback) {
        return;
    }
    auto* courier = new PostFrameCourier(receiver);
    QCoreApplication::postEvent(courier, new PostFrameEvent(std::move(callback)), Qt::LowEventPriority);
}

void FrameScheduler::AfterFrame::await_suspend(std::coroutine_handle<> handle) const
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        handle.resume();
        return;
    }
    postFrame(app, [handle] { handle.resume(); });
}
