#pragma once

#include "domain/billing/balance_transaction.h"
#include "screens/workspaces/workspace_local_list_dialog.h"

#include <QList>

// A workspace's latest balance transactions, searchable, read-only. When
// the service holds more than were loaded, a note says so.
class WorkspaceTransactionsDialog : public WorkspaceLocalListDialog
{
    Q_OBJECT

public:
    WorkspaceTransactionsDialog(QWidget* context, QList<BalanceTransaction> transactions, bool hasMore = false);

    const QList<BalanceTransaction>& shownTransactions() const { return _shown; }
    // The lines under a row's title: balance after, reference, e-mail,
    // receipt and time (those present); the description comes last.
    static QStringList transactionLines(const BalanceTransaction& tx);

protected:
    qsizetype filterRows(const QString& text) override;
    qsizetype totalRows() const override { return _all.size(); }
    void fillRows(QListWidget* list) override;

private:
    QList<BalanceTransaction> _all;
    QList<BalanceTransaction> _shown;
};

QCoro::Task<void> showWorkspaceTransactionsDialog(QWidget* context, QList<BalanceTransaction> transactions,
                                                  bool hasMore = false);
