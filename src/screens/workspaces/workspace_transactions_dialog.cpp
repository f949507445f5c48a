/*
 * Shows balance transactions as a searchable list of rows, each with a coloured kind chip, the
 * amount and detail lines. The constructor keeps the full list, adds a note when more exist, and
 * then starts the base list. filterRows stores the matches in _shown, and fillRows turns those
 * into widgets, with transactionLines supplying the text and so the height of each row.
 */
#include "screens/workspaces/workspace_transactions_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_billing_texts.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QListWidget>

using namespace WorkspaceBillingTexts;

WorkspaceTransactionsDialog::WorkspaceTransactionsDialog(QWidget* context, QList<BalanceTransaction> transactions,
                                                         bool hasMore)
    : WorkspaceLocalListDialog(context, TR_KEY("workspace_transactions_btn"), true), _all(std::move(transactions))
{
    setObjectName(QStringLiteral("WorkspaceTransactionsDialog"));
    if (hasMore) {
        setNote(kitTranslate(TR_KEY("workspace_transactions_cut_note")));
    }
    // Called last, when _all and the note are in place.
    start();
}

// The balance line is added without a check, so the result has at least one line; the others need
// a value that is present and not empty, or a valid date.
QStringList WorkspaceTransactionsDialog::transactionLines(const BalanceTransaction& tx)
{
    QStringList lines;
    auto add = [&lines](const QString& key, const QString& value) {
        lines << kitTranslate(key) + QStringLiteral(": ") + value;
    };
    add(TR_KEY("tx_balance_label"), tx.balanceAfter);
    if (tx.referenceId && !tx.referenceId->isEmpty()) {
        add(TR_KEY("tx_id_label"), *tx.referenceId);
    }
    if (tx.email && !tx.email->isEmpty()) {
        add(TR_KEY("tx_email_label"), *tx.email);
    }
    if (tx.receipt && !tx.receipt->isEmpty()) {
        add(TR_KEY("tx_receipt_label"), *tx.receipt);
    }
    if (tx.createdAt && tx.createdAt->isValid()) {
        add(TR_KEY("tx_date_label"), fmtDtFull(*tx.createdAt));
    }
    // The description text is built from the type as well as the stored description, and is
    // skipped when nothing comes out.
    if (const auto text = formatTxDescription(tx.description, tx.type); text && !text->isEmpty()) {
        add(TR_KEY("tx_description_label"), *text);
    }
    return lines;
}

qsizetype WorkspaceTransactionsDialog::filterRows(const QString& text)
{
    // Searches _all each time, not the previous result, so deleting part of the text widens the
    // list again.
    _shown = filterTransactions(_all, text);
    return _shown.size();
}

void WorkspaceTransactionsDialog::fillRows(QListWidget* list)
{
    for (const BalanceTransaction& tx : _shown) {
        // Every type other than the exact "topup" gets the down arrow and the orange.
        const bool topUp = tx.type == QLatin1String("topup");
        const QColor color = QColor::fromRgba(topUp ? 0xFF43A047 : 0xFFEF6C00);
        auto* title = new QWidget;
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(8);
        titleRow->addWidget(workspaceChip(transactionKindLabel(tx.type), color, 40, 6));
        auto* amount = MyText::data(tx.amount);
        amount->setFontWeight(600);
        titleRow->addWidget(amount);
        titleRow->addStretch();
        const QStringList lines = transactionLines(tx);
        const bool described = formatTxDescription(tx.description, tx.type).has_value();
        auto* row = makeRow(topUp ? QStringLiteral("⬆") : QStringLiteral("⬇"), color, title, lines, std::nullopt,
                            nullptr, described);
        // The height grows with the text: two lines without a description give 34 + 36 = 70, and
        // three lines with one give 34 + 54 + 18 = 106. A new line in transactionLines is counted
        // by itself.
        addRow(list, row, 34 + 18 * int(lines.size()) + (described ? 18 : 0));
    }
}

QCoro::Task<void> showWorkspaceTransactionsDialog(QWidget* context, QList<BalanceTransaction> transactions,
                                                  bool hasMore)
{
    auto* dialog = new WorkspaceTransactionsDialog(context, std::move(transactions), hasMore);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_transactions_dialog.cpp"
