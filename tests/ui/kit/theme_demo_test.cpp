// A small demo window (a fixture, not a screen of the program) drawn in
// both theme modes. It checks that the bars, the content and the controls
// take the colours of the mode in force after a switch, and saves the two
// pictures when MORLAN_THEME_DEMO_DIR names a folder (run it under Xvfb to
// look at them).
#include "core/messages/resolved_app_message.h"
#include "ui/theme/admin_theme.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "ui/theme/app_theme.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/custom_popup_menu.h"
#include "ui/kit/custom_switch.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_view.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A bar that paints itself from the colour set in force.
class DemoBar : public QWidget {
public:
    enum class Kind { Left, Top };
    DemoBar(Kind kind, QWidget* parent = nullptr)
        : QWidget(parent)
        , _kind(kind)
    {
    }

protected:
    // Looks up the colour set on each paint and stores none of it, so a repaint is all the bar
    // needs after a switch; grab() in the test renders the widget anew.
    void paintEvent(QPaintEvent*) override
    {
        const AdminTheme& t = AdminTheme::theme();
        QPainter p(this);
        if (_kind == Kind::Left) {
            p.fillRect(rect(), t.leftBarTheme.background);
            p.setPen(t.leftBarTheme.labelColor);
            p.setFont(AppFonts::text(8, QFont::DemiBold));
            p.drawText(QRect(16, 20, width() - 16, 20), QStringLiteral("NAVIGATION"));
            // The strip goes down before the icon and label that lie on it. Everything besides the
            // background ends at y = 84 + 32 = 116, which leaves the point (170, 300) read by the
            // test plain.
            p.fillRect(QRect(8, 48, width() - 16, 32), t.leftBarTheme.activeItemBackground);
            p.setPen(t.leftBarTheme.activeItemColor);
            // Icons are glyphs of their own font, so the font is switched before each change
            // between icon and label.
            p.setFont(AppFonts::icons(16));
            p.drawText(QRect(16, 48, 24, 32), Qt::AlignVCenter, AppFonts::icon(0xE059));
            p.setFont(AppFonts::text(10));
            p.drawText(QRect(44, 48, width() - 52, 32), Qt::AlignVCenter, QStringLiteral("Notifications"));
            // Changing the font leaves the pen alone, so this colour serves both the label and the
            // icon of the inactive item.
            p.setPen(t.leftBarTheme.onBackground);
            p.drawText(QRect(44, 84, width() - 52, 32), Qt::AlignVCenter, QStringLiteral("Issues"));
            p.setFont(AppFonts::icons(16));
            p.drawText(QRect(16, 84, 24, 32), Qt::AlignVCenter, AppFonts::icon(0xE117));
        } else {
            p.fillRect(rect(), t.topBarTheme.background);
            p.setPen(t.topBarTheme.onBackground);
            p.setFont(AppFonts::text(11, QFont::DemiBold));
            // The title starts at the left and the icon ends at the right, both centred in height.
            // The window's point (400, 5), which is (220, 5) in this bar, therefore stays plain
            // background.
            p.drawText(rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Demo"));
            p.setFont(AppFonts::icons(18));
            const bool dark = ThemeCustomizer::instance().theme == ThemeMode::dark;
            p.drawText(rect().adjusted(0, 0, -16, 0), Qt::AlignVCenter | Qt::AlignRight,
                AppFonts::icon(dark ? 0xE178 : 0xE11E));
        }
    }

private:
    Kind _kind;
};

// Only the window is held by value. The layouts make the other widgets its descendants, so Qt
// deletes them with it and the pointers must not be deleted here or used afterwards.
struct DemoWindow {
    QWidget window;
    DemoBar* left;
    DemoBar* top;
    QWidget* content;
    QLabel* card;
    CustomSwitch* lightSwitch;
    CustomSwitch* darkSwitch;

    DemoWindow()
    {
        // The test reads fixed points, so this size, the 180 pixel left bar and the 60 pixel top
        // bar must keep (170, 300) and (400, 5) inside their bars.
        window.resize(720, 440);
        auto* row = new QHBoxLayout(&window);
        // A default margin from the style could push the top bar below y = 5, and the test would
        // then read the window instead.
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        left = new DemoBar(DemoBar::Kind::Left);
        left->setFixedWidth(180);
        row->addWidget(left);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        row->addLayout(column);
        top = new DemoBar(DemoBar::Kind::Top);
        top->setFixedHeight(60);
        column->addWidget(top);

        content = new QWidget;
        // The role is a dynamic property for style sheet rules to match. Qt evaluates such rules
        // when it polishes a widget, so the roles are set before the window is shown.
        content->setProperty("role", "content");
        // A bare QWidget paints nothing itself; this attribute has the style draw its background.
        content->setAttribute(Qt::WA_StyledBackground);
        column->addWidget(content, 1);
        auto* body = new QVBoxLayout(content);
        // Keeps the children away from the corner, so the point (4, 4) is bare content.
        body->setContentsMargins(24, 24, 24, 24);
        body->setSpacing(16);
        card = new QLabel(QStringLiteral("A card on the content background"));
        card->setProperty("role", "card");
        card->setMinimumHeight(70);
        // The text starts 16 pixels in, so the point (6, 6) shows the card's colour and not a
        // letter.
        card->setContentsMargins(16, 0, 16, 0);
        body->addWidget(card);
        auto* controls = new QHBoxLayout;
        auto* button = new QPushButton(QStringLiteral("Primary"));
        button->setProperty("role", "primary");
        controls->addWidget(button);
        controls->addWidget(new QLabel(QStringLiteral("Light")));
        // Starts on, and the dark switch off, which matches the light mode that the test applies
        // first.
        lightSwitch = new CustomSwitch(true, {}, 32, 16, 13.5, 2.5);
        controls->addWidget(lightSwitch);
        controls->addWidget(new QLabel(QStringLiteral("Dark")));
        darkSwitch = new CustomSwitch(false, {}, 32, 16, 13.5, 2.5);
        controls->addWidget(darkSwitch);
        controls->addWidget(new CustomPopupMenu(new QLabel(QStringLiteral("EN ▾")), {}, {}));
        controls->addStretch();
        body->addLayout(controls);
        auto* muted = new QLabel(QStringLiteral("Muted title"));
        muted->setProperty("role", "muted");
        body->addWidget(muted);
        body->addStretch();
    }

    // The theme changes first so that repaints find the new colours. The switches are set by hand,
    // as nothing here ties them to the mode. The event pass then lets queued layout and paint work
    // run before the caller takes the picture.
    void follow(ThemeMode mode)
    {
        ThemeCustomizer::setTheme(mode);
        lightSwitch->setValue(mode != ThemeMode::dark);
        darkSwitch->setValue(mode == ThemeMode::dark);
        QApplication::processEvents();
    }
};

// The QColor built from a pixel value ignores its alpha and is opaque, so it equals only an opaque
// expected colour. The point is in image pixels, which match widget coordinates at a device pixel
// ratio of 1, and it must lie inside the image.
QColor at(const QImage& img, QPoint p)
{
    return QColor(img.pixel(p));
}

} // namespace

// The theme and the style sheet belong to the whole process. The test starts from a reset and puts
// them back at the end, or later tests would begin in the dark mode the loop finishes with.
TEST(ThemeDemo, WindowTakesTheColoursOfEachMode)
{
    ThemeCustomizer::resetForTesting();
    AppNotifier root;
    AppStyle::init();
    DemoWindow demo;
    demo.window.show();
    // The presenter gets a function that drops the callback it is handed instead of running it
    // later, so the message is there for both pictures.
    SnackbarPresenter snackbars(&demo.window, [](int, std::function<void()>) { }); // stays on screen
    snackbars.showAppMessage(QStringLiteral("Info"),
        ResolvedAppMessage{AppMessageStatus::info, QStringLiteral("Saved"), std::nullopt});
    const QString outDir = qEnvironmentVariable("MORLAN_THEME_DEMO_DIR");

    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        demo.follow(mode);
        // The view can be null, so it is looked up in each round. Setting a null effect deletes
        // the installed one, and the grab then shows the message as the widget paints it.
        if (auto* view = snackbars.currentView()) {
            view->setGraphicsEffect(nullptr);
        }
        // Taken from the mode's own factory and not from AdminTheme::theme(), which would agree
        // with the painted pixels even if the switch had changed nothing.
        const AdminTheme expected = mode == ThemeMode::dark ? AdminTheme::dark() : AdminTheme::light();
        const QImage img = demo.window.grab().toImage();
        const QString name = themeModeName(mode);
        EXPECT_EQ(at(img, {170, 300}), expected.leftBarTheme.background) << name.toStdString();
        EXPECT_EQ(at(img, {400, 5}), expected.topBarTheme.background) << name.toStdString();
        EXPECT_EQ(at(img, demo.content->mapTo(&demo.window, QPoint(4, 4))), expected.contentTheme.background)
            << name.toStdString();
        EXPECT_EQ(at(img, demo.card->mapTo(&demo.window, QPoint(6, 6))), expected.contentTheme.card) << name.toStdString();
        // Read after the switch, because the knob's place depends on the value: off in the light
        // round, on in the dark one. The rectangle is in the switch's coordinates, and its centre
        // keeps clear of the blended edge.
        const QRectF knob = demo.darkSwitch->knobRect();
        const QColor knobColour = at(img, demo.darkSwitch->mapTo(&demo.window, knob.center().toPoint()));
        EXPECT_EQ(knobColour, mode == ThemeMode::dark ? AppTheme::darkTheme().colorScheme.onPrimary : expected.rightBarTheme.onBackground)
            << name.toStdString();
        if (!outDir.isEmpty()) {
            // Creates missing parent folders and accepts an existing one, so it can run in both
            // rounds. The mode in the file name keeps the second picture from replacing the first.
            QDir().mkpath(outDir);
            img.save(outDir + QStringLiteral("/theme_demo_") + name + QStringLiteral(".png"));
        }
    }
    ThemeCustomizer::resetForTesting();
    AdminTheme::setTheme();
    AppTheme::setTheme(AppTheme::lightTheme());
    qApp->setStyleSheet(QString());
}
