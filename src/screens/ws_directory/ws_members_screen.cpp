/*
 * Puts together the members page: a refresh button, the table and the card that a row opens. The
 * controller is placed in the registry first, as the button, the table and the toolbar view are
 * all wired to it, and the destructor takes it out again.
 */
#include "screens/ws_directory/ws_members_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/ws_directory/ws_member_card_dialog.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "screens/ws_directory/ws_members_table_box.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>
#include <QToolButton>

WsMembersScreen::WsMembersScreen(WsMembersController* controller, QWidget* parent) : ListScreen(parent)
{
    setObjectName(QStringLiteral("WsMembersScreen"));
    _controller = ControllerRegistry::instance().put(controller != nullptr ? controller : new WsMembersController);
    QPointer<WsMembersScreen> self(this);

    _refresh = kitGlyphToolButton(KitGlyphs::refresh, TR_KEY("refresh"));
    _refresh->setObjectName(QStringLiteral("wsMembersRefresh"));
    connect(_refresh, &QToolButton::clicked, this, [this] { _controller->refreshOnlineStatus(); });

    _table = new WsMembersTableBox(_controller, [self](const WorkspaceMember& m) {
        if (self) {
            // The card takes the member by value, so it keeps its own copy after the table's
            // reference has ended.
            detachTask(showWsMemberCardDialog(self, m));
        }
    });
    _controller->addView(_refresh, [self] {
        if (self) {
            self->rebuildToolbar();
        }
    }, WsMembersController::toolbarId);
    setUpPage(TR_KEY("ws_nav_users"), _refresh, nullptr, _table);
    rebuildToolbar();
}

WsMembersScreen::~WsMembersScreen()
{
    // Another screen may have registered its own controller in the meantime; that one must stay,
    // so only this screen's is removed.
    if (ControllerRegistry::instance().find<WsMembersController>() == _controller) {
        ControllerRegistry::instance().remove<WsMembersController>();
    }
}

void WsMembersScreen::rebuildToolbar()
{
    _refresh->setEnabled(!_controller->isRefreshing());
}

#include "moc_ws_members_screen.cpp"
