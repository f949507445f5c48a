#pragma once

#include "ui/kit/form_modal_template.h"

#include <functional>

class FormPrimaryButton;
class FormSubmitScope;

// The form window in which one linked item is created or edited: the
// fields, then, centred and 260 px wide, a save button (showing its ring
// and doing nothing while saving) and a cancel button. Enter saves.
class LinkedItemFormScaffold : public FormModalTemplate
{
    Q_OBJECT

public:
    struct Params
    {
        QString title;
        QList<QWidget*> fields;
        bool saving = false;
        std::function<void()> onSave;
        std::function<void()> onCancel;
        double maxWidth = 440;
        double minWidth = 380;
        double minHeight = 360;
    };

    LinkedItemFormScaffold(QWidget* context, Params params);

    void setSaving(bool saving);
    bool isSaving() const { return _saving; }
    FormPrimaryButton* saveButton() const { return _save; }

private:
    static QWidget* makeBody(const Params& params);

    std::function<void()> _onSave;
    FormPrimaryButton* _save = nullptr;
    FormSubmitScope* _scope = nullptr;
    bool _saving = false;
};
