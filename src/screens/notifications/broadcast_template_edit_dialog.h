#pragma once

#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/broadcast_template_input.h"
#include "screens/notifications/broadcast_form_dialog.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class FormTextController;

// Creates or edits a broadcast template: name, English and Russian title
// and body, an optional audience, platforms and version. Save checks the
// input and hands it to the save callback; the dialog closes only when the
// template was stored.
class BroadcastTemplateEditDialog : public BroadcastFormDialog {
    Q_OBJECT
public:
    using SaveCallback = std::function<QCoro::Task<bool>(BroadcastTemplateInput input)>;

    BroadcastTemplateEditDialog(QWidget *context, SaveCallback onSave, std::optional<BroadcastTemplate> initial,
                                bool root);

    FormTextController *name() const { return _name; }

    QCoro::Task<void> save() override;
    BroadcastTemplateInput buildInput() const;

private:
    SaveCallback _onSave;
    FormTextController *_name;
};

QCoro::Task<void> showBroadcastTemplateEditDialog(QWidget *context, BroadcastTemplateEditDialog::SaveCallback onSave,
                                                  std::optional<BroadcastTemplate> initial, bool root);
