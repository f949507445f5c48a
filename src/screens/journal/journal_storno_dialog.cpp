/*
 * Builds and runs the dialog that reverses a journal entry. The constructor lays out the warning,
 * the note with documents and the two buttons, and refresh() then gives the buttons and Enter
 * their actions according to the entry's busy state. The red button leads to submit(), which
 * awaits the controller and accepts the dialog on success. The controller's table view calls
 * refresh() again when it updates. After a failed reversal the dialog stays open with its note and
 * document ids.
 */
#include "screens/journal/journal_storno_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions stornoOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_journal_storno_title"));
    options.sizing.width = 320;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 380;
    options.sizing.minHeight = 420;
    return options;
}

} // namespace

JournalStornoDialog::JournalStornoDialog(QWidget* context, WsJournalListController* controller,
                                         StockJournalFull entry)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), stornoOptions())
    , _controller(controller)
    , _entry(std::move(entry))
    , _note(new FormTextController(QString(), this))
{
    setObjectName(QStringLiteral("JournalStornoDialog"));
    // The cast relies on the constructor passing a FormSubmitScope as the body; change both
    // together.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    auto* warning = new MyText(TR_KEY("admin_journal_storno_warning"), MyTextType::bodyMedium);
    warning->setSoftWrap(true);
    column->addWidget(warning);
    column->addSpacing(12);

    QPointer<JournalStornoDialog> self(this);
    OperationNoteWithDocuments::Options options;
    options.productModel = _entry.productModel;
    options.productArticle = _entry.productArticle;
    options.productName = _entry.productName;
    options.label = TR_KEY("admin_journal_note");
    options.minLines = 3;
    options.maxLines = 3;
    _block = new OperationNoteWithDocuments(
        _note, {},
        [self](QStringList ids) {
            if (self) {
                self->_documentIds = ids;
            }
        },
        options);
    column->addWidget(_block);
    column->addSpacing(20);

    // Both buttons start without an action, which refresh() supplies at the end of the
    // constructor.
    _storno = new FormTextActionButton(kitKeyLabel(TR_KEY("admin_journal_cancel_entry"), kitDestructiveColor), {},
                                       kitDestructiveColor);
    _storno->setObjectName(QStringLiteral("journalStornoButton"));
    auto* end = new QHBoxLayout;
    end->setContentsMargins(0, 0, 0, 0);
    end->addStretch();
    end->addWidget(_storno);
    column->addLayout(end);
    column->addSpacing(10);
    _cancel = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), {}, FormPrimaryButtonOptions{.width = 260});
    column->addLayout(kitCentred(_cancel));

    if (_controller) {
        _controller->addView(this, [self] {
            if (self) {
                self->refresh();
            }
        }, WsJournalListController::kTableView);
    }
    // Has to come after the block, the scope and both buttons exist, since it uses all of them. It
    // also shows an entry that is already busy when the dialog opens.
    refresh();
    _cancel->setFocus(Qt::OtherFocusReason);
}

// Answers false once the controller is gone, so submit() tests the controller separately.
bool JournalStornoDialog::isBusy() const { return _controller && _controller->isEntryBusy(_entry.id); }

void JournalStornoDialog::refresh()
{
    QPointer<JournalStornoDialog> self(this);
    const bool busy = isBusy();
    auto run = [self] {
        // Asks again at the click, because the busy value above is only as fresh as the last
        // refresh.
        if (self && !self->isBusy()) {
            detachTask(self->submit());
        }
    };
    // Typed as std::function so that both arms of the conditionals below have the same type.
    const std::function<void()> cancel = [self] {
        if (self) {
            self->reject();
        }
    };
    _block->setEnabled(!busy);
    _storno->setLoading(busy);
    _storno->setAction(busy ? std::function<void()>() : std::function<void()>(run));
    _cancel->setAction(busy ? std::function<void()>() : cancel);
    // Enter does what the highlighted cancel button says; only the red
    // action reverses the entry.
    _scope->setOnSubmit(busy ? std::function<void()>() : cancel);
}

QCoro::Task<void> JournalStornoDialog::submit()
{
    if (!_controller || isBusy()) {
        co_return;
    }
    QPointer<JournalStornoDialog> self(this);
    const QString trimmed = _note->text().trimmed();
    // A note of blanks only is sent as no note, and " damaged " as "damaged".
    const std::optional<QString> note = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    const std::optional<QStringList> ids = documentIdsOrNull(_documentIds);
    const bool ok = co_await _controller->stornoEntry(_entry.id, ids, note);
    // The dialog may have been closed or destroyed during the await, so self is tested before any
    // member is used.
    if (ok && self && self->isVisible()) {
        self->accept();
    }
}

QCoro::Task<void> showJournalStornoDialog(QWidget* context, WsJournalListController* controller,
                                          StockJournalFull entry)
{
    co_await KitDialogRunner::run(new JournalStornoDialog(context, controller, std::move(entry)));
}

#include "moc_journal_storno_dialog.cpp"
