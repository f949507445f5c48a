#include "ui/kit/kit_dialog_runner.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

// The runners whose dialog has not finished, oldest first.
QList<QPointer<KitDialogRunner>>& runningRunners()
{
    static QList<QPointer<KitDialogRunner>> runners;
    return runners;
}

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// How often a dialog whose delete waits looks whether the event loops
// started over it have returned.
constexpr int kUnwindPollMs = 10;

// Deletes `dialog` once no event loop started since it was opened (at
// `openLevel`) is running. Qt runs loops of its own inside a dialog: a file
// dialog asks "replace it?" with a message box of its own, whose loop runs
// inside the file dialog's accept(). Deleted while that loop runs, the
// dialog would take the message box with it from under its own stack.
void deleteOnceUnwound(QDialog* dialog, int openLevel)
{
    if (currentLoopLevel() <= openLevel) {
        dialog->deleteLater();
        return;
    }
    // A child of the dialog: it goes with the dialog if something else
    // deletes the dialog first.
    auto* wait = new QTimer(dialog);
    wait->setInterval(kUnwindPollMs);
    QObject::connect(wait, &QTimer::timeout, dialog, [dialog, wait, openLevel] {
        if (currentLoopLevel() > openLevel) {
            return;
        }
        wait->stop();
        dialog->deleteLater();
    });
    wait->start();
}

// Closes a modal widget that no runner shows (a question of Qt's own) as
// its close icon would, or rejects it where it refuses that.
void closeQuestion(QWidget* question)
{
    if (question->close() || !question->isVisible()) {
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(question)) {
        dialog->reject();
    } else {
        question->hide();
    }
}

} // namespace

QCoro::Task<int> KitDialogRunner::run(QDialog* dialog)
{
    if (!dialog) {
        co_return QDialog::Rejected;
    }
    QPointer<QDialog> guard(dialog);
    auto* runner = new KitDialogRunner;
    runner->_dialog = dialog;
    runningRunners().append(runner);
    QPointer<KitDialogRunner> runnerGuard(runner);
    const int openLevel = currentLoopLevel();
    connect(dialog, &QDialog::finished, runner, &KitDialogRunner::finish);
    connect(dialog, &QObject::destroyed, runner, [runner] { runner->finish(QDialog::Rejected); });
    dialog->open();
    const int result = co_await qCoro(runner, &KitDialogRunner::done);
    if (runnerGuard) {
        runnerGuard->deleteLater();
    }
    if (guard) {
        deleteOnceUnwound(guard.data(), openLevel);
    }
    co_return result;
}

void KitDialogRunner::finish(int result)
{
    if (_finished) {
        return;
    }
    _finished = true;
    runningRunners().removeAll(this);
    Q_EMIT done(result);
}

void KitDialogRunner::closeAll()
{
    // Open menus and other popups first, the newest first: one opened over
    // a dialog goes before the dialog, and none is left to act for a
    // session that has ended.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close()) {
            break;
        }
    }
    // Those running now only: a flow may open another dialog when its own
    // closes, and that one stays.
    const QList<QPointer<KitDialogRunner>> running = runningRunners();
    QSet<const QWidget*> ours;
    for (const QPointer<KitDialogRunner>& runner : running) {
        if (runner && runner->_dialog) {
            ours.insert(runner->_dialog.data());
        }
    }
    // The modal windows shown now over one of these dialogs that no runner
    // shows: the questions Qt asks inside a dialog with a loop of its own
    // (a file dialog's "replace it?").
    const auto overOurs = [&ours](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (ours.contains(p)) {
                return true;
            }
        }
        return false;
    };
    QList<QPointer<QWidget>> questions;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && !ours.contains(w) && overOurs(w)) {
            questions.append(w);
        }
    }
    const auto closeRunner = [](KitDialogRunner* runner) {
        if (runner->_dialog) {
            runner->_dialog->done(QDialog::Rejected); // reported through `finished`
        } else {
            runner->finish(QDialog::Rejected);
        }
    };
    // From the top down, as the user would: the question over a dialog
    // before the dialog, so the loop Qt runs for the question returns and
    // the dialog's own call under it ends. The dialogs are deleted once
    // those loops have returned (see deleteOnceUnwound).
    for (;;) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top) {
            break;
        }
        if (questions.contains(top)) {
            closeQuestion(top);
        } else if (ours.contains(top)) {
            KitDialogRunner* owner = nullptr;
            for (const QPointer<KitDialogRunner>& runner : running) {
                if (runner && !runner->_finished && runner->_dialog == top) {
                    owner = runner.data();
                }
            }
            if (!owner) {
                break;
            }
            closeRunner(owner);
        } else {
            break; // opened while these close: it stays
        }
        if (QApplication::activeModalWidget() == top) {
            break;
        }
    }
    // Those not reached from the top (not modal, or under one that stays),
    // the newest first.
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        const QPointer<KitDialogRunner>& runner = *it;
        if (!runner || runner->_finished) {
            continue;
        }
        closeRunner(runner.data());
    }
    for (const QPointer<QWidget>& question : questions) {
        if (question && question->isVisible()) {
            closeQuestion(question);
        }
    }
}

int KitDialogRunner::runningCount()
{
    runningRunners().removeAll(nullptr);
    return int(runningRunners().size());
}

#include "moc_kit_dialog_runner.cpp"
