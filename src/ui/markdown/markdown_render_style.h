#pragma once

#include <QColor>
#include <QFont>

// How a rendered markdown text looks: fonts and colours taken from the
// theme by the view that shows it.
struct MarkdownRenderStyle
{
    QFont font;            // paragraphs
    QFont monoFont;        // code
    QColor text;
    QColor muted;          // quotes, disabled task boxes
    QColor link;
    QColor codeBackground;
    QColor tableBorder;
    QColor tableHeader;
    double lineHeight = 1.45;
    int blockMargin = 8;   // below every block
    int segmentGap = 8;    // between two aligned segments

    // The theme's colours (dark or light) with the kit's body font.
    static MarkdownRenderStyle fromTheme();

    bool operator==(const MarkdownRenderStyle&) const = default;
};
