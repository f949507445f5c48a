#include "screens/notifications/broadcast_templates_table_box.h"

#include "app/broadcast_labels.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_params.h"

#include <QPointer>

BroadcastTemplatesTableBox::BroadcastTemplatesTableBox(BroadcastTemplateListController *controller,
                                                       std::function<void(BroadcastTemplate)> onOpen, QWidget *parent)
    : ListTableBox(controller,
                   {QStringLiteral("admin_broadcast_templates_table_v3"), BroadcastTemplateListController::tableView,
                    QString(), false, 600},
                   parent)
    , _controller(controller)
    , _onOpen(std::move(onOpen))
{
    setUpTable();
    GenericTableParams p = table()->params();
    p.emptyText = TR_KEY("no_data");
    table()->setParams(std::move(p));
}

QList<GenericTableColumn> BroadcastTemplatesTableBox::buildColumns()
{
    auto column = [](const QString &field, const QString &titleKey, double width, double minWidth) {
        GenericTableColumn c;
        c.field = field;
        c.title = titleKey.isEmpty() ? QString() : kitTranslate(titleKey);
        c.width = width;
        c.minWidth = minWidth;
        return c;
    };
    GenericTableColumn check = column(QStringLiteral("check"), QString(), 80, 80);
    check.enableRowChecked = true;
    return {check,
            column(QStringLiteral("name"), TR_KEY("admin_broadcast_template_name"), 200, 140),
            column(QStringLiteral("title"), TR_KEY("admin_broadcast_col_title"), 280, 160),
            column(QStringLiteral("target"), TR_KEY("admin_broadcast_target"), 160, 120),
            column(QStringLiteral("platforms"), TR_KEY("admin_broadcast_col_platforms"), 200, 140),
            column(QStringLiteral("version"), TR_KEY("admin_broadcast_col_version"), 120, 90),
            column(QStringLiteral("updated"), TR_KEY("admin_updated"), 160, 120)};
}

QList<GenericTableRow> BroadcastTemplatesTableBox::rowsFor(const QList<BroadcastTemplate> &items) const
{
    const QString language = currentUiLanguage();
    QList<GenericTableRow> rows;
    rows.reserve(items.size());
    for (const BroadcastTemplate &t : items) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("name"), t.name);
        cells.insert(QStringLiteral("title"), t.localeTitle(language));
        cells.insert(QStringLiteral("target"), broadcastTargetLabel(t.target));
        cells.insert(QStringLiteral("platforms"), broadcastPlatformsLabel(t.platforms));
        cells.insert(QStringLiteral("version"), broadcastVersionLabel(t.version));
        cells.insert(QStringLiteral("updated"), formatIssueDate(t.updatedAt));
        rows.append(GenericTableRow(cells, _controller->isSelected(t.id), t.id));
    }
    return rows;
}

QList<GenericTableRow> BroadcastTemplatesTableBox::shownRows() const
{
    return rowsFor(_controller->filteredItems());
}

QCoro::Task<GenericTablePage> BroadcastTemplatesTableBox::fetchRows(bool reset)
{
    return localFilterPage(_controller, reset, [this](const auto &rows) { return rowsFor(rows); });
}

void BroadcastTemplatesTableBox::rowTapped(const GenericTableRow &row)
{
    const QString id = row.key().toString();
    if (id.isEmpty())
        return;
    if (const auto t = _controller->findById(id); t && _onOpen)
        _onOpen(*t);
}

void BroadcastTemplatesTableBox::searchChanged(const QString &text)
{
    _controller->setSearchQuery(text);
}
