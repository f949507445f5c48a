/*
 * Makes the checkable buttons of a mode row, with a translated label, an optional glyph as icon
 * and colours for the dark or light palette. The palette is read once, when the chip is made.
 */
#include "ui/markdown/markdown_mode_chip.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPushButton>

namespace {

QIcon chipGlyphIcon(char32_t glyph, const QColor& color)
{
    // Drawn at double density: the pixmap has 32 by 32 pixels, but with the ratio set before
    // painting starts, the coordinates stay 16 by 16.
    const qreal dpr = 2;
    QPixmap pm(int(16 * dpr), int(16 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(AppFonts::icons(16));
    p.setPen(color);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, AppFonts::icon(glyph));
    return QIcon(pm);
}

// The hover rule comes last and so wins over the checked background, while a checked chip keeps
// its bold text and colour.
QString chipStyle(bool dark)
{
    const QString text = dark ? QStringLiteral("rgba(255,255,255,200)") : QStringLiteral("rgba(0,0,0,190)");
    return QStringLiteral("QPushButton { border: 1px solid rgba(30,136,229,70); border-radius: 8px; padding: 6px 10px;"
                          " background: transparent; color: %1; }"
                          "QPushButton:checked { background: rgba(30,136,229,40); font-weight: 700; color: %2; }"
                          "QPushButton:hover { background: rgba(30,136,229,24); }")
        .arg(text, dark ? QStringLiteral("#90CAF9") : QStringLiteral("#1565C0"));
}

} // namespace

QPushButton* markdownModeChip(const QString& key, std::optional<char32_t> glyph)
{
    const bool dark = KitPalette::current().dark;
    auto* chip = new QPushButton(kitTranslate(key));
    if (glyph) {
        chip->setIcon(chipGlyphIcon(*glyph, dark ? QColor::fromRgba(0xFF90CAF9) : AppTheme::primaryColor()));
        chip->setIconSize(QSize(16, 16));
    }
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    // Clicking a chip leaves the keyboard focus where it was, and Tab passes over it.
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setStyleSheet(chipStyle(dark));
    // Equal shares of the row, whatever the labels' lengths.
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return chip;
}
