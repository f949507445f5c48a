/*
 * Asks for a document's new name in a modal form, with the stem in the field and the extension
 * beside it. The submit scope and the save button both lead to submit(), which either shows an
 * error and leaves the dialog open or stores the stem and accepts. showRenameDocumentDialog()
 * takes the stem on acceptance, so a cancelled dialog gives no value.
 */
#include "screens/shared/documents/rename_document_dialog.h"

#include "core/files/document_filename.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions renameOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("ws_document_rename_title"));
    options.sizing.maxWidth = 440;
    options.sizing.minWidth = 380;
    options.sizing.minHeight = 280;
    return options;
}

} // namespace

RenameDocumentDialog::RenameDocumentDialog(QWidget* context, const QString& currentFileName)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), renameOptions())
    , _current(currentFileName)
{
    // The cast relies on the initialiser above passing a FormSubmitScope as the body; change the
    // two together.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<RenameDocumentDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            self->submit();
        }
    });
    auto* column = kitBareColumn(scope->child());
    auto* label = new MyText(TR_KEY("ws_document_rename_label"), MyTextType::bodyMedium);
    label->setFontWeight(500);
    column->addWidget(label);
    column->addSpacing(8);
    auto* row = new QHBoxLayout;
    _edit = new QLineEdit(documentFilenameStem(currentFileName));
    _edit->setPlaceholderText(kitTranslate(TR_KEY("ws_document_rename_hint")));
    row->addWidget(_edit, 1);
    const QString ext = documentFilenameExtension(currentFileName);
    if (!ext.isEmpty()) {
        row->addWidget(MyText::data(ext));
    }
    column->addLayout(row);
    if (!ext.isEmpty()) {
        // The placeholder is filled in after the translation, so each translation has to keep
        // "{ext}" as it stands for the extension to appear.
        auto* help = MyText::data(kitTranslate(TR_KEY("ws_document_rename_extension")).replace(QStringLiteral("{ext}"), ext),
                                  MyTextType::bodySmall);
        help->setMuted(true);
        column->addSpacing(4);
        column->addWidget(help);
    }
    _error = new MyText(QString(), MyTextType::bodySmall);
    _error->setColor(kitDestructiveColor);
    _error->hide();
    column->addWidget(_error);
    // The error speaks of the text last submitted, so the first edit after it hides it until the
    // next submit.
    connect(_edit, &QLineEdit::textEdited, this, [this] { _error->hide(); });
    column->addSpacing(20);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    buttonColumn->addWidget(new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), [self] {
        if (self) {
            self->submit();
        }
    }));
    buttonColumn->addSpacing(10);
    buttonColumn->addWidget(new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)), [self] {
        if (self) {
            self->reject();
        }
    }, FormOutlinedButton::Options{260}));
    column->addLayout(kitCentred(buttons));
    _edit->setFocus();
}

QString RenameDocumentDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden, whereas isVisible() would also be
    // false while the dialog is not on screen.
    return _error->isHidden() ? QString() : _error->text();
}

void RenameDocumentDialog::submit()
{
    // No value means that the text was refused: the dialog stays open and `_stem` stays unset.
    const auto stem = documentFilenameUpdatePayload(_edit->text(), _current);
    if (!stem) {
        _error->setText(TR_KEY("ws_document_rename_invalid_ext"));
        _error->show();
        return;
    }
    // Must come before accept(), which emits the signal whose handler reads newStem().
    _stem = stem;
    accept();
}

QCoro::Task<std::optional<QString>> showRenameDocumentDialog(QWidget* context, QString currentFileName)
{
    auto* dialog = new RenameDocumentDialog(context, currentFileName);
    QPointer<RenameDocumentDialog> guard(dialog);
    std::optional<QString> stem;
    // Copied out during the signal, so the result does not depend on the dialog outliving its run.
    // The reference to `stem` holds because the coroutine's frame lasts across the await.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &stem] { stem = dialog->newStem(); });
    co_await KitDialogRunner::run(dialog);
    co_return stem;
}

#include "moc_rename_document_dialog.cpp"
