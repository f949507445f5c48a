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
    if (controller)
        _shownRevision = controller->rowsRevision();
    column->addWidget(_table);
    reload();
}

GenericTableParams IssuesTableBox::params()
{
    GenericTableParams p = flagParams();
    if (!_controller)
        return p;
    p.columns = columns();
    p.rows = rowsOf(_controller->filteredItems());
    return p;
}

QList<GenericTableColumn> IssuesTableBox::columns()
{
    QList<GenericTableColumn> columns;
    if (!_controller)
        return columns;
    IssueListController *c = _controller;
    const bool admin = c->adminMode;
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
        columns.append(check);
    }
    columns.append(col(QStringLiteral("number"), TR_KEY("issue_col_number"), 120, 90));
    columns.append(col(QStringLiteral("summary"), TR_KEY("issue_col_summary"), 280, 160));
    columns.append(col(QStringLiteral("status"), TR_KEY("status"), 140, 100));
    if (admin)
        columns.append(col(QStringLiteral("reporter"), TR_KEY("issue_reporter"), 220, 140));
    columns.append(col(QStringLiteral("created"), TR_KEY("issue_col_date"), 160, 120));
    return columns;
}

QList<GenericTableRow> IssuesTableBox::rowsOf(const QList<UserIssue> &issues) const
{
    QList<GenericTableRow> rows;
    if (!_controller)
        return rows;
    const IssueListController *c = _controller;
    const bool admin = c->adminMode;
    rows.reserve(issues.size());
    for (const auto &issue : issues) {
        GenericTableRow::Cells cells;
        if (admin)
            cells.insert(QStringLiteral("check"), QString());
        cells.insert(QStringLiteral("number"), issue.shortNumber());
        cells.insert(QStringLiteral("summary"), issue.summary);
        cells.insert(QStringLiteral("status"), issueStatusLabel(issue.status));
        if (admin)
            cells.insert(QStringLiteral("reporter"), issue.reporterEmail);
        cells.insert(QStringLiteral("created"), formatIssueDate(issue.createdAt));
        rows.append(GenericTableRow(cells, c->isSelected(issue.id), issue.id));
    }
    return rows;
}

GenericTableParams IssuesTableBox::flagParams()
{
    GenericTableParams p;
    if (!_controller)
        return p;
    IssueListController *c = _controller;
    const bool admin = c->adminMode;
    p.tableId = admin ? QStringLiteral("admin_issues_table_v3") : QStringLiteral("my_issues_table_v2");
    p.height = _height;
    p.rowHeight = 48;
    p.loading = c->loading();
    p.busy = !c->idle();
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
    p.hasMore = c->hasMorePages();
    p.loadingMore = c->isLoadingMore();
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
    IssueListController *c = _controller;
    const auto change = c ? c->rowsChangeSince(_shownRevision) : IssueListController::RowsChange{};
    if (change.kind == IssueListController::RowsChange::Kind::whole) {
        _table->setParams(params());
    } else {
        // The rows shown stay as they are: the appended ones go after them
        // first, so the flags that follow see the grown list (a page that
        // ended with rows is not taken for a failed one).
        if (change.kind == IssueListController::RowsChange::Kind::appended)
            _table->appendRows(rowsOf(c->filteredItems(change.firstAppended)));
        GenericTableParams p = flagParams();
        p.columns = _table->params().columns;
        p.rows = _table->params().rows;
        _table->setParams(std::move(p));
    }
    if (!c)
        return;
    _shownRevision = c->rowsRevision();
    _footer->setText(QStringLiteral("%1 / %2").arg(_table->params().rows.size()).arg(c->total));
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
