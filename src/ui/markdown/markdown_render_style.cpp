/*
 * Fills a style from the current kit palette, with separate link, code and table header colours
 * for dark and light themes.
 */
#include "ui/markdown/markdown_render_style.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/my_text_style.h"

#include <QFontDatabase>

MarkdownRenderStyle MarkdownRenderStyle::fromTheme()
{
    const KitPalette palette = KitPalette::current();
    MarkdownRenderStyle style;
    const MyTextStyleData body = MyTextStyle::bodyMedium(palette.onSurface);
    style.font = body.font;
    style.monoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // One pixel under the body size but at least 10: a 14 px body gives 13. A body font sized in
    // points reports -1 and gets 10.
    style.monoFont.setPixelSize(std::max(10, body.font.pixelSize() - 1));
    style.text = palette.onSurface;
    style.muted = kitWithAlpha(palette.onSurface, 150);
    style.link = palette.dark ? QColor::fromRgba(0xFF64B5F6) : palette.primary;
    style.codeBackground = palette.dark ? QColor::fromRgba(0xFF2A2F36) : QColor::fromRgba(0xFFF1F3F5);
    style.tableBorder = kitWithAlpha(palette.onSurface, 60);
    style.tableHeader = palette.dark ? QColor::fromRgba(0xFF262B31) : QColor::fromRgba(0xFFF5F7FA);
    return style;
}
