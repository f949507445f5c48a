#pragma once

#include "domain/workspaces/workspace_detail.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table_state_manager.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "screens/workspaces/workspace_list_controller.h"

enum class WorkspaceTableMode { user, admin };

// The server-paged grid of workspaces of both workspace lists: status chips
// with the low-balance mark, tariff and expiry, balance, price, member limit
// and count, creation time, and the row buttons of the mode.
class WorkspacesTableBox : public ListTableBox
{
    Q_OBJECT

public:
    using Action = std::function<void(const Workspace&)>;
    struct Actions {
        Action onConnect, onEdit, onBlock, onUnblock, onDelete, onBillingBlock, onBillingActivate;
    };

    WorkspacesTableBox(WorkspaceListController* controller, WorkspaceTableMode mode, Actions actions,
                       QWidget* parent = nullptr);

    static inline const QString tableId = QStringLiteral("workspace_list_table_v1");

    // "adm_block", "deleted", "fin_block" or "active", then "low_balance".
    static QStringList statusCodes(const WorkspaceDetail& detail, const QDateTime& now);
    static bool needsBalanceTopUp(const WorkspaceDetail& detail, const QDateTime& now);
    static QString formatDateTime(const std::optional<QDateTime>& time);
    static QString formatTariffExpires(const std::optional<QDateTime>& time);
    static GenericTableRow buildRowForWorkspace(const WorkspaceDetail& detail, bool selected, const QDateTime& now);
    // The label key of a status code; none for an unknown code.
    static std::optional<QString> statusKey(const QString& code);
    static QColor statusColor(const QString& code);

    // The tooltips (keys) of the buttons a row shows, in order; empty for
    // a busy row (it shows a spinner).
    QStringList rowButtons(const WorkspaceDetail& detail) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    QString checkedRowId(const GenericTableRow& row) const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QWidget* buildActionCell(const QString& workspaceId, QWidget* parent) const;
    QWidget* buildStatusCell(const QString& codes, QWidget* parent) const;

    // The controller is bound to the route and may go before this box.
    QPointer<WorkspaceListController> _controller;
    WorkspaceTableMode _mode;
    Actions _actions;
};
