/*
 * Turns the issues of an IssueListController into table rows and columns and opens the card of a
 * clicked issue. The column ids made in buildColumns() and the cell names filled in rowsFor() must
 * match, and the issue id serves as the row key by which the renderers and the row tint ask the
 * controller about attention. The callbacks hold the controller by QPointer, as it may be
 * destroyed before the table.
 */
#include "screens/support/issues_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/support_colors.h"
#include "ui/kit/my_text.h"

#include <QFont>

namespace {

using SupportColors::kPrimary;

// A free coroutine: the table may be gone when the card closes.
QCoro::Task<void> openIssueCard(QPointer<QWidget> context, bool admin, UserIssue issue,
                                QPointer<IssueListController> list)
{
    // The issue is taken by value, so the coroutine keeps its own copy while the card is open,
    // even if the list is reloaded meanwhile.
    co_await showIssueCardDialog(context, admin, issue.id, issue);
    if (list)
        co_await list->loadFirst(true);
}

ListTableBoxOptions optionsFor(const IssueListController *controller, int height)
{
    ListTableBoxOptions options;
    // The two modes have different columns, and each has its own table id.
    options.tableId = controller->adminMode ? QStringLiteral("admin_issues_table_v3")
                                            : QStringLiteral("my_issues_table_v2");
    options.tableViewId = IssueListController::kTable;
    options.height = height;
    options.counterCountsLoadedRows = true;
    return options;
}

} // namespace

IssuesTableBox::IssuesTableBox(IssueListController *controller, int height, QWidget *parent)
    : LocalListTableBox(controller, optionsFor(controller, height),
                        [this, list = QPointer<IssueListController>(controller)](UserIssue issue) {
                            // The window is looked up at the click and not at construction, when
                            // the table may not yet have been placed in one.
                            if (list)
                                detachTask(openIssueCard(window(), list->adminMode, std::move(issue), list));
                        },
                        parent)
{
    setObjectName(QStringLiteral("IssuesTableBox"));
    QPointer<IssueListController> list(controller);
    finishTable(TR_KEY("no_data"), [list](const GenericTableRow &row, int) -> std::optional<QColor> {
        // No colour is returned for an ordinary row, nor for any row once the controller is gone.
        if (!list || !list->hasAttention(row.key().toString()))
            return std::nullopt;
        QColor tint = kPrimary;
        // An alpha of 36 out of 255 is about 14 percent, which keeps the row's text readable over
        // the tint.
        tint.setAlpha(36);
        return tint;
    });
    counter()->setObjectName(QStringLiteral("issuesFooter"));
}

QList<GenericTableColumn> IssuesTableBox::buildColumns()
{
    QPointer<const IssueListController> list(controller());
    // Gives a column a renderer that looks up attention each time it is asked, so a change shows
    // at the next repaint without new columns.
    const auto withAttention = [list](GenericTableColumn column) {
        column.renderer = [list](const GenericTableRendererContext &ctx, int role) -> QVariant {
            const QString id = ctx.row.key().toString();
            const bool attention = list && !id.isEmpty() && list->hasAttention(id);
            if (role == Qt::FontRole) {
                QFont f;
                // The font role is answered for ordinary rows too, with medium weight; the colour
                // is answered only for rows with attention.
                f.setWeight(attention ? QFont::Bold : QFont::Medium);
                return f;
            }
            if (role == Qt::ForegroundRole && attention)
                return kPrimary;
            return {};
        };
        return column;
    };
    const bool admin = controller()->adminMode;
    QList<GenericTableColumn> columns;
    // The tick column is left out of withAttention(), as it has no text to emphasise.
    if (admin)
        columns.append(checkColumn());
    columns.append(withAttention(column(QStringLiteral("number"), TR_KEY("issue_col_number"), 120, 90)));
    columns.append(withAttention(column(QStringLiteral("summary"), TR_KEY("issue_col_summary"), 280, 160)));
    columns.append(withAttention(column(QStringLiteral("status"), TR_KEY("status"), 140, 100)));
    if (admin)
        columns.append(withAttention(column(QStringLiteral("reporter"), TR_KEY("issue_reporter"), 220, 140)));
    columns.append(withAttention(column(QStringLiteral("created"), TR_KEY("issue_col_date"), 160, 120)));
    return columns;
}

QList<GenericTableRow> IssuesTableBox::rowsFor(const QList<UserIssue> &issues) const
{
    const IssueListController *c = controller();
    const bool admin = c->adminMode;
    QList<GenericTableRow> rows;
    rows.reserve(issues.size());
    for (const auto &issue : issues) {
        GenericTableRow::Cells cells;
        // The cell exists only to match the tick column; whether the row is ticked travels in the
        // second argument of GenericTableRow below.
        if (admin)
            cells.insert(QStringLiteral("check"), QString());
        cells.insert(QStringLiteral("number"), issue.shortNumber());
        cells.insert(QStringLiteral("summary"), issue.summary);
        cells.insert(QStringLiteral("status"), issueStatusLabel(issue.status));
        if (admin)
            cells.insert(QStringLiteral("reporter"), issue.reporterEmail);
        cells.insert(QStringLiteral("created"), formatIssueDate(issue.createdAt));
        // The key is the full issue id and not the short number shown, because isSelected() and
        // hasAttention() are asked by id.
        rows.append(GenericTableRow(cells, c->isSelected(issue.id), issue.id));
    }
    return rows;
}

#include "moc_issues_table_box.cpp"
