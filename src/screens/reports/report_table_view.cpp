/*
 * Builds the widgets for one finished report once, in the constructor, so later changes to the
 * result do not reach the view. A fallback result becomes a single selectable label; any other
 * result is copied into GenericTableParams, with cells keyed by column field, and handed to a
 * GenericTable. The row number is not among the result's texts: a renderer derives it from the row
 * index.
 */
#include "screens/reports/report_table_view.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The stored cell stays empty and the renderer supplies the text, so row index 0 shows as "1".
GenericTableColumn numberColumn()
{
    GenericTableColumn c;
    c.field = QStringLiteral("_num");
    c.title = Translator::translate(TR_KEY("rpt_col_num"));
    c.width = 80;
    c.minWidth = 80;
    c.alignment = Qt::AlignCenter;
    c.renderer = [](const GenericTableRendererContext& ctx, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return QString::number(ctx.rowIndex + 1);
        if (role == Qt::FontRole) {
            QFont f;
            f.setPixelSize(13);
            return f;
        }
        return {};
    };
    return c;
}

// The box is created without a parent, so the caller must hand it to an owner.
QWidget* headerLines(const QStringList& lines, bool muted)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 4);
    column->setSpacing(2);
    for (const QString& line : lines) {
        MyText* text = MyText::data(line, MyTextType::bodySmall);
        text->setFontWeight(600);
        text->setMuted(muted);
        text->setSoftWrap(true);
        column->addWidget(text);
    }
    return box;
}

} // namespace

ReportTableView::ReportTableView(const ReportTableResult& result, QWidget* parent)
    : QWidget(parent), _preferredHeight(result.preferredHeight)
{
    setObjectName(QStringLiteral("reportTableView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The early return leaves `_table` null, so table() gives nullptr for a fallback view.
    if (result.isFallback) {
        auto* text = new QLabel(result.fallbackText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = text->font();
        f.setPixelSize(13);
        text->setFont(f);
        text->setWordWrap(true);
        column->addWidget(text, 0, Qt::AlignTop);
        return;
    }

    GenericTableParams params;
    params.tableId = result.tableId;
    params.columns.append(numberColumn());
    for (const ReportColumn& c : result.columns) {
        GenericTableColumn g;
        g.field = c.field;
        g.title = c.title;
        g.width = c.width;
        g.minWidth = 80;
        params.columns.append(g);
    }
    params.rows.reserve(result.rows.size());
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("_num"), QString());
        const QStringList& texts = result.rows[i];
        // Both bounds matter: with 3 columns, a row of 2 texts leaves the third cell unset, and a
        // fourth text has no field to go under.
        for (qsizetype c = 0; c < result.columns.size() && c < texts.size(); ++c)
            cells.insert(result.columns[c].field, texts[c]);
        params.rows.append(GenericTableRow(std::move(cells), false, QVariant(qlonglong(i))));
    }
    params.height = result.preferredHeight;
    params.rowHeight = ReportTableResult::kRowHeight;
    params.emptyText = TR_KEY("rpt_no_data");
    params.showToolbar = false;
    params.showRefresh = false;
    if (result.showHeader && !result.infoLines.isEmpty())
        params.headerView = headerLines(result.infoLines, result.headerMuted);
    // The table needs no parent here, as the layout already sits on this widget and addWidget
    // reparents it.
    _table = new GenericTable(std::move(params));
    column->addWidget(_table, 1);
}

// Only the height is replaced; the width still comes from the layout.
QSize ReportTableView::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), _preferredHeight);
}

#include "moc_report_table_view.cpp"
