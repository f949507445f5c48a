#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The platform's file dialogs without a nested event loop: the dialog is
// opened with open() and run through KitDialogRunner, so it is owned like
// any other dialog of the session (the end of the session closes it) and
// the caller awaits the choice. A dialog closed with its parent or with the
// session gives nothing, as when the user cancels.
class KitFileDialog
{
public:
    struct Options {
        // Translated; the platform's own title when empty.
        QString title;
        // The folder shown first; the current one when empty.
        QString directory;
        // The file name proposed for a save.
        QString proposedName;
        // The dialog's filters ("Excel (*.xlsx)", "*.csv"); any file when empty.
        QString nameFilter;
    };

    // The files chosen to open: one, or any number with `multiple`; empty
    // when none was chosen.
    static QCoro::Task<QStringList> chooseToOpen(QWidget* parent, bool multiple, Options options);
    // The path chosen to save to; empty when none was chosen.
    static QCoro::Task<QString> chooseToSave(QWidget* parent, Options options);

    // The object name every file dialog made here carries.
    static inline const QString objectName = QStringLiteral("KitFileDialog");

private:
    static QFileDialog* make(QWidget* parent, const Options& options);
    static QCoro::Task<QStringList> run(QFileDialog* dialog);
};
