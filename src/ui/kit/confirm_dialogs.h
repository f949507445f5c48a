#pragma once

#include "app/controller_registry.h"
#include "app/my_controller.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/kit_dialog_runner.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>


// The application's standard small dialogs. Callers pass title, message
// and confirm label translated or as translation keys: a text shaped like a
// key is looked up, any other text is shown as given. The dialogs' own
// labels ("delete", "cancel") are keys; "OK" is fixed.
//
// Each dialog comes in two forms: create...() builds it without showing it
// (the caller opens it and reads finished(int); exec() is never needed), and
// show...() opens it and completes when it closes. The confirmations
// complete with true only on an explicit confirmation; cancel, Escape, the
// close icon or a closed window all give false.
//
// In every confirmation the filled "cancel" button is the default: it has
// the focus when the dialog opens, and Enter anywhere in the dialog cancels.
// Only a press of the confirming button (or Enter once the user has moved
// the focus onto it) confirms.

// Result codes of the confirmations: the confirming button finishes with
// kConfirmed, cancel with kCancelled; Escape and the close icon reject (0).
inline constexpr int kDialogConfirmed = 1;
inline constexpr int kDialogCancelled = 2;

// A red "delete" text action and a primary "cancel" button.
FormModalTemplate* createDeleteConfirmDialog(QWidget* context, const QString& title, const QString& message,
                                             const std::optional<QString>& okLabel = std::nullopt);
QCoro::Task<bool> showDeleteConfirmDialog(QWidget* context, QString title, QString message,
                                          std::optional<QString> okLabel = std::nullopt);

// An outlined confirm button ("OK" unless given) over a primary "cancel".
// Note the order: message first, then title.
FormModalTemplate* createActionConfirmDialog(QWidget* context, const QString& message, const QString& title,
                                             const std::optional<QString>& okLabel = std::nullopt);
QCoro::Task<bool> showActionConfirmDialog(QWidget* context, QString message, QString title,
                                          std::optional<QString> okLabel = std::nullopt);

// What an action needs could not be read: the kit's failed state (the text
// of `textKey` with its retry) over a primary "cancel". Completes with true
// when the retry was pressed.
FormModalTemplate* createLoadFailedDialog(QWidget* context, const QString& title, const QString& textKey);
QCoro::Task<bool> showLoadFailedDialog(QWidget* context, QString title, QString textKey);

// A message with one "OK" button; Enter closes it.
FormModalTemplate* createInfoDialog(QWidget* context, const QString& message, const QString& title);
QCoro::Task<void> showInfoDialog(QWidget* context, QString message, QString title);

// A deletion confirmation bound to a screen controller's busy state: it
// shows the spinner while `isBusy` holds, refreshed whenever the controller
// updates the view id `id` (any update when `id` is empty). Confirming
// (the delete button, not while busy) runs `onConfirm` with the dialog,
// which closes the dialog itself when the deletion is done; the dialog
// never closes on its own after a confirmation.
FormModalTemplate* createReactiveDeleteConfirmDialog(QWidget* context, MyController* controller,
                                                     std::function<bool()> isBusy,
                                                     std::function<QCoro::Task<void>(QDialog* dialog)> onConfirm,
                                                     const QString& title, const QString& message,
                                                     const std::optional<QString>& confirmLabel, const QString& id);

template <typename C>
struct ReactiveDeleteConfirmOptions
{
    std::optional<QString> confirmLabel{};
    QString id{};        // the controller's view id the dialog listens to
    C* init = nullptr; // put into the registry while the dialog is open when none is registered
    QString tag{};       // the controller's registry tag
};

// The controller is the one registered for C (under `tag`); when there is
// none, `init` is registered until the dialog closes.
template <typename C>
QCoro::Task<void> showReactiveDeleteConfirmDialog(QWidget* context, std::function<bool(C*)> isBusy,
                                                  std::function<QCoro::Task<void>(QDialog* dialog)> onConfirm,
                                                  QString title, QString message,
                                                  ReactiveDeleteConfirmOptions<C> options = {});

template <typename C>
QCoro::Task<void> showReactiveDeleteConfirmDialog(QWidget* context, std::function<bool(C*)> isBusy,
                                                  std::function<QCoro::Task<void>(QDialog* dialog)> onConfirm,
                                                  QString title, QString message,
                                                  ReactiveDeleteConfirmOptions<C> options)
{
    ControllerRegistry& registry = ControllerRegistry::instance();
    C* controller = registry.find<C>(options.tag);
    bool registeredHere = false;
    if (!controller && options.init) {
        controller = registry.put<C>(options.init, options.tag, ControllerRegistry::Lifetime::Permanent);
        registeredHere = controller == options.init;
    }
    if (!controller) {
        co_return;
    }
    QPointer<C> guard(controller);
    FormModalTemplate* dialog = createReactiveDeleteConfirmDialog(
        context, controller,
        [guard, isBusy] { return guard && isBusy ? isBusy(guard.data()) : false; }, std::move(onConfirm), title,
        message, options.confirmLabel, options.id);
    co_await KitDialogRunner::run(dialog);
    if (registeredHere && guard) {
        registry.remove<C>(options.tag);
    }
}
