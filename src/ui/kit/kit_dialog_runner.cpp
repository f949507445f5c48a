#include "ui/kit/kit_dialog_runner.h"

#include <QCoroSignal>
#include <QDialog>
#include <QPointer>

QCoro::Task<int> KitDialogRunner::run(QDialog* dialog)
{
    if (!dialog) {
        co_return QDialog::Rejected;
    }
    QPointer<QDialog> guard(dialog);
    auto* runner = new KitDialogRunner;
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
    Q_EMIT done(result);
}

#include "moc_kit_dialog_runner.cpp"
