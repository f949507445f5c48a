#pragma once

#include "domain/orgs/org.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class AdminOrgsTableBox;
class MyText;
class OrgListController;
class QPushButton;
class QToolButton;

// "/app/contact/org_list": the service's organisation directory for
// privileged users: add from the outside registry, open and save the card,
// refresh from the registry, delete one or a selection.
class OrgListScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit OrgListScreen(QWidget* parent = nullptr);
    ~OrgListScreen() override;

    // What a page over another organisation list changes of this one.
    struct Options {
        QString objectName = QStringLiteral("OrgListScreen");
        QString titleKey;
        QString deleteWarningKey;
        QString createObjectName = QStringLiteral("admin_create_org_fab"); // not a key
        // The selection's refresh from the outside registry.
        bool selectionRefresh = true;
        // Whether organisations already in the directory can be picked.
        bool pickExisting = false;
    };

    OrgListController* controller() const { return _controller; }
    AdminOrgsTableBox* tableBox() const { return _box; }
    QToolButton* headerRefreshButton() const { return _headerRefresh; }
    QToolButton* selectionRefreshButton() const { return _selectionRefresh; }
    QToolButton* selectionDeleteButton() const { return _selectionDelete; }
    MyText* selectedText() const { return _selected; }
    QPushButton* createButton() const { return _create; }
    bool isCreateSubmitting() const { return _createSubmitting; }

    QCoro::Task<void> showCreateOrgDialog();
    QCoro::Task<void> showEditOrgDialog(Org org);
    QCoro::Task<void> showDeleteOrgDialog(Org org);
    QCoro::Task<void> showDeleteSelectedOrgsDialog();
    QCoro::Task<void> refreshOrg(Org org);
    // A pick in the create dialog (a second pick while one runs is ignored).
    QCoro::Task<void> submitCreateOrgFromSearch(QWidget* dialog, Org org);

    // The bank-account and branch dialogs' callbacks over the controller.
    static OrgRecordsDialog::Callbacks bankAccountCallbacks(OrgListController* controller);
    static OrgRecordsDialog::Callbacks branchCallbacks(OrgListController* controller);
    // The branch dialog over the controller; completes with the branch count
    // the service holds afterwards (also put into the controller's row).
    static QCoro::Task<std::optional<int>> openBranches(QPointer<OrgListController> controller, QWidget* context,
                                                        QString inn, int count);
    // The phones or e-mails dialog's callbacks over the controller.
    static OrgContactsDialog::Callbacks contactCallbacks(OrgListController* controller, OrgContactsDialog::Kind kind);

protected:
    // A page over `controller` (registered by the caller).
    OrgListScreen(OrgListController* controller, Options options, QWidget* parent = nullptr);

private:
    void setUp();
    void rebuildToolbar();
    // The dialogs' scope of what a change says: the controller's, read as
    // the change starts.
    static std::function<AppMessageScope()> outcomeScopeOf(QPointer<OrgListController> controller);

    Options _options;

    OrgListController* _controller;
    AdminOrgsTableBox* _box = nullptr;
    QToolButton* _headerRefresh = nullptr;
    QToolButton* _selectionRefresh = nullptr;
    QToolButton* _selectionDelete = nullptr;
    MyText* _selected = nullptr;
    QPushButton* _create = nullptr;
    bool _createSubmitting = false;
};
