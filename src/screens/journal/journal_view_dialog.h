#pragma once

#include "domain/stocks/stock_journal_full.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>

// Every field of one journal entry, read-only, with buttons to the
// documents of the entry and of the stock operation it belongs to.
class JournalViewDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    JournalViewDialog(QWidget* context, StockJournalFull entry);

    // The field rows as shown: label key and value text, in order.
    static QList<std::pair<QString, QString>> fieldRows(const StockJournalFull& entry);
    // One line per document: name, " · " type, " · " size (when above 0).
    static QString documentsText(const QList<Document>& documents);

    QCoro::Task<void> openEntryDocuments();
    QCoro::Task<void> openOperationDocuments();

private:
    JournalViewDialog(QWidget* context, StockJournalFull entry, std::shared_ptr<QPointer<JournalViewDialog>> self);
    void buildBody();

    StockJournalFull _entry;
};

// Opens the view of `entry` and returns at once.
void showJournalViewDialog(QWidget* context, const StockJournalFull& entry);
