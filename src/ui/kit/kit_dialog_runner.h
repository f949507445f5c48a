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
};
