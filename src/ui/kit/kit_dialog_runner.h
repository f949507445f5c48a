#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class QDialog;

// Shows a dialog without a nested event loop and completes with its
// result. A dialog destroyed before it finishes (its window closed)
// completes as rejected. The dialog is deleted afterwards, once every event
// loop started since it was opened has returned: Qt runs loops of its own
// inside some dialogs (a file dialog's "replace it?" question).
class KitDialogRunner : public QObject
{
    Q_OBJECT

public:
    static QCoro::Task<int> run(QDialog* dialog);

    // Closes the open menus and popups, then every dialog running now, the
    // newest first, as rejected; each run completes once, as after its
    // close icon. A question Qt shows over one of them with a loop of its
    // own goes first, from the top down, so that loop returns before the
    // dialog under it is deleted. The windows of a session that ended go
    // this way.
    static void closeAll();
    // How many dialogs are running.
    static int runningCount();

Q_SIGNALS:
    void done(int result);

private:
    // Emits `done` the first time only. A dialog answered and destroyed in
    // one pass reports twice (finished, then destroyed); a second `done`
    // would reach the awaiter of a run that has already ended.
    void finish(int result);

    bool _finished = false;
    QPointer<QDialog> _dialog;
};
