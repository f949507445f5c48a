/*
 * Stacks the documents button, a caption and a note field, and copies what the user types into the
 * caller's text controller. The flow is one way: the controller's text is read once, at
 * construction, and a later change made to it elsewhere does not reach the field. `maxLines`
 * decides whether the field is a single-line or a multi-line edit.
 */
#include "screens/shared/documents/operation_note_with_documents.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "screens/shared/documents/documents_attach_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

OperationNoteWithDocuments::OperationNoteWithDocuments(FormTextController* note, QStringList documentIds,
                                                       std::function<void(QStringList)> onDocumentIdsChanged,
                                                       Options options, QWidget* parent)
    : QWidget(parent)
{
    auto* column = kitBareColumn(this);
    _button = new DocumentsAttachButton(std::move(documentIds), std::move(onDocumentIdsChanged), options.enabled,
                                        options.productModel, options.productArticle, options.productName);
    column->addWidget(_button, 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto* label = new MyText(options.label.value_or(TR_KEY("ws_stock_note")));
    label->setFontWeight(600);
    column->addWidget(label);
    column->addSpacing(8);
    const QString hint = kitTranslate(TR_KEY("ws_stock_note_placeholder"));
    // The controller is the caller's and may be destroyed first; the edits then go nowhere, as
    // they do when `note` is null.
    QPointer<FormTextController> controller(note);
    if (options.maxLines <= 1) {
        auto* edit = new QLineEdit(note ? note->text() : QString());
        edit->setPlaceholderText(hint);
        // textEdited reports the user's edits only, so a setText() on the field is not passed on.
        connect(edit, &QLineEdit::textEdited, this, [controller](const QString& t) {
            if (controller) {
                controller->setText(t);
            }
        });
        _field = edit;
    } else {
        auto* edit = new QPlainTextEdit(note ? note->text() : QString());
        edit->setPlaceholderText(hint);
        const int line = QFontMetrics(edit->font()).lineSpacing();
        // With the defaults of 4 and 5 lines and a line spacing of 20 px, the height stays between
        // 104 and 124 px.
        edit->setMinimumHeight(options.minLines * line + 24);
        edit->setMaximumHeight(options.maxLines * line + 24);
        // textChanged carries no text and also follows changes made by code; the comparison keeps
        // an equal text from being set again.
        connect(edit, &QPlainTextEdit::textChanged, this, [controller, edit] {
            if (controller && controller->text() != edit->toPlainText()) {
                controller->setText(edit->toPlainText());
            }
        });
        _field = edit;
    }
    // A filled field without an outline, as the dialogs' other fields, with
    // the kit's focus frame.
    KitFieldStyle::apply(_field, QLatin1String(_field->metaObject()->className()), [] {
        // Read inside the callback, so that each call of it takes the palette of that moment.
        const KitPalette pal = KitPalette::current();
        KitFieldStyle::Look look;
        look.fill = pal.fieldFill.name();
        look.paddingX = 6;
        look.paddingY = 4;
        look.more = QStringLiteral("color: %1;").arg(pal.contentText.name());
        return look;
    });
    _field->setEnabled(options.enabled);
    column->addWidget(_field);
}

#include "moc_operation_note_with_documents.cpp"
