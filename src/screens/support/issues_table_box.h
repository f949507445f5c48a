#pragma once

#include "domain/issues/user_issue.h"
#include "ui/kit/list/local_list_table_box.h"
#include "screens/support/issue_list_controller.h"

// The table of an issue list: number, summary, status, the reporter
// (administrative mode) and the date; ticks in administrative mode; rows
// whose issue has attention are tinted and drawn bold in the accent colour;
// a click opens the live issue card, and the list reloads when it closes.
// The counter beside the search reads the rows listed over the service's
// total.
class IssuesTableBox : public LocalListTableBox<IssueListController, UserIssue> {
    Q_OBJECT
public:
    IssuesTableBox(IssueListController *controller, int height = 600, QWidget *parent = nullptr);

    QList<GenericTableRow> rowsFor(const QList<UserIssue> &issues) const override;

protected:
    QList<GenericTableColumn> buildColumns() override;
};
