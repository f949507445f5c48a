#pragma once

#include "domain/notifications/broadcast_template.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class BroadcastTemplateListController;
class BroadcastTemplatesTableBox;
class FormOutlinedButton;
class KitIconButton;
class MyText;
class NotificationsUseCases;

// "/app/admin/broadcast-templates": the broadcast templates with refresh,
// the selection row (delete), the table and the create button.
class AdminBroadcastTemplateListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit AdminBroadcastTemplateListScreen(std::shared_ptr<NotificationsUseCases> useCases = {},
                                              std::function<bool()> isRoot = {}, QWidget *parent = nullptr);
    ~AdminBroadcastTemplateListScreen() override;

    BroadcastTemplateListController *controller() const { return _controller; }
    BroadcastTemplatesTableBox *tableBox() const { return _table; }
    FormOutlinedButton *deleteButton() const { return _delete; }
    MyText *selectionText() const { return _selection; }

    QCoro::Task<void> showCreateDialog();
    QCoro::Task<void> showEditDialog(QString id);
    QCoro::Task<void> deleteSelected();

protected:
    void themeChanged() override;

private:
    void updateToolbar();
    bool isRoot() const;

    BroadcastTemplateListController *_controller = nullptr;
    BroadcastTemplatesTableBox *_table = nullptr;
    KitIconButton *_refresh = nullptr;
    MyText *_selection = nullptr;
    FormOutlinedButton *_delete = nullptr;
    std::function<bool()> _isRoot;
};
