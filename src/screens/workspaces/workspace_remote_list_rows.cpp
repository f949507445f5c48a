/*
 * Appends one row to a list widget by pairing an item, which keeps the place and height, with a
 * widget that draws the symbol, title and lines.
 */
#include "screens/workspaces/workspace_remote_list_rows.h"

#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

void addWorkspaceListRow(QListWidget* list, const QString& symbol, const QString& symbolColor, const QString& title,
                         const QStringList& lines)
{
    // Passing the list appends the item at once and makes the list its owner; setItemWidget below
    // needs the item to be in the list.
    auto* item = new QListWidgetItem(list);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(12);
    auto* icon = new QLabel(symbol);
    icon->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(symbolColor));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = MyText::data(title);
    head->setFontWeight(600);
    head->setOverflow(MyTextOverflow::ellipsis);
    head->setMaxLines(1);
    texts->addWidget(head);
    // One muted line per entry (a plain label keeps the line breaks).
    auto* sub = new QLabel(lines.join(QLatin1Char('\n')));
    sub->setTextFormat(Qt::PlainText);
    QFont small = sub->font();
    // A tenth smaller than the label's own font: 10 pt becomes 9 pt.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    sub->setFont(small);
    sub->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(sub);
    texts->addStretch();
    layout->addLayout(texts, 1);
    // The item does not take its height from the row widget, so it is set by hand: 72 for up to
    // two lines, 88 from three on.
    item->setSizeHint(QSize(0, lines.size() > 2 ? 88 : 72));
    list->setItemWidget(item, row);
}
