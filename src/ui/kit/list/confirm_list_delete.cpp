/*
 * Builds the reactive delete dialog and waits for it to close. Its confirm step runs as a separate
 * coroutine that may outlive the dialog or the controller, so both are held by weak pointers.
 */
#include "ui/kit/list/confirm_list_delete.h"

#include "app/my_controller.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"

#include <QDialog>
#include <QPointer>

#include <optional>
#include <utility>

QCoro::Task<void> confirmListDelete(QWidget* context, MyController* controller, std::function<bool()> busy,
                                    std::function<QCoro::Task<bool>()> call, QString title, QString message,
                                    QString viewId)
{
    QPointer<MyController> alive(controller);
    auto* dialog = createReactiveDeleteConfirmDialog(
        context, controller, [alive, busy] { return alive && busy(); },
        [alive, busy, call](QDialog* d) {
            // Passed as parameters, not captures: a coroutine copies its parameters into its
            // frame, while this closure is a temporary gone after the first suspension.
            return [](QPointer<MyController> alive, std::function<bool()> busy,
                      std::function<QCoro::Task<bool>()> call, QDialog* d) -> QCoro::Task<void> {
                QPointer<QDialog> dialog(d);
                // The controller is tested first, so busy() is not called once it is gone.
                if (!alive || busy()) {
                    co_return;
                }
                const bool ok = co_await call();
                if (ok && dialog) {
                    dialog->accept();
                }
            }(alive, busy, call, d);
        },
        title, message, std::nullopt, viewId);
    co_await KitDialogRunner::run(dialog);
}
