/*
 * Supplies icons that are drawn from the icon font on request, through an icon engine, instead of
 * being stored as images. Both pixmap calls end in the engine's paint, so size, mode and colour
 * are settled in one place. As the palette is read there, an icon without a colour of its own
 * follows the theme at its next paint. The tool button helper builds on the same icons.
 */
#include "ui/kit/kit_glyph_icon.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/theme/app_fonts.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(char32_t glyph, std::optional<QColor> color) : _glyph(glyph), _color(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        // The font's pixel size is the shorter side, so the glyph fits a rectangle that is not
        // square.
        painter->setFont(AppFonts::icons(qMin(rect.width(), rect.height())));
        painter->setPen(colorFor(mode));
        painter->drawText(rect, Qt::AlignCenter, AppFonts::icon(_glyph));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Painted in device pixels and given its ratio only afterwards: 18 by 18 at scale 2 is a
        // 36 px glyph on a 36 px pixmap, shown as 18. Setting the ratio first would make the
        // painter scale the glyph a second time.
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(_glyph, _color); }
    QString key() const override { return QStringLiteral("morlan_glyph"); }

private:
    // Disabled wins over a given colour and uses the text colour at alpha 70. Otherwise a given
    // colour is left as it is, and the text colour is faded to 153 of 255 in each mode but Active.
    QColor colorFor(QIcon::Mode mode) const
    {
        QColor c = _color.value_or(KitPalette::current().onSurface);
        if (mode == QIcon::Disabled) {
            c = KitPalette::current().onSurface;
            c.setAlpha(70);
        } else if (!_color && mode != QIcon::Active) {
            c.setAlpha(153);
        }
        return c;
    }

    char32_t _glyph;
    std::optional<QColor> _color;
};

} // namespace

QIcon kitGlyphIcon(char32_t glyph, std::optional<QColor> color)
{
    // The icon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(glyph, std::move(color)));
}

// The button is returned without a parent, so the caller has to give it one or delete it.
QToolButton* kitGlyphToolButton(char32_t glyph, const QString& tooltipKey, std::optional<QColor> color, int minSide)
{
    auto* b = new QToolButton;
    b->setIcon(kitGlyphIcon(glyph, std::move(color)));
    b->setIconSize(QSize(18, 18));
    KitToolTipKey::set(b, tooltipKey);
    // Copied from the tooltip, which therefore has to be set first.
    b->setAccessibleName(b->toolTip());
    b->setMinimumSize(minSide, minSide);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
