#pragma once

#include "domain/orgs/org.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/shared/directory/org_search_dialog.h"

#include <QCoroTask>

class WsOrgListController;

// "/app/ws/orgs": the connected workspace's own organisations in the
// directory's table, card and dialogs, over WsOrgListController. An
// organisation is added by finding it in the directory (every result can be
// picked). A member without manager rights reads only.
class WsOrgListScreen : public OrgListScreen
{
    Q_OBJECT

public:
    explicit WsOrgListScreen(WsOrgListController* controller = nullptr, QWidget* parent = nullptr);
    ~WsOrgListScreen() override;

    WsOrgListController* wsController() const { return _wsController; }

private:
    WsOrgListController* _wsController;
};

// The search in the directory for an organisation to add to the workspace;
// completes when the dialog has closed.
QCoro::Task<void> showWsOrgSearchDialog(QWidget* context, OrgSearchDialog::Pick onPick,
                                        OrgSearchDialog::Search onSearch, QString title);
