#include "ui/theme/app_style.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/palette_sharing_style.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The style under the one tested: records the palette each scroll bar,
// arrow and button panel is drawn with.
class RecordingStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ScrollBar) {
            drawn.push_back(option->palette);
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorArrowRight || element == PE_PanelButtonCommand) {
            drawn.push_back(option->palette);
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable std::vector<QPalette> drawn;
};

class PaletteSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        QApplication::setPalette(AppStyle::paletteFor(AppTheme::lightTheme()));
    }
    void TearDown() override { QApplication::setPalette(saved); }

    // A new scroll bar drawn by `style` once: the palette `recorder`, the
    // style under it, was handed.
    static QPalette drawNewBar(QStyle& style, RecordingStyle& recorder,
                               const std::function<void(QScrollBar&)>& prepare = {})
    {
        recorder.drawn.clear();
        QScrollBar bar(Qt::Vertical);
        bar.setStyle(&style);
        bar.resize(12, 200);
        if (prepare) {
            prepare(bar);
        }
        bar.grab();
        EXPECT_FALSE(recorder.drawn.empty());
        return recorder.drawn.empty() ? QPalette() : recorder.drawn.back();
    }

    QPalette saved;
};

} // namespace

// Each new widget resolves its own copy of the application palette, with a
// cache key of its own; drawn through the style, every one of them is drawn
// with the application palette itself, so the pictures the platform style
// caches under the palette's key serve the next widget instead of piling up.
TEST_F(PaletteSharing, WidgetsWithTheApplicationsColoursAreDrawnWithItsPalette)
{
    RecordingStyle plain;
    const QPalette firstPlain = drawNewBar(plain, plain);
    const QPalette secondPlain = drawNewBar(plain, plain);
    ASSERT_NE(firstPlain.cacheKey(), secondPlain.cacheKey()) << "each widget's palette is a copy of its own";

    auto* recorder = new RecordingStyle;
    PaletteSharingStyle sharing(recorder);
    const qint64 application = QApplication::palette().cacheKey();
    EXPECT_EQ(drawNewBar(sharing, *recorder).cacheKey(), application);
    EXPECT_EQ(drawNewBar(sharing, *recorder).cacheKey(), application);

    // The colour group drawn in stays the widget's.
    const QPalette disabled = drawNewBar(sharing, *recorder, [](QScrollBar& bar) { bar.setEnabled(false); });
    EXPECT_EQ(disabled.cacheKey(), application);
    EXPECT_EQ(disabled.currentColorGroup(), QPalette::Disabled);

    // A widget with colours of its own is drawn with them.
    QPalette own = QApplication::palette();
    own.setColor(QPalette::Button, Qt::red);
    const QPalette ownDrawn = drawNewBar(sharing, *recorder, [&own](QScrollBar& bar) { bar.setPalette(own); });
    EXPECT_NE(ownDrawn.cacheKey(), application);
    EXPECT_EQ(ownDrawn.color(QPalette::Button), QColor(Qt::red));
}

// The same for the parts the platform style caches by palette inside other
// controls: a tool button's arrow (the supply-plan tree's expanders, made
// anew at each change of the tree, below widgets with style sheets, whose
// style draws the button itself) and a push button's panel.
TEST_F(PaletteSharing, ArrowsAndButtonPanelsAreDrawnWithTheApplicationsPalette)
{
    const std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>> kinds{
        {"arrow", [](QWidget* parent) {
             auto* arrow = new QToolButton(parent);
             arrow->setArrowType(Qt::RightArrow);
             return arrow;
         }},
        {"push button", [](QWidget* parent) { return new QPushButton(QStringLiteral("Save"), parent); }},
    };
    for (const auto& [kind, make] : kinds) {
        auto* recorder = new RecordingStyle;
        PaletteSharingStyle sharing(recorder);
        QWidget host;
        host.setStyle(&sharing);
        host.setStyleSheet(QStringLiteral("QScrollArea { border: none; }"));
        host.resize(120, 40);
        for (int i = 0; i < 2; ++i) {
            recorder->drawn.clear();
            std::unique_ptr<QWidget> widget(make(&host));
            widget->resize(80, 28);
            host.grab();
            ASSERT_FALSE(recorder->drawn.empty()) << kind;
            EXPECT_EQ(recorder->drawn.back().cacheKey(), QApplication::palette().cacheKey()) << kind;
        }
    }
}
