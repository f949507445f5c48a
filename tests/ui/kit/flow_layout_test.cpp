#include "ui/kit/flow_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

// Items that do not fit the width wrap to a new row; the rows are centred
// vertically in the room.
TEST(FlowLayout, WrapsWhatDoesNotFitAndCentresTheRows)
{
    const struct {
        const char* label;
        int width;
        QList<QPoint> at; // the items' top left corners in a room 48 high
        int height;
    } cases[] = {
        {"one row", 200, {{0, 15}, {64, 15}, {128, 15}}, 18},
        {"third wraps", 150, {{0, 4}, {64, 4}, {0, 26}}, 40},
        {"narrower than one item: one a row, from the top", 40, {{0, 0}, {0, 22}, {0, 44}}, 62},
    };
    for (const auto& c : cases) {
        QWidget host;
        auto* flow = new FlowLayout(&host, 4);
        QList<QWidget*> items;
        for (int i = 0; i < 3; ++i) {
            auto* w = new QWidget(&host);
            w->setFixedSize(60, 18);
            flow->addWidget(w);
            items << w;
        }
        EXPECT_EQ(flow->heightForWidth(c.width), c.height) << c.label;
        flow->setGeometry(QRect(0, 0, c.width, 48));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i]->pos(), c.at[i]) << c.label << " item " << i;
            if (c.width >= 60) // a fixed-size item keeps its width
                EXPECT_LE(items[i]->geometry().right(), c.width - 1) << c.label << " item " << i;
        }
    }
}

// A short item (a count beside buttons) is centred in its row's height.
TEST(FlowLayout, CentresAShortItemInItsRow)
{
    QWidget host;
    auto* flow = new FlowLayout(&host, 8);
    auto* label = new QWidget(&host);
    label->setFixedSize(60, 18);
    auto* button = new QWidget(&host);
    button->setFixedSize(100, 44);
    flow->addWidget(label);
    flow->addWidget(button);
    flow->setGeometry(QRect(0, 0, 400, 44));
    EXPECT_EQ(label->pos(), QPoint(0, 13));
    EXPECT_EQ(button->pos(), QPoint(68, 0));
}
