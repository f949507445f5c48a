#pragma once

#include "ui/kit/list/list_bulk_texts.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class MyController;
class QWidget;

// The confirmation of a delete on a list screen (one row or the
// selection): the reactive delete dialog, redrawn under the controller's
// `viewId`, busy while `busy` holds. Its confirm does nothing while the
// controller is gone or `busy` holds; otherwise it runs `call`, and closes
// the dialog when `call` answers true (a failure leaves it open, with the
// failure shown by the controller). Ends when the dialog has closed.
QCoro::Task<void> confirmListDelete(QWidget* context, MyController* controller, std::function<bool()> busy,
                                    std::function<QCoro::Task<bool>()> call, QString title, QString message,
                                    QString viewId);

// The call of a confirmed delete of the selection: false, sending nothing,
// when the selection has emptied meanwhile; else the controller's
// `deleteSelected`, then true.
template <typename Controller>
std::function<QCoro::Task<bool>()> deleteSelectedCall(Controller* c, QCoro::Task<void> (Controller::*deleteSelected)())
{
    return [c, deleteSelected] {
        return [](Controller* c, QCoro::Task<void> (Controller::*deleteSelected)()) -> QCoro::Task<bool> {
            if (c->bulkCount() == 0) {
                co_return false;
            }
            co_await (c->*deleteSelected)();
            co_return true;
        }(c, deleteSelected);
    };
}
