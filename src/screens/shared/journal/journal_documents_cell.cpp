/*
 * Paints a document icon with an optional count and behaves as a small button. The size is fixed
 * at construction from the count and the font, and paintEvent() places the parts by the same
 * measures, so the two must change together. A left click and the Space, Return and Enter keys all
 * end in tap(); hover and focus share one highlight.
 */
#include "screens/shared/journal/journal_documents_cell.h"

#include "core/i18n/text_keys.h"
#include "ui/kit/kit_translate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIconSize = 14;
constexpr int kCountGap = 4;
constexpr int kVerticalPad = 4;

// The sheet takes the full height of `box` and 0.72 of its width, centred: in a 14 px box it is
// 10.08 px wide, 1.96 px from the left. The painter's pen and brush are left changed, so the
// caller must set its own afterwards.
void paintDocumentIcon(QPainter& painter, const QRectF& box, const QColor& color)
{
    // A sheet with a folded top-right corner and two text lines.
    const qreal w = box.width() * 0.72;
    const qreal left = box.left() + (box.width() - w) / 2;
    const qreal fold = w * 0.36;
    QPainterPath sheet;
    sheet.moveTo(left, box.top());
    sheet.lineTo(left + w - fold, box.top());
    sheet.lineTo(left + w, box.top() + fold);
    sheet.lineTo(left + w, box.bottom());
    sheet.lineTo(left, box.bottom());
    sheet.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(sheet);
    QPen line(Qt::white, 1.2);
    painter.setPen(line);
    const qreal inset = w * 0.22;
    for (qreal y : {box.top() + box.height() * 0.55, box.top() + box.height() * 0.75})
        painter.drawLine(QPointF(left + inset, y), QPointF(left + w - inset, y));
}

} // namespace

JournalDocumentsCell::JournalDocumentsCell(int count, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _count(count), _onTap(std::move(onTap))
{
    setToolTip(kitTranslate(TR_KEY("ws_document_title")));
    setCursor(Qt::PointingHandCursor);
    // Focus comes by the Tab key and not by a click, so clicking a cell leaves the focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setWeight(QFont::DemiBold);
    // Set before the measuring below: semi-bold digits can be wider, and a width taken from the
    // old font could cut the count off.
    setFont(f);
    const int textWidth = _count > 0 ? kCountGap + fontMetrics().horizontalAdvance(QString::number(_count)) : 0;
    // The 8 px are a margin of 4 on each side, the left one being where paintEvent() starts.
    // Without a count the cell is 22 px wide; with a count 16 px wide it is 14 + 4 + 16 + 8 = 42.
    setFixedSize(kIconSize + textWidth + 8, qMax(kIconSize, fontMetrics().height()) + 2 * kVerticalPad);
}

QColor JournalDocumentsCell::color() const
{
    return _count < 1 ? QColor(0x4A, 0x60, 0x78) : QColor(0x1E, 0x88, 0xE5);
}

void JournalDocumentsCell::tap()
{
    if (_onTap)
        _onTap();
}

void JournalDocumentsCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_hovered || hasFocus()) {
        QColor back = color();
        back.setAlpha(28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    // Divided by 2.0 to keep the half pixel: at a height of 25 the icon starts at 5.5.
    const qreal top = (height() - kIconSize) / 2.0;
    paintDocumentIcon(painter, QRectF(4, top, kIconSize, kIconSize), color());
    if (_count > 0) {
        painter.setPen(color());
        painter.setFont(font());
        const QRectF text(4 + kIconSize + kCountGap, 0, width() - (4 + kIconSize + kCountGap), height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::number(_count));
    }
}

void JournalDocumentsCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void JournalDocumentsCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press, wherever the pointer is by then; a
    // release outside the cell therefore has to be ruled out here, which lets the user drag away
    // to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void JournalDocumentsCell::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad's key. These keys are not passed to the base class, so they end here
    // and do not go on to the parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void JournalDocumentsCell::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void JournalDocumentsCell::leaveEvent(QEvent* event)
{
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

#include "moc_journal_documents_cell.cpp"
