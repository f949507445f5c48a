/*
 * Declares a modal whose save coroutine trims the edited name and sends it through the controller
 * under the stored id.
 */
#pragma once

#include "domain/converter/vesper_conversion.h"
#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

class QLineEdit;
class VesperConverterController;

// Renames one conversion; Enter saves. Stays open when the save fails.
class VesperRenameDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    VesperRenameDialog(QWidget* context, VesperConverterController* controller, const VesperConversion& conversion);

    QLineEdit* edit() const { return _edit; }
    QCoro::Task<void> save();

private:
    VesperConverterController* _controller;
    QString _id;
    QLineEdit* _edit;
    // Set while a save is awaited; submit and cancel do nothing until it clears.
    bool _saving = false;
};
