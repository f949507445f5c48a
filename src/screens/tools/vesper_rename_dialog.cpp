/*
 * Edits the name of one conversion in a small modal form. Enter and the save button both lead to
 * save(), which sends the trimmed text to the controller and closes the dialog when that succeeds.
 * The _saving flag is shared by submit, save and cancel: while a request is awaited, none of them
 * does anything.
 */
#include "screens/tools/vesper_rename_dialog.h"

#include "core/files/document_filename.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/tools/vesper_converter_controller.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions renameOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("tools_converter_edit_name_title"));
    options.sizing.maxWidth = 480;
    options.sizing.minWidth = 400;
    options.sizing.minHeight = 260;
    return options;
}

} // namespace

VesperRenameDialog::VesperRenameDialog(QWidget* context, VesperConverterController* controller,
                                       const VesperConversion& conversion)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), renameOptions())
    , _controller(controller)
    , _id(conversion.id)
{
    // The cast holds because the base class was given a FormSubmitScope as its body just above.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<VesperRenameDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->_saving) {
            detachTask(self->save());
        }
    });
    auto* column = kitBareColumn(scope->child());
    auto* label = new MyText(TR_KEY("tools_converter_name_label"));
    label->setFontWeight(500);
    column->addWidget(label);
    column->addSpacing(8);
    // A conversion without a name starts from its source file's name, passed through
    // documentFilenameStem.
    const QString initial =
        conversion.name.isEmpty() ? documentFilenameStem(conversion.sourceFilename) : conversion.name;
    _edit = new QLineEdit(initial);
    _edit->setObjectName(QStringLiteral("conversionName"));
    column->addWidget(_edit);
    column->addSpacing(20);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    buttonColumn->addWidget(new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), [self] {
        if (self && !self->_saving) {
            detachTask(self->save());
        }
    }));
    buttonColumn->addSpacing(10);
    // fromRgba keeps the alpha byte, so the leading FF is needed for an opaque colour.
    buttonColumn->addWidget(new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)), [self] {
        if (self && !self->_saving) {
            self->reject();
        }
    }, FormOutlinedButton::Options{260}));
    column->addLayout(kitCentred(buttons));
    // Runs once control is back in the event loop. With the dialog as context, the call is dropped
    // if the dialog goes first. end(false) puts the cursor after the text without selecting it.
    QTimer::singleShot(0, this, [this] {
        _edit->setFocus();
        _edit->end(false);
    });
}

QCoro::Task<void> VesperRenameDialog::save()
{
    const QString name = _edit->text().trimmed();
    // A name of blanks trims to empty and sends nothing.
    if (name.isEmpty() || _saving) {
        co_return;
    }
    QPointer<VesperRenameDialog> self(this);
    _saving = true;
    _edit->setEnabled(false);
    const bool ok = co_await _controller->updateConversionName(_id, name);
    // The dialog can be destroyed during the await, so no member is touched before this check.
    if (!self) {
        co_return;
    }
    _saving = false;
    _edit->setEnabled(true);
    if (ok) {
        accept();
    }
}

#include "moc_vesper_rename_dialog.cpp"
