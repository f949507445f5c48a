#include "screens/support/issues_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_list_controller.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kAccent = QColor::fromRgba(0xFF1E88E5);

// A free coroutine: the table may replace its callbacks while a refresh runs.
QCoro::Task<void> reloadList(QPointer<IssueListController> guard)
{
    if (guard)
        co_await guard->loadFirst();
}

} // namespace

IssuesTableBox::IssuesTableBox(IssueListController *controller, int height, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _height(height)
{
    setObjectName(QStringLiteral("IssuesTableBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _footer = new QLabel;
    _footer->setObjectName(QStringLiteral("issuesFooter"));
    _table = new GenericTable(params(), this);
    column->addWidget(_table);
    reload();
}

GenericTableParams IssuesTableBox::params()
{
    GenericTableParams p;
    if (!_controller)
        return p;
    IssueListController *c = _controller;
    const bool admin = c->adminMode;
    p.tableId = admin ? QStringLiteral("admin_issues_table_v3") : QStringLiteral("my_issues_table_v2");
    auto renderer = [c](const GenericTableRendererContext &ctx, int role) -> QVariant {
        const QString id = ctx.row.key().toString();
        const bool attention = !id.isEmpty() && c->hasAttention(id);
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(attention ? QFont::Bold : QFont::Medium);
            return f;
        }
        if (role == Qt::ForegroundRole && attention)
            return kAccent;
        return {};
    };
    auto col = [&](const QString &field, const QString &title, double width, double minWidth) {
        GenericTableColumn column;
        column.field = field;
        column.title = title.isEmpty() ? QString() : kitTranslate(title);
        column.width = width;
        column.minWidth = minWidth;
        column.renderer = renderer;
        return column;
    };
    if (admin) {
        GenericTableColumn check;
        check.field = QStringLiteral("check");
        check.width = 80;
        check.minWidth = 80;
        check.enableRowChecked = true;
        p.columns.append(check);
    }
    p.columns.append(col(QStringLiteral("number"), TR_KEY("issue_col_number"), 120, 90));
    p.columns.append(col(QStringLiteral("summary"), TR_KEY("issue_col_summary"), 280, 160));
    p.columns.append(col(QStringLiteral("status"), TR_KEY("status"), 140, 100));
    if (admin)
        p.columns.append(col(QStringLiteral("reporter"), TR_KEY("issue_reporter"), 220, 140));
    p.columns.append(col(QStringLiteral("created"), TR_KEY("issue_col_date"), 160, 120));
    const QList<UserIssue> shown = c->filteredItems();
    for (const auto &issue : shown) {
        GenericTableRow::Cells cells;
        if (admin)
            cells.insert(QStringLiteral("check"), QString());
        cells.insert(QStringLiteral("number"), issue.shortNumber());
        cells.insert(QStringLiteral("summary"), issue.summary);
        cells.insert(QStringLiteral("status"), issueStatusLabel(issue.status));
        if (admin)
            cells.insert(QStringLiteral("reporter"), issue.reporterEmail);
        cells.insert(QStringLiteral("created"), formatIssueDate(issue.createdAt));
        p.rows.append(GenericTableRow(cells, c->isSelected(issue.id), issue.id));
    }
    p.height = _height;
    p.rowHeight = 48;
    p.loading = c->loading;
    p.busy = c->loading || c->loadingMore || c->busy;
    p.searchHint = TR_KEY("filter");
    p.emptyText = TR_KEY("no_data");
    QPointer<IssueListController> guard(c);
    p.onSearchChanged = [guard](const QString &text) {
        if (guard)
            guard->setSearchQuery(text);
    };
    p.onRefresh = [guard]() { return reloadList(guard); };
    p.showRefresh = false;
    p.onLoadMore = [guard] {
        if (guard)
            guard->loadMore();
    };
    p.hasMore = c->page < c->pages;
    p.loadingMore = c->loadingMore;
    _footer->setText(QStringLiteral("%1 / %2").arg(shown.size()).arg(c->total));
    p.toolbarTrailing = _footer;
    p.rowColor = [guard](const GenericTableRow &row, int) -> std::optional<QColor> {
        if (guard && guard->hasAttention(row.key().toString())) {
            QColor tint = kAccent;
            tint.setAlpha(36);
            return tint;
        }
        return std::nullopt;
    };
    if (admin) {
        p.onRowChecked = [guard](const GenericTableRowCheckedEvent &e) {
            if (!guard)
                return;
            if (e.allRows) {
                if (e.checked)
                    guard->selectAllFiltered();
                else
                    guard->deselectAllFiltered();
            } else if (e.row && !e.row->key().toString().isEmpty()) {
                guard->setSelected(e.row->key().toString(), e.checked);
            }
        };
        p.selectionResetKey = c->selectionEpoch;
    }
    QPointer<IssuesTableBox> self(this);
    p.onActiveCellChanged = [self](const GenericTableActiveCellEvent &e) {
        if (self)
            self->openRow(e.rowIndex, e.field, e.row.key().toString());
    };
    return p;
}

void IssuesTableBox::reload()
{
    _table->setParams(params());
}

void IssuesTableBox::openRow(int rowIndex, const QString &field, const QString &issueId)
{
    if (!_controller || rowIndex < 0 || field == QLatin1String("check") || issueId.isEmpty())
        return;
    const auto issue = _controller->findById(issueId);
    if (!issue)
        return;
    QPointer<IssueListController> guard(_controller);
    const bool admin = _controller->adminMode;
    auto open = [](QWidget *context, bool admin, UserIssue issue,
                   QPointer<IssueListController> guard) -> QCoro::Task<void> {
        co_await showIssueCardDialog(context, admin, issue.id, issue);
        if (guard)
            co_await guard->loadFirst(true);
    };
    open(window(), admin, *issue, guard);
}
