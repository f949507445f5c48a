#pragma once

#include <QCoroTask>
#include <QObject>

class QDialog;

// Shows a dialog without a nested event loop and completes with its
// result. A dialog destroyed before it finishes (its window closed)
// completes as rejected. The dialog is deleted afterwards.
class KitDialogRunner : public QObject
{
    Q_OBJECT

public:
    static QCoro::Task<int> run(QDialog* dialog);

Q_SIGNALS:
    void done(int result);

private:
    // Emits `done` the first time only. A dialog answered and destroyed in
    // one pass reports twice (finished, then destroyed); a second `done`
    // would reach the awaiter of a run that has already ended.
    void finish(int result);

    bool _finished = false;
};
