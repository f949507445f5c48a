/*
 * Checks the switch through its callback, knob geometry and rendered pixels: a click only reports
 * the wanted value, and the knob moves once the owner calls setValue.
 */
#include "ui/theme/admin_theme.h"
#include "ui/kit/custom_switch.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

TEST(CustomSwitch, TapAsksForTheOppositeAndTheOwnerDecides)
{
    QList<bool> asked;
    CustomSwitch sw(false, [&](bool v) { asked << v; }, 32, 16, 13.5, 2.5);
    sw.show();
    EXPECT_EQ(sw.size(), QSize(32, 16));
    EXPECT_EQ(sw.knobRect().left(), 2.5);

    QTest::mouseClick(&sw, Qt::LeftButton);
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_FALSE(sw.value()) << "an owner that ignores the callback keeps the old value";

    sw.setValue(true);
    // The 2.5 gap moves to the right side: the knob ends at 29.5 of 32.
    EXPECT_EQ(sw.knobRect().right(), 32 - 2.5);
    QTest::mouseClick(&sw, Qt::LeftButton);
    EXPECT_EQ(asked, (QList<bool>{true, false}));
}

TEST(CustomSwitch, OffIsDrawnWithTheDrawerColours)
{
    AdminTheme::setTheme();
    CustomSwitch sw(false, {}, 56, 28, 22, 4);
    QImage img(sw.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    sw.render(&img);
    const RightBarTheme& bar = AdminTheme::theme().rightBarTheme;
    // The knob's centre, and the track beside it on the right.
    EXPECT_EQ(QColor(img.pixel(4 + 11, 14)), bar.onBackground);
    // The knob spans x = 4 to 26, so 44 lies on bare track.
    EXPECT_EQ(QColor(img.pixel(44, 14)), bar.background);
}
