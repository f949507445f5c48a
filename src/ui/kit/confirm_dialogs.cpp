/*
 * Builds the kit's small modal dialogs and turns the code each one finishes with into an answer
 * for the awaiting caller. The plain create functions make the dialog first and fill its column
 * afterwards, because the buttons' closing callbacks need the dialog pointer. Their show
 * counterparts hand the dialog to KitDialogRunner and compare its code with kDialogConfirmed,
 * except for the info dialog, whose code is ignored. The reactive deletion dialog works the other
 * way round: its content comes first, reaches the dialog through a shared guard filled in later,
 * and leaves closing after a confirmation to the caller's task.
 */
#include "ui/kit/confirm_dialogs.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"

#include "ui/kit/delete_confirm_content.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_invoke.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"
#include "ui/theme/app_theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

// Common shell of the dialogs here; only the title, the body and the minimum height differ between
// them. The title is looked up when it is a key.
FormModalTemplate* makeDialog(QWidget* context, const QString& title, QWidget* body, double minHeight)
{
    FormModalTemplate::Options options;
    options.title = kitTranslateIfKey(title);
    options.sizing = FormModalSizing{380, 320, std::nullopt, minHeight};
    return new FormModalTemplate(context, body, options);
}

// The cancel button is a confirmation's default: it holds the focus when
// the dialog opens, so the highlighted button is the one Enter presses.
void focusDefault(QWidget* cancel)
{
    // The dialog is not shown yet, so Qt only records the focus and applies it when the window
    // opens. Call this once the button sits in the dialog's widget tree.
    cancel->setFocus(Qt::OtherFocusReason);
}

// Closes `dialog` with `code` if it still exists.
std::function<void()> closeWith(FormModalTemplate* dialog, int code)
{
    // Buttons and scopes keep the returned function, so it holds a guarded pointer instead of the
    // raw one; after the dialog's destruction a call does nothing.
    QPointer<FormModalTemplate> guard(dialog);
    return [guard, code] {
        if (guard) {
            guard->done(code);
        }
    };
}

} // namespace

FormModalTemplate* createDeleteConfirmDialog(QWidget* context, const QString& title, const QString& message,
                                             const std::optional<QString>& okLabel)
{
    auto* inner = new QWidget;
    QVBoxLayout* layout = kitBareColumn(inner);
    auto* scope = new FormSubmitScope(inner);
    FormModalTemplate* dialog = makeDialog(context, title, scope, 260);
    // Enter gets the cancelling code, not the confirming one, so a stray key press cannot start a
    // deletion.
    scope->setOnSubmit(closeWith(dialog, kDialogCancelled));
    auto [ok, cancel] = kitAddDeleteConfirmation(layout, message, okLabel, closeWith(dialog, kDialogConfirmed),
                                                 closeWith(dialog, kDialogCancelled));
    ok->setObjectName(QStringLiteral("confirmButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    focusDefault(cancel);
    return dialog;
}

QCoro::Task<bool> showDeleteConfirmDialog(QWidget* context, QString title, QString message,
                                          std::optional<QString> okLabel)
{
    const int result = co_await KitDialogRunner::run(createDeleteConfirmDialog(context, title, message, okLabel));
    // Only the confirming code 1 gives true: 2 from the cancel button and 0 from a rejected dialog
    // both compare unequal.
    co_return result == kDialogConfirmed;
}

// Message and title have the same type and stand in the opposite order to
// createDeleteConfirmDialog, so swapped arguments compile and simply show up in each other's
// place.
FormModalTemplate* createActionConfirmDialog(QWidget* context, const QString& message, const QString& title,
                                             const std::optional<QString>& okLabel)
{
    auto* inner = new QWidget;
    QVBoxLayout* layout = kitBareColumn(inner);
    auto* scope = new FormSubmitScope(inner);
    FormModalTemplate* dialog = makeDialog(context, title, scope, 220);
    scope->setOnSubmit(closeWith(dialog, kDialogCancelled));

    layout->addWidget(kitCallerText(message));
    layout->addWidget(MySpacing::height(20));
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    QVBoxLayout* column = kitBareColumn(buttons);
    // The confirm label takes the path for caller texts, where the fallback "OK" is used as well,
    // while "cancel" below is looked up as a key.
    auto* ok = new FormOutlinedButton(kitCallerLabel(okLabel.value_or(QStringLiteral("OK")), AppTheme::primaryColor()),
                                      closeWith(dialog, kDialogConfirmed),
                                      FormOutlinedButton::Options{260, std::nullopt, std::nullopt, std::nullopt, 1});
    ok->setObjectName(QStringLiteral("confirmButton"));
    column->addWidget(ok);
    column->addWidget(MySpacing::height(10));
    auto* cancel =
        new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), closeWith(dialog, kDialogCancelled));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    column->addWidget(cancel);
    layout->addLayout(kitCentred(buttons));
    focusDefault(cancel);
    return dialog;
}

QCoro::Task<bool> showActionConfirmDialog(QWidget* context, QString message, QString title,
                                          std::optional<QString> okLabel)
{
    const int result = co_await KitDialogRunner::run(createActionConfirmDialog(context, message, title, okLabel));
    co_return result == kDialogConfirmed;
}

FormModalTemplate* createLoadFailedDialog(QWidget* context, const QString& title, const QString& textKey)
{
    auto* inner = new QWidget;
    QVBoxLayout* layout = kitBareColumn(inner);
    auto* scope = new FormSubmitScope(inner);
    FormModalTemplate* dialog = makeDialog(context, title, scope, 220);
    scope->setOnSubmit(closeWith(dialog, kDialogCancelled));
    // The retry button repeats nothing itself. It closes the dialog with the confirming code, and
    // the caller that receives true has to load again.
    layout->addWidget(new KitLoadFailed(textKey, closeWith(dialog, kDialogConfirmed)));
    layout->addWidget(MySpacing::height(12));
    auto* cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), closeWith(dialog, kDialogCancelled),
                                         FormPrimaryButton::Options{260, std::nullopt, std::nullopt});
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addLayout(kitCentred(cancel));
    focusDefault(cancel);
    return dialog;
}

QCoro::Task<bool> showLoadFailedDialog(QWidget* context, QString title, QString textKey)
{
    const int result = co_await KitDialogRunner::run(createLoadFailedDialog(context, title, textKey));
    co_return result == kDialogConfirmed;
}

FormModalTemplate* createInfoDialog(QWidget* context, const QString& message, const QString& title)
{
    auto* inner = new QWidget;
    QVBoxLayout* layout = kitBareColumn(inner);
    auto* scope = new FormSubmitScope(inner);
    FormModalTemplate* dialog = makeDialog(context, title, scope, 200);
    // One callback serves both Enter and the button, as there is no choice to protect.
    // QDialog::Accepted equals kDialogConfirmed (1), but showInfoDialog discards the code.
    auto close = closeWith(dialog, QDialog::Accepted);
    scope->setOnSubmit(close);
    layout->addWidget(kitCallerText(message));
    layout->addWidget(MySpacing::height(20));
    auto* ok = new FormPrimaryButton(kitCallerLabel(QStringLiteral("OK"), Qt::white), close,
                                     FormPrimaryButton::Options{260, std::nullopt, std::nullopt});
    ok->setObjectName(QStringLiteral("okButton"));
    layout->addLayout(kitCentred(ok));
    return dialog;
}

QCoro::Task<void> showInfoDialog(QWidget* context, QString message, QString title)
{
    co_await KitDialogRunner::run(createInfoDialog(context, message, title));
}

FormModalTemplate* createReactiveDeleteConfirmDialog(QWidget* context, MyController* controller,
                                                     std::function<bool()> isBusy,
                                                     std::function<QCoro::Task<void>(QDialog* dialog)> onConfirm,
                                                     const QString& title, const QString& message,
                                                     const std::optional<QString>& confirmLabel, const QString& id)
{
    // The callbacks below are needed to build the content, and the content is needed to build the
    // dialog, so they cannot capture the dialog directly. They share this empty pointer, which is
    // filled once the dialog exists; until then both do nothing.
    auto guard = std::make_shared<QPointer<FormModalTemplate>>();

    auto confirm = [guard, onConfirm]() {
        QPointer<FormModalTemplate> dialogGuard = *guard;
        if (!dialogGuard || !onConfirm) {
            return;
        }
        // The deletion runs detached; the caller closes the dialog when done.
        auto runDeletion = [](std::function<QCoro::Task<void>(QDialog*)> run,
                              QPointer<FormModalTemplate> target) -> QCoro::Task<void> {
            // Nobody awaits the detached task, so a failure has to end here. It is only logged;
            // the dialog stays open unless the caller's task closed it.
            try {
                co_await run(target.data());
            } catch (const std::exception& e) {
                qWarning() << "deletion failed:" << e.what();
            } catch (...) {
                qWarning() << "deletion failed";
            }
        };
        // The coroutine lambda captures nothing and takes its arguments by value. Both then live
        // in the coroutine frame and survive the return of `confirm`, even if the button drops its
        // callback while the deletion is running.
        detachTask(runDeletion(onConfirm, dialogGuard));
    };
    auto cancel = [guard] {
        if (*guard) {
            (*guard)->done(kDialogCancelled);
        }
    };

    DeleteConfirmContent::Options contentOptions;
    contentOptions.message = message;
    // Calling an empty std::function throws, so a missing `isBusy` counts as not busy, here and in
    // every refresh.
    contentOptions.busy = isBusy ? isBusy() : false;
    contentOptions.onConfirm = confirm;
    contentOptions.onCancel = cancel;
    contentOptions.confirmLabel = confirmLabel;
    auto* content = new DeleteConfirmContent(contentOptions);
    // The scope holds the content so Enter reaches it from any control.
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(content);
    auto* scope = new FormSubmitScope(holder, content->submitAction());

    FormModalTemplate* dialog = makeDialog(context, title, scope, 260);
    *guard = dialog;
    focusDefault(content->cancelButton());

    // submitAction() returns a copy that fits the busy state at that moment, so the scope must be
    // given a new one after each change. setBusy has to come first, or Enter would keep the action
    // of the previous state.
    auto refresh = [content, scope, isBusy] {
        content->setBusy(isBusy ? isBusy() : false);
        scope->setOnSubmit(content->submitAction());
    };
    // Without a controller nothing triggers a refresh, and the busy state read above stays for the
    // dialog's lifetime.
    if (controller) {
        // With the dialog as context the connection ends together with it, so `refresh` does not
        // run on the raw content and scope pointers afterwards. For the id "list", an update
        // naming only "form" is skipped, while one with `all` set refreshes whatever it names.
        QObject::connect(controller, &MyController::viewsUpdated, dialog,
                         [refresh, id](bool all, const QStringList& ids) {
                             if (id.isEmpty() || all || ids.contains(id)) {
                                 refresh();
                             }
                         });
    }
    return dialog;
}
