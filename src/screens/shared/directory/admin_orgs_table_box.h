#pragma once

#include "domain/orgs/org.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>

class OrgListController;

// The organisation directory's table: one row per organisation (keyed by
// INN) with its requisites, contacts, dates and row actions.
class AdminOrgsTableBox : public ListTableBox
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(const Org&)> onEdit;
        std::function<void(const Org&)> onDelete;
        std::function<void(const Org&)> onRefresh;
    };

    static inline const QString kTableId = QStringLiteral("admin_orgs_table_v4");

    AdminOrgsTableBox(OrgListController* controller, Callbacks callbacks, QWidget* parent = nullptr);

    // The grid row of an organisation.
    static GenericTableRow buildRowForOrg(const Org& org);

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    QString checkedRowId(const GenericTableRow& row) const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QWidget* buildActions(const QString& inn, QWidget* parent);

    OrgListController* _controller;
    Callbacks _callbacks;
};
