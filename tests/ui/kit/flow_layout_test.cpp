#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_status_chip.h"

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
            if (c.width >= 60) { // a fixed-size item keeps its width
                EXPECT_LE(items[i]->geometry().right(), c.width - 1) << c.label << " item " << i;
            }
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

// A status chip asks for one line; in a row narrower than that it takes the
// row's width and the height its wrapped words need, rather than being cut
// at the row's end.
TEST(FlowLayout, AChipWiderThanTheRowWrapsItsWords)
{
    for (const int wider : {0, 1}) {
        QWidget host;
        auto* flow = new FlowLayout(&host, 4);
        auto* chip = new KitStatusChip(QStringLiteral("Заблокировано администратором"), QColor(0xE5, 0x39, 0x35));
        flow->addWidget(chip);
        const QSize oneLine = chip->sizeHint();
        const int lineHeight = chip->fontMetrics().height();
        ASSERT_LT(oneLine.height(), 2 * lineHeight) << "one line asked for";
        const int room = wider ? oneLine.width() + 40 : oneLine.width() * 2 / 3;
        flow->setGeometry(QRect(0, 0, room, 100));
        if (wider) {
            EXPECT_EQ(chip->size(), oneLine);
            continue;
        }
        EXPECT_EQ(chip->width(), room);
        EXPECT_GE(chip->height(), oneLine.height() + lineHeight) << "two lines";
        EXPECT_EQ(flow->heightForWidth(room), chip->height());
        // Every word is shown: the text laid out at that width fits the label.
        const QRect needed = chip->fontMetrics().boundingRect(QRect(0, 0, chip->contentsRect().width(), 1000),
                                                              Qt::TextWordWrap, chip->text());
        EXPECT_LE(needed.height(), chip->contentsRect().height());
    }
}
