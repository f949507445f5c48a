// The program's application object catches what escapes an event handler,
// a slot run by an event (an input event, a queued call, a timer) or a task
// left to run on its own: the failure is in the support log, the user sees
// the general failure text, and the program goes on. This program makes that
// application object itself, in place of the plain one of the test main.
#include "core/utils/detach_task.h"
#include "support/escaped_failures.h"
#include "support/qt_fault_messages.h"
#include "ui/frame/guarded_application.h"

#include <QCoroTimer>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>


namespace {

class ThrowingWidget : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("the press handler failed"); }
};

class Backstop : public ::testing::Test
{
protected:

    // The program goes on: a click after the failure is handled as usual.
    static void expectTheProgramGoesOn()
    {
        QPushButton button;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        button.resize(80, 30);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
    }

    morlan::test::EscapedFailures failures;
};

} // namespace

TEST_F(Backstop, AnEventHandlerThatThrows)
{
    ThrowingWidget widget;
    widget.resize(80, 30);
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton);
    failures.expectReported(QStringLiteral("the press handler failed"), QStringLiteral("MouseButtonPress of QWidget"));
    expectTheProgramGoesOn();
}

// A slot that throws, run by each kind of event that runs slots.
TEST_F(Backstop, ASlotThatThrows)
{
    const auto fail = [] { throw std::runtime_error("the slot failed"); };
    const struct {
        const char* by;
        const char* where;
        std::function<void(QObject* context)> run;
    } cases[] = {
        {"a click", "MouseButtonRelease of QPushButton",
         [fail](QObject* context) {
             auto* button = new QPushButton(static_cast<QWidget*>(context));
             QObject::connect(button, &QPushButton::clicked, fail);
             button->resize(80, 30);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"a queued call", "MetaCall of QObject",
         [fail](QObject* context) { QMetaObject::invokeMethod(context->children().value(0), fail, Qt::QueuedConnection); }},
        {"a timer", "Timer of QSingleShotTimer", [fail](QObject* context) { QTimer::singleShot(1, context, fail); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        failures.clear();
        QWidget context;
        context.resize(100, 40);
        context.show();
        new QObject(&context); // receives the queued call
        c.run(&context);
        failures.expectReported(QStringLiteral("the slot failed"), QString::fromLatin1(c.where));
        expectTheProgramGoesOn();
    }
}

TEST_F(Backstop, ADetachedTaskThatThrows)
{
    const auto failLater = []() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("the task failed");
    };
    detachTask(failLater());
    failures.expectReported(QStringLiteral("the task failed"), QStringLiteral("a detached task"));
    expectTheProgramGoesOn();
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    const QTemporaryDir home;
    if (!home.isValid()) {
        qFatal("no temporary home for the test process: %s", qPrintable(home.errorString()));
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    morlan::test::installQtFaultMessageHandler();
    return RUN_ALL_TESTS();
}
