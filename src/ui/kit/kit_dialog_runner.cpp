#include "ui/kit/kit_dialog_runner.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QList>
#include <QPointer>

namespace {

// The runners whose dialog has not finished, oldest first.
QList<QPointer<KitDialogRunner>>& runningRunners()
{
    static QList<QPointer<KitDialogRunner>> runners;
    return runners;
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
    connect(dialog, &QDialog::finished, runner, &KitDialogRunner::finish);
    connect(dialog, &QObject::destroyed, runner, [runner] { runner->finish(QDialog::Rejected); });
    dialog->open();
    const int result = co_await qCoro(runner, &KitDialogRunner::done);
    if (runnerGuard) {
        runnerGuard->deleteLater();
    }
    if (guard) {
        guard->deleteLater();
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
    for (auto it = running.crbegin(); it != running.crend(); ++it) {
        const QPointer<KitDialogRunner>& runner = *it;
        if (!runner || runner->_finished) {
            continue;
        }
        if (runner->_dialog) {
            runner->_dialog->done(QDialog::Rejected); // reported through `finished`
        } else {
            runner->finish(QDialog::Rejected);
        }
    }
}

int KitDialogRunner::runningCount()
{
    runningRunners().removeAll(nullptr);
    return int(runningRunners().size());
}

#include "moc_kit_dialog_runner.cpp"
