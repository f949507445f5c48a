/*
 * Holds the process-wide typography tables and turns loose parameters into a ready font and
 * colour. The tables live in one shared instance, built on first use with only the typeface and
 * sizes filled; resetFontStyles supplies the weights and letter spacings. getStyle reads just the
 * typeface and the rendered weights from them, so size and spacing must be passed in by whoever
 * wants the values of a text type. Styles are returned by value, so a later change to the tables
 * does not reach a style already built.
 */
#include "ui/kit/my_text_style.h"

#include "ui/theme/app_theme.h"

const QString MyTextStyle::kIbmPlexSans = QStringLiteral("IBM Plex Sans");
const QString MyTextStyle::kInter = QStringLiteral("Inter");

namespace {

std::map<MyTextType, double> sizeTable()
{
    return {
        {MyTextType::displayLarge, 57}, {MyTextType::displayMedium, 45}, {MyTextType::displaySmall, 36},
        {MyTextType::headlineLarge, 32}, {MyTextType::headlineMedium, 28}, {MyTextType::headlineSmall, 26},
        {MyTextType::titleLarge, 22}, {MyTextType::titleMedium, 16}, {MyTextType::titleSmall, 14},
        {MyTextType::labelLarge, 14}, {MyTextType::labelMedium, 12}, {MyTextType::labelSmall, 11},
        {MyTextType::bodyLarge, 16}, {MyTextType::bodyMedium, 14}, {MyTextType::bodySmall, 12},
    };
}

std::map<MyTextType, int> weightTable()
{
    return {
        {MyTextType::displayLarge, 500}, {MyTextType::displayMedium, 500}, {MyTextType::displaySmall, 500},
        {MyTextType::headlineLarge, 500}, {MyTextType::headlineMedium, 500}, {MyTextType::headlineSmall, 500},
        {MyTextType::titleLarge, 500}, {MyTextType::titleMedium, 500}, {MyTextType::titleSmall, 500},
        {MyTextType::labelLarge, 600}, {MyTextType::labelMedium, 600}, {MyTextType::labelSmall, 600},
        {MyTextType::bodyLarge, 500}, {MyTextType::bodyMedium, 500}, {MyTextType::bodySmall, 500},
    };
}

std::map<MyTextType, double> letterSpacingTable()
{
    return {
        {MyTextType::displayLarge, -0.25}, {MyTextType::displayMedium, 0}, {MyTextType::displaySmall, 0},
        {MyTextType::headlineLarge, -0.2}, {MyTextType::headlineMedium, -0.15}, {MyTextType::headlineSmall, 0},
        {MyTextType::titleLarge, 0}, {MyTextType::titleMedium, 0.1}, {MyTextType::titleSmall, 0.1},
        {MyTextType::labelLarge, 0.1}, {MyTextType::labelMedium, 0.5}, {MyTextType::labelSmall, 0.5},
        {MyTextType::bodyLarge, 0.5}, {MyTextType::bodyMedium, 0.25}, {MyTextType::bodySmall, 0.4},
    };
}

// From 400 up each logical weight draws one step lighter, so 400 and 300 both come out as 300 and
// nothing renders at 900.
std::map<int, int> renderedWeightTable()
{
    return {{100, 100}, {200, 200}, {300, 300}, {400, 300}, {500, 400},
            {600, 500}, {700, 600}, {800, 700}, {900, 800}};
}

} // namespace

// Until resetFontStyles runs the three unfilled maps stay empty, and a weight lookup then finds
// nothing.
struct MyTextStyle::Tables
{
    QString fontFamily = MyTextStyle::kIbmPlexSans;
    std::map<MyTextType, double> textSize = sizeTable();
    std::map<MyTextType, int> textFontWeight;
    std::map<MyTextType, double> letterSpacing;
    std::map<int, int> fontWeight;
};

MyTextStyle::Tables& MyTextStyle::tables()
{
    static Tables instance;
    return instance;
}

const QString& MyTextStyle::fontFamily()
{
    return tables().fontFamily;
}

void MyTextStyle::setFontFamily(const QString& family)
{
    tables().fontFamily = family;
}

const std::map<MyTextType, double>& MyTextStyle::defaultTextSize()
{
    return tables().textSize;
}

const std::map<MyTextType, int>& MyTextStyle::defaultTextFontWeight()
{
    return tables().textFontWeight;
}

const std::map<MyTextType, double>& MyTextStyle::defaultLetterSpacing()
{
    return tables().letterSpacing;
}

const std::map<int, int>& MyTextStyle::defaultFontWeight()
{
    return tables().fontWeight;
}

// No weight given and a weight missing from the map both give an empty result; nothing is rounded
// to a neighbour, so 450 yields none while 600 yields 500 once the tables are filled.
std::optional<int> MyTextStyle::renderedWeight(std::optional<int> logicalWeight)
{
    if (!logicalWeight) {
        return std::nullopt;
    }
    const auto& map = tables().fontWeight;
    const auto it = map.find(*logicalWeight);
    if (it == map.end()) {
        return std::nullopt;
    }
    return it->second;
}

QColor MyTextStyle::defaultColor()
{
    return AppTheme::theme().colorScheme.onSurface;
}

MyTextStyleData MyTextStyle::getStyle(std::optional<QColor> color, std::optional<double> fontSize,
                                      std::optional<int> fontWeight, std::optional<double> height,
                                      std::optional<double> letterSpacing, bool muted,
                                      std::optional<double> wordSpacing, bool extraMuted)
{
    MyTextStyleData style;
    const double size = fontSize.value_or(40);
    QColor c = color.value_or(defaultColor());
    // The alpha is replaced, not scaled: a colour passed with alpha 100 becomes more opaque, 200,
    // when muted. extraMuted wins if both flags are set.
    if (extraMuted) {
        c.setAlpha(160);
    } else if (muted) {
        c.setAlpha(200);
    }
    style.color = c;
    style.height = height;

    QFont font(fontFamily());
    // QFont needs a whole pixel size above zero, so 13.6 becomes 14 and 0 or a negative size
    // becomes 1.
    font.setPixelSize(std::max(1, qRound(size)));
    // With no rendered weight the font keeps its default weight.
    if (const auto weight = renderedWeight(fontWeight)) {
        font.setWeight(QFont::Weight(*weight));
    }
    if (letterSpacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    }
    if (wordSpacing) {
        font.setWordSpacing(*wordSpacing);
    }
    font.setUnderline(false);
    font.setStrikeOut(false);
    style.font = font;
    return style;
}

// Size and spacing are fixed here and do not follow the tables; the weight still goes through the
// rendered map, so the default 500 draws as 400 after a reset.
MyTextStyleData MyTextStyle::bodyMedium(std::optional<QColor> color, std::optional<int> fontWeight,
                                        std::optional<double> height, bool muted)
{
    return getStyle(color, 14, fontWeight.value_or(500), height, 0.25, muted, std::nullopt, false);
}

// This also overwrites a typeface set earlier, so setFontFamily has to come after it. The maps are
// assigned in place: references from the getters stay valid and show the new values, but iterators
// into them do not survive.
void MyTextStyle::resetFontStyles()
{
    Tables& t = tables();
    t.fontFamily = kIbmPlexSans;
    t.textSize = sizeTable();
    t.textFontWeight = weightTable();
    t.letterSpacing = letterSpacingTable();
    t.fontWeight = renderedWeightTable();
}
