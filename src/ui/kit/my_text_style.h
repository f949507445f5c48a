#pragma once

#include "ui/kit/my_text_type.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <map>
#include <optional>

// A resolved text style: the font (family, pixel size, rendered weight,
// letter and word spacing), the colour and an optional line height factor.
struct MyTextStyleData
{
    QFont font;
    QColor color;
    std::optional<double> height;
};

// The kit's typography: the type scale, the logical font weights screens
// use and the typeface. Process-wide tables; the application's style
// initialisation calls resetFontStyles and then sets the typeface before
// the first screen is shown.
class MyTextStyle
{
public:
    static const QString kIbmPlexSans;
    static const QString kInter;

    // The typeface family used by every style.
    static const QString& fontFamily();
    static void setFontFamily(const QString& family);

    // Size in logical pixels by type.
    static const std::map<MyTextType, double>& defaultTextSize();
    // Logical weight by type (empty until resetFontStyles).
    static const std::map<MyTextType, int>& defaultTextFontWeight();
    // Letter spacing in logical pixels by type (empty until resetFontStyles).
    static const std::map<MyTextType, double>& defaultLetterSpacing();
    // Logical weight -> rendered weight, one step lighter from 400 up
    // (empty until resetFontStyles).
    static const std::map<int, int>& defaultFontWeight();

    // The rendered weight for a logical one; none for a weight the map
    // does not hold (the typeface's default applies).
    static std::optional<int> renderedWeight(std::optional<int> logicalWeight);

    // Builds a style. Size defaults to 40, colour to the theme's on-surface
    // colour; extraMuted sets the colour's alpha to 160, else muted to 200.
    static MyTextStyleData getStyle(std::optional<QColor> color = std::nullopt,
                                    std::optional<double> fontSize = std::nullopt,
                                    std::optional<int> fontWeight = std::nullopt,
                                    std::optional<double> height = std::nullopt,
                                    std::optional<double> letterSpacing = std::nullopt, bool muted = false,
                                    std::optional<double> wordSpacing = std::nullopt, bool extraMuted = false);

    // The body-medium style (14, letter spacing 0.25, weight 500 by default).
    static MyTextStyleData bodyMedium(std::optional<QColor> color = std::nullopt,
                                      std::optional<int> fontWeight = std::nullopt,
                                      std::optional<double> height = std::nullopt, bool muted = false);

    // The typeface back to IBM Plex Sans and all four tables to the
    // standard values.
    static void resetFontStyles();

    // The default text colour: the theme's on-surface colour.
    static QColor defaultColor();

private:
    struct Tables;
    static Tables& tables();
};

// The kit's reset of the text tables, under its customary free name.
inline void resetFontStyles()
{
    MyTextStyle::resetFontStyles();
}
