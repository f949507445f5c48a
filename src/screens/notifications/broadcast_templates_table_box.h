#pragma once

#include "domain/notifications/broadcast_template.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>

class BroadcastTemplateListController;

// The templates table: check box, name, title in the interface language,
// audience, platforms, version and update time. A click outside the check
// column opens the template for editing.
class BroadcastTemplatesTableBox : public ListTableBox {
    Q_OBJECT
public:
    BroadcastTemplatesTableBox(BroadcastTemplateListController *controller,
                               std::function<void(BroadcastTemplate)> onOpen, QWidget *parent = nullptr);

    QList<GenericTableRow> rowsFor(const QList<BroadcastTemplate> &items) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow &row) override;
    void searchChanged(const QString &text) override;

private:
    BroadcastTemplateListController *_controller;
    std::function<void(BroadcastTemplate)> _onOpen;
};
