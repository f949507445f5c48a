/*
 * Wraps Qt's event delivery in a catch-all and reports what was caught with the names of the event
 * and the receiver's class. The class name can be read after the handler because a class's
 * meta-object does not belong to the instance.
 */
#include "ui/frame/guarded_application.h"

#include "core/messages/app_tooltip_notifier.h"

#include <QEvent>
#include <QMetaEnum>

#include <exception>

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Read before the handler runs: it may delete the receiver.
    const QMetaObject* receiverClass = receiver != nullptr ? receiver->metaObject() : nullptr;
    const QEvent::Type type = event != nullptr ? event->type() : QEvent::None;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Null for a type without a name in the enum, such as a custom event; its number is shown
        // then.
        const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        const QString where = QStringLiteral("event %1 of %2")
                                  .arg(typeName != nullptr ? QString::fromLatin1(typeName) : QString::number(type),
                                       receiverClass != nullptr ? QString::fromLatin1(receiverClass->className())
                                                                : QStringLiteral("no receiver"));
        AppTooltipNotifier::instance().showEscapedException(std::current_exception(), where);
        return false;
    }
}
