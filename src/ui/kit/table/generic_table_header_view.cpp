/*
 * A horizontal header that keeps sections at or above per-column minimum widths, paints them
 * itself and reports clicks on a check box section. Whether a section shows a title or a check box
 * is asked of the model's header data at each paint and press. A press and a release on the same
 * check box section emit allCheckToggled with the wanted state; the header changes no check state
 * itself.
 */
#include "ui/kit/table/generic_table_header_view.h"

#include "ui/kit/table/generic_table_item_delegate.h"
#include "ui/kit/table/generic_table_model.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GenericTableHeaderView::GenericTableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    // A floor shared by all sections; the per-column minimums are applied in enforceMinimum().
    setMinimumSectionSize(20);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &GenericTableHeaderView::enforceMinimum);
}

void GenericTableHeaderView::setLook(const QColor& title, const QColor& primary, const QFont& font,
                                     const QColor& divider)
{
    _divider = divider;
    _title = title;
    _primary = primary;
    _font = font;
    viewport()->update();
}

void GenericTableHeaderView::setMinimumWidths(const QList<int>& widths)
{
    // Resizes nothing by itself: a section already narrower than its new minimum stays so until
    // its next resize.
    _minimumWidths = widths;
}

int GenericTableHeaderView::minimumWidthOf(int logicalIndex) const
{
    // An index without an entry gets 0, which means no minimum beyond the shared floor.
    return logicalIndex >= 0 && logicalIndex < _minimumWidths.size() ? _minimumWidths.at(logicalIndex) : 0;
}

void GenericTableHeaderView::enforceMinimum(int logicalIndex, int, int newSize)
{
    // resizeSection() below emits sectionResized again and re-enters this slot; the flag ends that
    // nested call at once. With a minimum of 80, a drag to 50 is thus set back to 80 in one step.
    if (_enforcing) {
        return;
    }
    const int minimum = minimumWidthOf(logicalIndex);
    if (newSize < minimum) {
        _enforcing = true;
        resizeSection(logicalIndex, minimum);
        _enforcing = false;
    }
}

QStringList GenericTableHeaderView::titleLines(const QString& title, const QFontMetrics& metrics, int width,
                                              int maxLines)
{
    if (metrics.horizontalAdvance(title) <= width || maxLines < 2) {
        return {metrics.elidedText(title, Qt::ElideRight, width)};
    }
    // Whole words on each line; what the last line cannot hold ends in an
    // ellipsis.
    QStringList lines;
    QString line;
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString joined = line.isEmpty() ? words.at(i) : line + QLatin1Char(' ') + words.at(i);
        // The first word of a line is taken even when it is too wide and is elided later, so no
        // line is left empty.
        if (line.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        // The last permitted line takes all remaining words, so that eliding shows that text was
        // cut. With two lines and room for "Date of", the title "Date of last change" gives "Date
        // of" and then "last change", shortened if too wide.
        if (lines.size() == maxLines - 1) {
            line = joined + QLatin1Char(' ') + QStringList(words.mid(i + 1)).join(QLatin1Char(' '));
            break;
        }
        lines << metrics.elidedText(line, Qt::ElideRight, width);
        line = words.at(i);
    }
    // The join above leaves a trailing space when no words follow; trimming keeps it from counting
    // towards the width.
    lines << metrics.elidedText(line.trimmed(), Qt::ElideRight, width);
    return lines;
}

void GenericTableHeaderView::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    if (!model()) {
        return;
    }
    // The base class painting is not called, so whatever a section should show has to be drawn
    // here.
    p->save();
    if (_divider.isValid()) {
        p->setPen(QPen(_divider, 1));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    const QMargins padding = model()->headerData(logicalIndex, Qt::Horizontal, GenericTableModel::TitlePaddingRole)
                                 .value<QMargins>();
    const QVariant check = model()->headerData(logicalIndex, Qt::Horizontal, Qt::CheckStateRole);
    // A valid check state replaces the title with a check box.
    if (check.isValid()) {
        GenericTableItemDelegate::paintCheckBox(p, GenericTableItemDelegate::checkBoxRect(rect, padding),
                                                Qt::CheckState(check.toInt()), _primary);
    } else {
        const QString title = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        p->setFont(_font);
        p->setPen(_title);
        const QRect textRect = rect.marginsRemoved(padding);
        const QFontMetrics metrics(_font);
        // A text height of 40 with a line spacing of 16 allows 2 lines; a header too low for one
        // line still gets one.
        const int maxLines = std::max(1, textRect.height() / metrics.lineSpacing());
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    titleLines(title, metrics, textRect.width(), maxLines).join(QLatin1Char('\n')));
    }
    p->restore();
}

void GenericTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    // Forgets a press whose release never arrived, so it cannot pair with a later release.
    _pressedCheck = -1;
    const int logical = logicalIndexAt(event->position().toPoint());
    if (model() && logical >= 0 && event->button() == Qt::LeftButton
        && model()->headerData(logical, Qt::Horizontal, Qt::CheckStateRole).isValid()) {
        // Not on the resize grip at the section's edges.
        const int x = int(event->position().x());
        const int left = sectionViewportPosition(logical);
        const int right = left + sectionSize(logical);
        // Four pixels at each edge go to the base class, which needs the press to start a column
        // resize. A section from 100 to 140 takes presses at 105 to 135 as check box clicks.
        if (x > left + 4 && x < right - 4) {
            _pressedCheck = logical;
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GenericTableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (_pressedCheck >= 0) {
        const int logical = _pressedCheck;
        _pressedCheck = -1;
        // Letting go over another section cancels the click. The release is consumed either way,
        // because the base class never saw the press.
        if (logicalIndexAt(event->position().toPoint()) == logical && model()) {
            const int state = model()->headerData(logical, Qt::Horizontal, Qt::CheckStateRole).toInt();
            // Unchecked and partially checked both ask for all rows checked; only a fully checked
            // box asks to uncheck them.
            Q_EMIT allCheckToggled(state != Qt::Checked);
        }
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

#include "moc_generic_table_header_view.cpp"
