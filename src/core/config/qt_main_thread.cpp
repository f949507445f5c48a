#include "core/config/qt_main_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {

// Notes whether an event of its type passed the application's filters.
class ApplicationFilterProbe : public QObject {
public:
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type()) {
            seen = true;
        }
        return false;
    }
};

} // namespace

void claimQtMainThread()
{
    (void)QThread::currentThread();
}

bool isQtMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->thread() != QThread::currentThread()) {
        return false;
    }
    // Qt keeps no public record of its main thread; what it does with it
    // shows it: the application's event filters see the events of objects
    // on that thread only.
    ApplicationFilterProbe probe;
    app->installEventFilter(&probe);
    QObject target;
    QEvent event(ApplicationFilterProbe::type());
    QCoreApplication::sendEvent(&target, &event);
    app->removeEventFilter(&probe);
    return probe.seen;
}

void requireQtMainThread()
{
    if (!isQtMainThread()) {
        qFatal("The application was made on a thread that is not Qt's main thread: another thread used Qt "
               "before main claimed it");
    }
}
