/*
 * Assembles the form's body before the window exists, hands it to the base template, then finds
 * the buttons and the submit scope again inside the finished window. From there setSaving() is the
 * one switch for what save, cancel and submit do, and the constructor ends with it to bring them
 * all to the initial state.
 */
#include "ui/kit/linked_item_form_scaffold.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/my_spacing.h"
#include "ui/kit/my_text.h"

#include <QVBoxLayout>

namespace {

FormModalTemplate::Options optionsOf(const LinkedItemFormScaffold::Params& params)
{
    FormModalTemplate::Options options;
    options.title = params.title;
    options.sizing = FormModalSizing{params.maxWidth, params.minWidth, std::nullopt, params.minHeight, 0.9};
    return options;
}

} // namespace

// Static because it runs while the base class is still being initialised, when no member of this
// class may be touched. The fields become children of the body, so the form takes them over.
QWidget* LinkedItemFormScaffold::makeBody(const Params& params)
{
    auto* inner = new QWidget;
    QVBoxLayout* column = kitBareColumn(inner);
    for (QWidget* field : params.fields) {
        column->addWidget(field);
    }
    column->addWidget(MySpacing::height(20));
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    QVBoxLayout* stack = kitBareColumn(buttons);
    auto* save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), params.onSave,
                                 FormPrimaryButton::Options{260});
    save->setObjectName(QStringLiteral("saveButton"));
    stack->addWidget(save);
    stack->addWidget(MySpacing::height(10));
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)),
                                          params.onCancel, FormOutlinedButton::Options{260});
    cancel->setObjectName(QStringLiteral("cancelButton"));
    stack->addWidget(cancel);
    column->addLayout(kitCentred(buttons));
    // The scope wraps the fields and the buttons and shares the save button's callback.
    return new FormSubmitScope(inner, params.onSave);
}

LinkedItemFormScaffold::LinkedItemFormScaffold(QWidget* context, Params params)
    : FormModalTemplate(context, makeBody(params), optionsOf(params))
    , _onSave(params.onSave)
    , _onCancel(params.onCancel)
{
    // The lookups depend on the object names given in makeBody(); renaming one there leaves a null
    // pointer that setSaving() would use.
    _save = findChild<FormPrimaryButton*>(QStringLiteral("saveButton"));
    _cancel = findChild<FormOutlinedButton*>(QStringLiteral("cancelButton"));
    _scope = findChild<FormSubmitScope*>();
    // The button was built with the caller's empty callback; the setSaving() call below gives it
    // this default when the form does not start in saving.
    if (!_onCancel) {
        _onCancel = [this] { reject(); };
    }
    setSaving(params.saving);
}

void LinkedItemFormScaffold::setSaving(bool saving)
{
    _saving = saving;
    _save->setLoading(saving);
    if (!saving) {
        _save->setAction(_onSave);
    }
    // An empty function turns cancel and submit off while saving; both get their stored callbacks
    // back when it ends.
    _cancel->setAction(saving ? std::function<void()>() : _onCancel);
    _scope->setOnSubmit(saving ? std::function<void()>() : _onSave);
}

#include "moc_linked_item_form_scaffold.cpp"
