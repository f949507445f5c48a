/*
 * Specialises the shared notice list page for broadcast templates, adding coroutine flows for
 * create, edit and delete and a delete button that follows the controller's state.
 */
#pragma once

#include "domain/notifications/broadcast_template.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "screens/notifications/notice_list_screen.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class BroadcastTemplatesTableBox;
class FormOutlinedButton;
class NotificationsUseCases;

// "/app/admin/broadcast-templates": the broadcast templates with refresh,
// the selection row (delete), the table and the create button.
class AdminBroadcastTemplateListScreen : public NoticeListScreen<BroadcastTemplateListController> {
    Q_OBJECT
public:
    // Both leading arguments may be left empty; without isRoot the signed-in user's permission
    // decides.
    explicit AdminBroadcastTemplateListScreen(std::shared_ptr<NotificationsUseCases> useCases = {},
                                              std::function<bool()> isRoot = {}, QWidget *parent = nullptr);

    BroadcastTemplatesTableBox *tableBox() const { return _table; }
    FormOutlinedButton *deleteButton() const { return _delete; }

    QCoro::Task<void> showCreateDialog();
    // Takes an id by value, so the coroutine owns it across its waits, and reads the template
    // anew.
    QCoro::Task<void> showEditDialog(QString id);
    QCoro::Task<void> deleteSelected();

protected:
    void updateActions() override;

private:
    bool isRoot() const;

    BroadcastTemplatesTableBox *_table = nullptr;
    FormOutlinedButton *_delete = nullptr;
    // Empty unless the constructor was given a check; isRoot() tests for that before calling it.
    std::function<bool()> _isRoot;
};
