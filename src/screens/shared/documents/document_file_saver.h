#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// Saves downloaded bytes where the user chooses. The proposed name is
// reduced to a plain file name first (a name from the service may carry a
// path); the file is written through QSaveFile, so a failed save leaves no
// half file. The save dialog carries `title` (already translated; the
// platform's own title when empty) and runs without a nested event loop
// (KitFileDialog): the caller awaits it, and `parent` may be gone when it
// returns. Gives false when the user cancels or the dialog was closed
// with its parent or the session (nothing is written then); throws
// std::runtime_error when the file cannot be written.
class DocumentFileSaver
{
public:
    static QCoro::Task<bool> save(QWidget* parent, QByteArray bytes, QString proposedName, QString title = QString());
    // The proposed name as a plain file name: the part after the last "/"
    // or "\", without control and reserved characters; "file" when blank.
    static QString plainFileName(const QString& name);
    // Tests answer the save dialog with a path (empty: cancelled); they are
    // given what the dialog would propose and its title.
    static std::function<QString(const QString& proposed, const QString& title)>& choosePathForTests();
};
