#pragma once

#include "domain/workspaces/workspace.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class KitIconButton;
class MyText;
#include "screens/workspaces/workspace_list_controller.h"
class WorkspacesTableBox;

// A page of workspaces over the workspace list controller: the header's
// refresh, the selection toolbar, the workspace table, the editor, and the
// block, delete and reason dialogs. `Kind` says whose page it is: the
// user's hub (connect) or the administrative list (billing block and
// activation). A screen derives from it and lays the page out with
// finishPage().
class WorkspaceListPage : public ListScreen
{
    Q_OBJECT

public:
    WorkspaceListController* controller() const { return _controller; }
    WorkspacesTableBox* tableBox() const { return _table; }
    KitIconButton* refreshButton() const { return _refresh; }
    KitIconButton* selectionRefreshButton() const { return _selectionRefresh; }

    // The workspace editor (the list reloads when it closes).
    QCoro::Task<void> showEditDialog(Workspace workspace);
    QCoro::Task<void> showBlockDialog(Workspace workspace);
    QCoro::Task<void> showDeleteDialog(Workspace workspace);
    QCoro::Task<void> showUnblockDialog(Workspace workspace);

protected:
    struct Kind {
        QString objectName;
        QString titleKey;
        // The controller's registry tag (empty: registered without one).
        QString controllerTag;
        bool admin = false;
    };
    // What a reason dialog asks the service for.
    enum class ReasonAction { unblock, billingBlock, billingActivate };

    // `controller`: for tests; by default the page registers its own.
    WorkspaceListPage(WorkspaceListController* controller, Kind kind, QWidget* parent);

    // Lays the page out (with the floating button, or none) and fills the
    // toolbar; call at the end of the screen's constructor.
    void finishPage(QWidget* floatingButton);
    virtual void refreshToolbar();
    QCoro::Task<void> showReasonDialog(Workspace workspace, ReasonAction action);

private:
    QCoro::Task<void> showConfirm(Workspace workspace, bool hardDelete);

    Kind _kind;
    QPointer<WorkspaceListController> _controller; // bound to the route
    WorkspacesTableBox* _table;
    KitIconButton* _refresh;
    KitIconButton* _selectionRefresh;
    MyText* _selectionText;
};
