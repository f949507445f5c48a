/*
 * Binds the shared organisation list screen to the workspace by giving it a workspace controller
 * and a set of options. The constructor puts that controller in the registry before the base
 * screen is built on it, and the destructor takes it out again. The directory search dialog is run
 * from here as an awaited call.
 */
#include "screens/ws_directory/ws_org_list_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "screens/ws_directory/ws_org_list_controller.h"
#include "ui/kit/kit_dialog_runner.h"

namespace {

OrgListScreen::Options wsOptions()
{
    OrgListScreen::Options o;
    o.objectName = QStringLiteral("WsOrgListScreen");
    o.titleKey = TR_KEY("ws_nav_orgs");
    o.deleteWarningKey = TR_KEY("ws_delete_org_warning");
    o.createObjectName = QStringLiteral("ws_create_org_fab");
    o.selectionRefresh = false;
    o.pickExisting = true;
    return o;
}

// Runs while the base class is being initialised, so it may touch no member of the screen; a null
// argument gets a new controller.
WsOrgListController* registered(WsOrgListController* controller)
{
    return ControllerRegistry::instance().put(controller != nullptr ? controller : new WsOrgListController);
}

} // namespace

WsOrgListScreen::WsOrgListScreen(WsOrgListController* controller, QWidget* parent)
    : OrgListScreen(registered(controller), wsOptions(), parent)
    , _wsController(static_cast<WsOrgListController*>(this->controller()))
{
}

WsOrgListScreen::~WsOrgListScreen()
{
    // Another screen may have registered its own controller meanwhile; that one must stay.
    if (ControllerRegistry::instance().find<WsOrgListController>() == _wsController) {
        ControllerRegistry::instance().remove<WsOrgListController>();
    }
}

QCoro::Task<void> showWsOrgSearchDialog(QWidget* context, OrgSearchDialog::Pick onPick,
                                        OrgSearchDialog::Search onSearch, QString title)
{
    co_await KitDialogRunner::run(new OrgSearchDialog(context, true, title, std::move(onSearch), std::move(onPick)));
}

#include "moc_ws_org_list_screen.cpp"
