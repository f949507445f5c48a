/*
 * Paints a translated text in a tinted, outlined box sized from that same text. The translation is
 * kept in `_text`, and the theme callback renews it from the key before asking for a new layout
 * and a repaint.
 */
#include "ui/kit/linked_item_badge.h"

#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text_style.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QPainter>

LinkedItemBadge::LinkedItemBadge(const QString& textKey, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , _textKey(textKey)
    , _text(kitTranslate(textKey))
    , _color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new ThemeRebuildMixin(this, [this] {
        _text = kitTranslate(_textKey);
        // The size policy is fixed, so the layout must be told that the hint has changed with the
        // text.
        updateGeometry();
        update();
    });
}

QFont LinkedItemBadge::labelFont() const
{
    QFont f = MyTextStyle::getStyle(_color, 10, 600).font;
    f.setPixelSize(10);
    return f;
}

QSize LinkedItemBadge::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    // Padding plus a 1 px border on each side: a text 40 px wide and 12 px high asks for 54 x 18.
    return {fm.horizontalAdvance(_text) + 12 + 2, fm.height() + 4 + 2};
}

void LinkedItemBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = _color;
    fill.setAlpha(25);
    QColor border = _color;
    border.setAlpha(80);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half-pixel inset centres the 1 px stroke on whole pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(labelFont());
    p.setPen(_color);
    p.drawText(rect(), Qt::AlignCenter, _text);
}

#include "moc_linked_item_badge.cpp"
