#pragma once

#include <QFont>
#include <QString>

// The program's two typefaces: Inter for text and the Lucide icon font,
// whose glyphs are addressed by code point (U+E178 and so on).
class AppFonts {
public:
    // Loads the icon font from the program's resources and makes sure Inter
    // is known (system font, else a font file beside the program or from
    // the usual system folders). Safe to call more than once. Returns false
    // when either is missing; text then falls back to the default font and
    // icons to nothing visible.
    static bool load();
    // Starts reading the system's font list on a worker (the application
    // exists), so that `load` and the first text find it read.
    static void preload();

    static bool hasInter();
    static bool hasIcons();

    // Inter at the given point size and weight (the default font when
    // Inter is missing).
    static QFont text(double pointSize = -1, QFont::Weight weight = QFont::Normal);
    // The icon font at a pixel size.
    static QFont icons(int pixelSize);
    // The text of one icon glyph.
    static QString icon(char32_t codePoint);

    static QString interFamily() { return QStringLiteral("Inter"); }
    static QString iconFamily();
};
