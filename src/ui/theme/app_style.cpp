/*
 * Turns the theme in force into Qt's application-wide palette and style sheet. init() prepares
 * fonts, radii and bar colours, installs a callback for later theme changes and applies the result
 * once. Later changes run through that callback to AppNotifier, which comes back to
 * applyToApplication().
 */
#include "ui/theme/app_style.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/palette_sharing_style.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/my_constant.h"
#include "ui/kit/my_text_style.h"

#include <QApplication>
#include <QPointer>

namespace {

QString css(const QColor& c)
{
    // HexRgb drops alpha, so translucent colours are written as rgba with alpha from 0 to 255:
    // 0x61000000 becomes rgba(0,0,0,97).
    return c.alpha() == 255 ? c.name(QColor::HexRgb)
                            : QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

void AppStyle::init()
{
    // Radii and bar colours must be set before applyToApplication(), because the style sheet reads
    // both.
    initMyStyle();
    AdminTheme::setTheme();
    ThemeCustomizer::setThemeApplier([](const ThemeCustomizer& current) {
        AdminTheme::setTheme();
        changeMyTheme();
        // Without a notifier only the bar and content colours change here; the page theme, palette
        // and style sheet are updated by updateTheme().
        if (AppNotifier* root = AppNotifier::instance()) {
            root->updateTheme(current);
        }
    });
    applyToApplication();
}

void AppStyle::initMyStyle()
{
    AppFonts::load();
    MyTextStyle::resetFontStyles();
    MyTextStyle::setFontFamily(MyTextStyle::kInter);
    _containerRadius = 4;
    _cardRadius = 4;
    _buttonRadius = 4;
    MyConstant::setConstant(MyConstantData{4, 4, 4});
    _pageSpacing = 24;
    // The cast is null for an application without widgets, which has no widget font to set. Only
    // the family is replaced, so the default size stays.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr && AppFonts::hasInter()) {
        QFont f = QApplication::font();
        f.setFamilies({AppFonts::interFamily()});
        QApplication::setFont(f);
    }
}

void AppStyle::changeMyTheme()
{
}

void AppStyle::applyToApplication()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return;
    }
    // The application owns its style; the pointer sees it go with it.
    static QPointer<QStyle> style;
    // The style is created once; later calls replace just the palette and style sheet.
    if (style.isNull()) {
        style = new PaletteSharingStyle();
        QApplication::setStyle(style);
    }
    const AppThemeData& theme = AppTheme::theme();
    QApplication::setPalette(paletteFor(theme));
    app->setStyleSheet(styleSheetFor(theme, AdminTheme::theme()));
}

QPalette AppStyle::paletteFor(const AppThemeData& t)
{
    QPalette p;
    const QColor text = t.colorScheme.onSurface;
    // The groups differ only in fg, which colours WindowText, Text and ButtonText; the other roles
    // get the same colour in all three.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor fg = disabled ? t.disabled : text;
        p.setColor(group, QPalette::Window, t.scaffoldBackground);
        p.setColor(group, QPalette::WindowText, fg);
        p.setColor(group, QPalette::Base, t.card);
        p.setColor(group, QPalette::AlternateBase, t.scaffoldBackground);
        p.setColor(group, QPalette::Text, fg);
        p.setColor(group, QPalette::PlaceholderText, t.disabled);
        p.setColor(group, QPalette::Button, t.card);
        p.setColor(group, QPalette::ButtonText, fg);
        p.setColor(group, QPalette::BrightText, t.colorScheme.error);
        p.setColor(group, QPalette::Highlight, t.primaryColor);
        p.setColor(group, QPalette::HighlightedText, QColor(Qt::white));
        p.setColor(group, QPalette::Link, t.primaryColor);
        // darker(120) divides the colour's brightness by 1.2.
        p.setColor(group, QPalette::LinkVisited, t.primaryColor.darker(120));
        p.setColor(group, QPalette::ToolTipBase, t.card);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Light, t.card.lighter(110));
        p.setColor(group, QPalette::Midlight, t.divider);
        p.setColor(group, QPalette::Mid, t.divider);
        p.setColor(group, QPalette::Dark, t.colorScheme.outline);
        p.setColor(group, QPalette::Shadow, t.colorScheme.shadow);
    }
    return p;
}

QString AppStyle::styleSheetFor(const AppThemeData& t, const AdminTheme& a)
{
    // The multi-argument arg() fills the lowest-numbered markers still present. The first call's
    // nine values take %1 to %9 and the second call's six take %10 to %15, so a new marker means
    // recounting both lists. %3, the divider colour, is used twice.
    const ContentTheme& c = a.contentTheme;
    // A radius of 4.0 prints as "4", giving "4px" in the sheet.
    const QString r = QString::number(buttonRadius());
    // Only tooltips and opt-in roles (the dynamic property "role") are styled
    // here; everything else follows the palette.
    return QStringLiteral(
               "QToolTip { color: %1; background: %2; border: 1px solid %3; }\n"
               "*[role=\"content\"] { background: %4; color: %5; }\n"
               "*[role=\"card\"] { background: %6; border: 1px solid %7; border-radius: %8px; }\n"
               "*[role=\"muted\"] { color: %9; }\n"
               "*[role=\"divider\"] { background: %3; max-height: %10px; min-height: %10px; }\n"
               "QPushButton[role=\"primary\"] { background: %11; color: %12; border: none; border-radius: %13px; padding: 6px 14px; }\n"
               "QPushButton[role=\"primary\"]:pressed { background: %14; }\n"
               "QPushButton[role=\"primary\"]:disabled { background: %15; }\n")
        .arg(css(t.colorScheme.onSurface), css(t.card), css(t.divider), css(c.background), css(c.onBackground),
            css(c.card), css(c.border), QString::number(cardRadius()), css(c.title))
        .arg(QString::number(t.dividerThickness), css(c.primary), css(c.onPrimary), r, css(c.primary.darker(115)),
            css(t.disabled));
}
