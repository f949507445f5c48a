#pragma once

#include "domain/stocks/stock_journal_full.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

class FormPrimaryButton;
class FormSubmitScope;
class FormTextActionButton;
class FormTextController;
class OperationNoteWithDocuments;
class WsJournalListController;

// Reverses one journal entry with an optional note and new documents. Its
// default button is cancel: focused when it opens, and what Enter does;
// only the red action reverses. It follows the controller's table view:
// while the entry's reversal runs, the note, the documents, both buttons
// and Enter do nothing.
class JournalStornoDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    JournalStornoDialog(QWidget* context, WsJournalListController* controller, StockJournalFull entry);

    bool isBusy() const;
    FormTextController* note() const { return _note; }
    const QStringList& documentIds() const { return _documentIds; }
    OperationNoteWithDocuments* noteBlock() const { return _block; }
    FormTextActionButton* stornoButton() const { return _storno; }
    FormPrimaryButton* cancelButton() const { return _cancel; }

    // Sends the reversal; closes the dialog when the controller says it worked.
    QCoro::Task<void> submit();

private:
    void refresh();

    QPointer<WsJournalListController> _controller;
    StockJournalFull _entry;
    FormTextController* _note;
    QStringList _documentIds;
    FormSubmitScope* _scope = nullptr;
    OperationNoteWithDocuments* _block = nullptr;
    FormTextActionButton* _storno = nullptr;
    FormPrimaryButton* _cancel = nullptr;
};

// Completes when the dialog is closed.
QCoro::Task<void> showJournalStornoDialog(QWidget* context, WsJournalListController* controller,
                                          StockJournalFull entry);
