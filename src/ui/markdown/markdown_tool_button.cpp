/*
 * Draws a flat button in one of two modes set by the constructor: a positive _textSize means a
 * bold text label, zero an icon glyph. Both sizeHint() and paintEvent() branch on it, while
 * event() tracks the hover state that the background tint depends on.
 */
#include "ui/markdown/markdown_tool_button.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/theme/app_fonts.h"

#include <QEvent>
#include <QPainter>

MarkdownToolButton::MarkdownToolButton(char32_t glyph, const QString& tooltipKey, QWidget* parent)
    : QAbstractButton(parent)
    , _glyph(glyph)
{
    setCursor(Qt::PointingHandCursor);
    // A click must not take the focus from the text being edited.
    setFocusPolicy(Qt::NoFocus);
    if (!tooltipKey.isEmpty()) {
        setToolTip(kitTranslate(tooltipKey));
    }
}

MarkdownToolButton::MarkdownToolButton(const QString& label, int pixelSize, QWidget* parent)
    : QAbstractButton(parent)
    , _textSize(pixelSize)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize MarkdownToolButton::sizeHint() const
{
    if (_textSize > 0) {
        QFont f = font();
        f.setPixelSize(_textSize);
        f.setBold(true);
        // Adds 12 px around the label, with a minimum of 28: a 10 px label gets 28, a 24 px one
        // 36. The font must match the one in paintEvent().
        return {std::max(28, QFontMetrics(f).horizontalAdvance(text()) + 12), 36};
    }
    return {36, 36};
}

bool MarkdownToolButton::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        _hovered = event->type() == QEvent::Enter;
        update();
    }
    return QAbstractButton::event(event);
}

void MarkdownToolButton::paintEvent(QPaintEvent*)
{
    const KitPalette palette = KitPalette::current();
    const QColor primary = palette.dark ? QColor::fromRgba(0xFF64B5F6) : palette.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 4, -2, -4);
    if (_hovered || isDown() || isChecked()) {
        p.setPen(Qt::NoPen);
        // Pressing deepens the tint; hovered and checked look alike.
        p.setBrush(kitWithAlpha(primary, isDown() ? 48 : 28));
        p.drawRoundedRect(box, 6, 6);
    }
    p.setPen(isEnabled() ? primary : kitWithAlpha(primary, 90));
    if (_textSize > 0) {
        QFont f = font();
        f.setPixelSize(_textSize);
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    p.setFont(AppFonts::icons(_glyphSize));
    p.drawText(rect(), Qt::AlignCenter, AppFonts::icon(_glyph));
}

#include "moc_markdown_tool_button.cpp"
