/*
 * Prepares a QFileDialog from the options, awaits it through the dialog runner and turns its
 * outcome into paths. Both public calls follow the same path: make the dialog, set its modes, then
 * run it. Cancelling and losing the dialog both end as an empty result.
 */
#include "ui/kit/kit_file_dialog.h"

#include "ui/kit/kit_dialog_runner.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

QFileDialog* KitFileDialog::make(QWidget* parent, const Options& options)
{
    auto* dialog = new QFileDialog(parent, options.title);
    dialog->setObjectName(objectName);
    if (!options.directory.isEmpty()) {
        dialog->setDirectory(options.directory);
    }
    if (!options.nameFilter.isEmpty()) {
        dialog->setNameFilter(options.nameFilter);
    }
    return dialog;
}

QCoro::Task<QStringList> KitFileDialog::run(QFileDialog* dialog)
{
    // The dialog can be destroyed while the coroutine is suspended; the guard then reads null
    // where the raw pointer would dangle.
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await KitDialogRunner::run(dialog);
    // The runner deletes the dialog later: its choice is still there.
    if (result != QDialog::Accepted || !guard) {
        co_return QStringList();
    }
    co_return guard->selectedFiles();
}

QCoro::Task<QStringList> KitFileDialog::chooseToOpen(QWidget* parent, bool multiple, Options options)
{
    QFileDialog* dialog = make(parent, options);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    co_return co_await run(dialog);
}

QCoro::Task<QString> KitFileDialog::chooseToSave(QWidget* parent, Options options)
{
    QFileDialog* dialog = make(parent, options);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!options.proposedName.isEmpty()) {
        dialog->selectFile(options.proposedName);
    }
    const QStringList chosen = co_await run(dialog);
    // first() must not be called on an empty list, which is what a cancelled dialog gives.
    co_return chosen.isEmpty() ? QString() : chosen.first();
}
