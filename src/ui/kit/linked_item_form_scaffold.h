#pragma once

#include "ui/kit/form_modal_template.h"

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;

// The form window in which one linked item is created or edited: the
// fields, then, centred and 260 px wide, a save button (showing its ring
// and doing nothing while saving) and a cancel button (closing the form
// unless `onCancel` says otherwise; nothing while saving). Enter saves.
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
    std::function<void()> _onCancel;
    FormPrimaryButton* _save = nullptr;
    FormOutlinedButton* _cancel = nullptr;
    FormSubmitScope* _scope = nullptr;
    bool _saving = false;
};
