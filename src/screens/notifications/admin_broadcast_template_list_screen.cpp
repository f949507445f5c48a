/*
 * Shows the broadcast templates page and runs its create, edit and delete flows. The constructor
 * builds the toolbar, table and create button around the controller that the base class holds,
 * then hands them to finishPage(). Each click starts a coroutine through detachTask(), and the
 * coroutine opens a dialog and passes the result to the controller. Since the screen can be closed
 * while a dialog or request is pending, the flows hold QPointers and test them after waiting,
 * before they touch the screen or controller again.
 */
#include "screens/notifications/admin_broadcast_template_list_screen.h"

#include "app/acl_role_bits.h"
#include "app/session/auth_service.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/notifications/broadcast_template_edit_dialog.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "screens/notifications/broadcast_templates_table_box.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
const QString kTemplateListTag = QStringLiteral("admin_broadcast_template_list"); // not a key
}

// The factory lambda captures the useCases parameter by reference and moves from it, so it has to
// run while the constructor is running, and just once. The body relies on _controller being set by
// then, as the table takes it.
AdminBroadcastTemplateListScreen::AdminBroadcastTemplateListScreen(std::shared_ptr<NotificationsUseCases> useCases,
                                                                   std::function<bool()> isRoot, QWidget *parent)
    : NoticeListScreen(QStringLiteral("AdminBroadcastTemplateListScreen"), kTemplateListTag,
                       [&] { return new BroadcastTemplateListController(std::move(useCases)); }, parent)
    , _isRoot(std::move(isRoot))
{
    QPointer<AdminBroadcastTemplateListScreen> self(this);
    auto *toolbar = new QWidget;
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(_selection);
    _delete = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_bulk_delete"), kitDestructiveColor), [self] {
        if (self)
            detachTask(self->deleteSelected());
    }, FormOutlinedButtonOptions{.padding = kOutlinedToolbarPadding, .color = kitDestructiveColor});
    _delete->setObjectName(QStringLiteral("deleteSelected"));
    KitToolTipKey::set(_delete, TR_KEY("admin_bulk_delete"));
    row->addWidget(_delete);
    row->addStretch(1);

    // Just the id goes on to the edit flow, which loads the template itself instead of trusting
    // the copy in the row.
    _table = new BroadcastTemplatesTableBox(_controller, [self](BroadcastTemplate t) {
        if (self)
            detachTask(self->showEditDialog(t.id));
    });
    auto *fab = new FormPrimaryButton(kitKeyLabel(TR_KEY("admin_broadcast_template_create_title"), Qt::white), [self] {
        if (self)
            detachTask(self->showCreateDialog());
    }, {.padding = kFormPrimaryLabelPadding});
    fab->setObjectName(QStringLiteral("createTemplate"));
    KitToolTipKey::set(fab, TR_KEY("admin_broadcast_template_create_title"));

    finishPage(TR_KEY("admin_broadcast_templates"), toolbar, _table, fab);
}

bool AdminBroadcastTemplateListScreen::isRoot() const
{
    // A check given to the constructor wins; the signed-in user's root permission is asked for
    // when none was given.
    return _isRoot ? _isRoot() : AuthService::instance().hasPermissionSync(AclRoleBits::root());
}

void AdminBroadcastTemplateListScreen::updateActions()
{
    _delete->setEnabled(_controller->canDeleteSelected());
}

QCoro::Task<void> AdminBroadcastTemplateListScreen::showCreateDialog()
{
    // The save action holds the controller weakly, as the dialog may call it after the page is
    // gone; it then answers false and nothing is sent.
    QPointer<BroadcastTemplateListController> controller(_controller);
    auto save = [controller](BroadcastTemplateInput input) {
        // The inner lambda captures nothing and takes its values as parameters. A coroutine keeps
        // its parameters in its own frame, whereas captures belong to the lambda object, which is
        // destroyed before the awaited call finishes.
        return [](QPointer<BroadcastTemplateListController> controller,
                  BroadcastTemplateInput input) -> QCoro::Task<bool> {
            if (!controller)
                co_return false;
            co_return co_await controller->createTemplate(std::move(input));
        }(controller, std::move(input));
    };
    const bool root = isRoot();
    // The empty optional is what sets a create apart from an edit, which passes a loaded template
    // to the same dialog.
    const std::optional<BroadcastTemplate> none;
    co_await showBroadcastTemplateEditDialog(this, save, none, root);
}

// Loads the template first and opens the dialog once it has arrived. A failed load shows the
// error, if the screen still exists, and opens no dialog.
QCoro::Task<void> AdminBroadcastTemplateListScreen::showEditDialog(QString id)
{
    QPointer<AdminBroadcastTemplateListScreen> self(this);
    QPointer<BroadcastTemplateListController> controller(_controller);
    std::optional<BroadcastTemplate> loaded;
    try {
        loaded = co_await _controller->loadTemplate(id);
    } catch (const std::exception &e) {
        if (self)
            AppTooltipNotifier::instance().showErrorFromException(e);
        co_return;
    }
    // The screen may have been destroyed during the load, and the code below uses it as the
    // dialog's parent and for the root check.
    if (!self)
        co_return;
    auto save = [controller, id](BroadcastTemplateInput input) {
        return [](QPointer<BroadcastTemplateListController> controller, QString id,
                  BroadcastTemplateInput input) -> QCoro::Task<bool> {
            if (!controller)
                co_return false;
            co_return co_await controller->updateTemplate(id, std::move(input));
        }(controller, id, std::move(input));
    };
    const bool root = isRoot();
    co_await showBroadcastTemplateEditDialog(this, save, loaded, root);
}

QCoro::Task<void> AdminBroadcastTemplateListScreen::deleteSelected()
{
    if (!_controller->canDeleteSelected())
        co_return;
    int count = 0;
    // Counts the selected templates among the filtered rows, so the warning gives the number in
    // view: with five selected and two of them filtered out, it says three. A count of zero ends
    // here without a question.
    for (const BroadcastTemplate &t : _controller->filteredItems())
        count += _controller->isSelected(t.id) ? 1 : 0;
    if (count == 0)
        co_return;
    QPointer<AdminBroadcastTemplateListScreen> self(this);
    Translator::Params params;
    params.append({QStringLiteral("count"), count});
    const QString message = Translator::translate(TR_KEY("admin_broadcast_template_delete_warning"), params);
    const QString title = TR_KEY("admin_broadcast_template_delete_title");
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, message);
    // Both answers matter after the wait: a destroyed screen has no _controller to read, and a
    // refusal must leave the selection alone.
    if (!self || !confirmed)
        co_return;
    co_await _controller->deleteSelected();
}

#include "moc_admin_broadcast_template_list_screen.cpp"
