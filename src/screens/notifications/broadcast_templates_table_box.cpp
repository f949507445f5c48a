/*
 * Turns broadcast templates into the columns and rows of a table. Columns and cells are matched by
 * their string ids, so an id changed in buildColumns has to change in rowsFor too. Rows are
 * snapshots: texts, language and check marks are those of the moment rowsFor ran.
 */
#include "screens/notifications/broadcast_templates_table_box.h"

#include "app/broadcast_labels.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_template_list_controller.h"

BroadcastTemplatesTableBox::BroadcastTemplatesTableBox(BroadcastTemplateListController *controller, OnOpen onOpen,
                                                       QWidget *parent)
    : LocalListTableBox(controller, QStringLiteral("admin_broadcast_templates_table_v3"),
                        BroadcastTemplateListController::tableView, std::move(onOpen), parent)
{
    // Runs after the base constructor, because only from then on do virtual calls such as
    // buildColumns reach the overrides of this class.
    finishTable(TR_KEY("no_data"));
}

QList<GenericTableColumn> BroadcastTemplatesTableBox::buildColumns()
{
    // The check column gets no cell in rowsFor; its state is passed to the row separately.
    return {checkColumn(),
            column(QStringLiteral("name"), TR_KEY("admin_broadcast_template_name"), 200, 140),
            column(QStringLiteral("title"), TR_KEY("admin_broadcast_col_title"), 280, 160),
            column(QStringLiteral("target"), TR_KEY("admin_broadcast_target"), 160, 120),
            column(QStringLiteral("platforms"), TR_KEY("admin_broadcast_col_platforms"), 200, 140),
            column(QStringLiteral("version"), TR_KEY("admin_broadcast_col_version"), 120, 90),
            column(QStringLiteral("updated"), TR_KEY("admin_updated"), 160, 120)};
}

QList<GenericTableRow> BroadcastTemplatesTableBox::rowsFor(const QList<BroadcastTemplate> &items) const
{
    // Read once for all rows, so after a change of language the rows must be built again to show
    // the other titles.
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
        // The template's id serves as the row's id, which ties a row to its template whatever its
        // position.
        rows.append(GenericTableRow(cells, controller()->isSelected(t.id), t.id));
    }
    return rows;
}

#include "moc_broadcast_templates_table_box.cpp"
