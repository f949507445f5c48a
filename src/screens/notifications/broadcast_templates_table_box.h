#pragma once

#include "domain/notifications/broadcast_template.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "ui/kit/list/local_list_table_box.h"

// The templates table: check box, name, title in the interface language,
// audience, platforms, version and update time. A click outside the check
// column opens the template for editing.
class BroadcastTemplatesTableBox : public LocalListTableBox<BroadcastTemplateListController, BroadcastTemplate> {
    Q_OBJECT
public:
    BroadcastTemplatesTableBox(BroadcastTemplateListController *controller, OnOpen onOpen, QWidget *parent = nullptr);

    QList<GenericTableRow> rowsFor(const QList<BroadcastTemplate> &items) const override;

protected:
    QList<GenericTableColumn> buildColumns() override;
};
