/*
 * A button that shows how many documents an operation holds and opens the documents dialog to edit
 * them. The id list is the one state that matters: the label is derived from it, so a change of
 * the list is followed by a rebuild that replaces the inner button. The dialog's answer is taken
 * over only when it was confirmed and differs from the present list.
 */
#include "screens/shared/documents/documents_attach_button.h"

#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/documents/documents_dialog.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/my_text.h"

#include <QPointer>
#include <QVBoxLayout>

DocumentsAttachButton::DocumentsAttachButton(QStringList ids, std::function<void(QStringList)> onChanged, bool enabled,
                                             std::optional<QString> productModel,
                                             std::optional<QString> productArticle,
                                             std::optional<QString> productName, QWidget* parent)
    : QWidget(parent)
    , _ids(std::move(ids))
    , _onChanged(std::move(onChanged))
    , _enabled(enabled)
    , _model(std::move(productModel))
    , _article(std::move(productArticle))
    , _name(std::move(productName))
{
    kitBareColumn(this);
    rebuild();
}

void DocumentsAttachButton::setIds(const QStringList& ids)
{
    // Does not call the change callback: the caller that sets the ids already knows them.
    _ids = ids;
    rebuild();
}

QString DocumentsAttachButton::labelText() const
{
    if (_ids.isEmpty()) {
        return LocalizationExtension::key(TR_KEY("ws_document_title"));
    }
    return LocalizationExtension::key(TR_KEY("ws_document_draft_count"),
                                      {{QStringLiteral("count"), QString::number(_ids.size())}});
}

void DocumentsAttachButton::rebuild()
{
    // Deleting the old button also takes it out of the layout; on the first call the pointer is
    // null and this does nothing.
    delete _button;
    QPointer<DocumentsAttachButton> self(this);
    _button = new FormTextActionButton(kitCallerLabel(labelText(), QColor::fromRgba(0xFF1E88E5)),
                                       [self] {
                                           if (self) {
                                               self->open();
                                           }
                                       });
    _button->setEnabled(_enabled);
    layout()->addWidget(_button);
}

void DocumentsAttachButton::open()
{
    if (!_enabled) {
        return;
    }
    QPointer<DocumentsAttachButton> self(this);
    DocumentsDialogArgs args;
    args.initialDocumentIds = _ids;
    args.productModel = _model;
    args.productArticle = _article;
    args.productName = _name;
    args.showContinue = true;
    // The pointer and the arguments are passed as parameters, which the coroutine frame keeps.
    // Captures would die with the temporary lambda at the first suspension.
    detachTask([](QPointer<DocumentsAttachButton> self, DocumentsDialogArgs args) -> QCoro::Task<void> {
        const auto result = co_await showDocumentsDialog(self, std::move(args));
        // No result means the dialog was cancelled, so the ids stay.
        if (self && result && *result != self->_ids) {
            self->_ids = *result;
            self->rebuild();
            if (self->_onChanged) {
                self->_onChanged(*result);
            }
        }
    }(self, std::move(args)));
}

#include "moc_documents_attach_button.cpp"
