/*
 * Pins the plain values behind the kit's look to fixed numbers: the screen class of a width, the
 * measures of a shadow, and the sizes, weights and colours of text. No widget is shown. The first
 * two groups work on values passed in, while the text styles also read a static font family, which
 * their test resets first.
 */
#include "ui/kit/my_screen_media.h"
#include "ui/kit/my_shadow.h"
#include "ui/kit/my_text_style.h"

#include <gtest/gtest.h>

// The widths sit on both sides of each limit. The limits differ in kind: 576 already opens sm, but
// 768 still belongs to it and md starts at 769. Past 1800 the class stays xxl.
TEST(MyScreenMedia, WidthClasses)
{
    const std::pair<double, MyScreenMediaType> cases[] = {
        {575, MyScreenMediaType::xs},   {576, MyScreenMediaType::sm},   {768, MyScreenMediaType::sm},
        {769, MyScreenMediaType::md},   {1199, MyScreenMediaType::md},  {1200, MyScreenMediaType::lg},
        {1399, MyScreenMediaType::lg},  {1400, MyScreenMediaType::xl},  {1799, MyScreenMediaType::xl},
        {1800, MyScreenMediaType::xxl}, {3999, MyScreenMediaType::xxl}, {4000, MyScreenMediaType::xxl},
        {9000, MyScreenMediaType::xxl},
    };
    for (const auto& [width, type] : cases) {
        EXPECT_EQ(MyScreenMedia::getTypeFromWidth(width), type) << width;
    }
}

// At elevation 0.5 the spread is an eighth of it and the blur twice it. For centerLeft at 4, x is
// the negated elevation and y a quarter of it.
TEST(MyShadow, BottomHalfElevation)
{
    const MyShadow s(MyShadowPosition::bottom, 0.5);
    EXPECT_EQ(s.offset, QPointF(0, 0.5));
    EXPECT_DOUBLE_EQ(s.spreadRadius, 0.0625);
    EXPECT_DOUBLE_EQ(s.blurRadius, 1);
    EXPECT_EQ(s.alpha, 25);
    EXPECT_EQ(MyShadow(MyShadowPosition::centerLeft, 4).offset, QPointF(-4, 1));
    EXPECT_EQ(s.toString(), "MyShadow{alpha: 25, elevation: 0.5, spreadRadius: 0.0625, blurRadius: 1, offset: (0, 0.5), "
                            "position: bottom, color: null, darkShadow: false}");
}

TEST(MyTextStyle, TablesAndWeights)
{
    MyTextStyle::resetFontStyles();
    EXPECT_EQ(MyTextStyle::fontFamily(), MyTextStyle::kIbmPlexSans);
    EXPECT_EQ(MyTextStyle::defaultTextSize().at(MyTextType::labelSmall), 11);
    EXPECT_EQ(MyTextStyle::defaultTextFontWeight().at(MyTextType::labelSmall), 600);
    EXPECT_EQ(MyTextStyle::defaultLetterSpacing().at(MyTextType::labelSmall), 0.5);
    // One step lighter from 400 up; 300 and 400 render alike; unknown: none.
    EXPECT_EQ(MyTextStyle::renderedWeight(600), 500);
    EXPECT_EQ(MyTextStyle::renderedWeight(400), MyTextStyle::renderedWeight(300));
    EXPECT_EQ(MyTextStyle::renderedWeight(900), 800);
    EXPECT_FALSE(MyTextStyle::renderedWeight(450).has_value());

    const MyTextStyleData defaults = MyTextStyle::getStyle();
    EXPECT_EQ(defaults.font.pixelSize(), 40);
    // Red goes in opaque, at alpha 255. The sixth argument alone brings it to 200; with the eighth
    // set as well it is 160.
    EXPECT_EQ(MyTextStyle::getStyle(QColor(Qt::red), 12, 600, std::nullopt, std::nullopt, true).color.alpha(), 200);
    EXPECT_EQ(MyTextStyle::getStyle(QColor(Qt::red), 12, 600, std::nullopt, std::nullopt, true, std::nullopt, true)
                  .color.alpha(),
              160);
    const MyTextStyleData body = MyTextStyle::bodyMedium();
    EXPECT_EQ(body.font.pixelSize(), 14);
    EXPECT_EQ(body.font.weight(), QFont::Weight(400));
    EXPECT_DOUBLE_EQ(body.font.letterSpacing(), 0.25);
}
