#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

#include <memory>

class PickedFile;
class VesperConverterController;
class QVBoxLayout;
class QFrame;

// Choose one ".json" export (dialog or drag and drop) and convert it. The
// dialog closes after the conversion, whether it succeeded or not.
class VesperUploadDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    VesperUploadDialog(QWidget* context, VesperConverterController* controller);

    bool dragging() const { return _dragging; }
    // Takes the first dropped file when it is a ".json" file and starts
    // reading it (the chosen file changes when the bytes are in); false
    // otherwise.
    bool acceptDroppedFiles(const QList<QString>& localPaths);
    // The file dialog (the registry's picker when there is one).
    QCoro::Task<void> pickFile();
    // Reads a picked or dropped file as every picked file is read (several
    // routes and attempts, off the UI thread) and makes it the chosen file;
    // a failed read keeps the chosen file and says why.
    QCoro::Task<void> readChosenFile(std::shared_ptr<PickedFile> file);
    QCoro::Task<void> convertAndSave();
    QFrame* dropZone() const { return _zone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setDragging(bool dragging);

    VesperConverterController* _controller;
    bool _dragging = false;
    quint64 _readTicket = 0;
    QFrame* _zone;
    QVBoxLayout* _host;
    QWidget* _content = nullptr;
};
