#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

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
    // Takes the first dropped file when it is a ".json" file; false otherwise.
    bool acceptDroppedFiles(const QList<QString>& localPaths);
    QCoro::Task<void> pickFile();
    QCoro::Task<void> convertAndSave();
    QFrame* dropZone() const { return _zone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setDragging(bool dragging);

    VesperConverterController* _controller;
    bool _dragging = false;
    QFrame* _zone;
    QVBoxLayout* _host;
    QWidget* _content = nullptr;
};
