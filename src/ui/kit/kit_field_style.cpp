/*
 * Builds a style sheet of a resting block, a focus block and the caller's extra rules, and sets it
 * on a field. The overload with a fixed look wraps it in a function and goes through the other
 * one, which also leaves a ThemeRebuildMixin on the field to build the sheet anew. That mixin is
 * found again by its object name when the field is given another look.
 */
#include "ui/kit/kit_field_style.h"

#include "ui/kit/kit_palette.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

QColor KitFieldStyle::frame(bool focused)
{
    return focused ? KitPalette::current().primary : QColor(Qt::transparent);
}

QString KitFieldStyle::sheet(const QString& type, const Look& look)
{
    const int restingWidth = std::clamp(look.restingWidth, 0, frameWidth);
    // What the border gains on focus is taken from the padding: a resting width of 0 with paddingX
    // 12 gives grow = 2 and a focused padding of 10, and 0 + 12 equals 2 + 10.
    const int grow = frameWidth - restingWidth;
    const QString resting = QStringLiteral("%1 { background: %2; border: %3px solid %4; border-radius: %5px;"
                                           " padding: %6px %7px; %8 }")
                                .arg(type, look.fill)
                                .arg(restingWidth)
                                .arg(look.resting.name(QColor::HexArgb))
                                .arg(look.radius)
                                .arg(look.paddingY)
                                .arg(look.paddingX)
                                .arg(look.more);
    const QString focused = QStringLiteral("%1:focus { border: %2px solid %3; padding: %4px %5px; }")
                                .arg(type)
                                .arg(frameWidth)
                                .arg(frame(true).name(QColor::HexArgb))
                                .arg(std::max(0, look.paddingY - grow))
                                .arg(std::max(0, look.paddingX - grow));
    // The caller's rules come last, since among equally specific rules the later one wins.
    return resting + QLatin1Char(' ') + focused + QLatin1Char(' ') + look.rules;
}

void KitFieldStyle::apply(QWidget* field, const QString& type, const Look& look)
{
    // The look stays fixed, but the sheet is still built anew on a theme change, because the focus
    // colour comes from the palette.
    apply(field, type, std::function<Look()>([look] { return look; }));
}

void KitFieldStyle::apply(QWidget* field, const QString& type, std::function<Look()> look)
{
    field->setStyleSheet(sheet(type, look()));
    // A field given a look again follows the theme with its last one only.
    const auto mixinName = QStringLiteral("kitFieldStyle");
    // Deleted at once, so no earlier look can be applied after this call. findChildren returns a
    // list of its own, which deleting the children does not disturb.
    for (ThemeRebuildMixin* earlier : field->findChildren<ThemeRebuildMixin*>(mixinName, Qt::FindDirectChildrenOnly)) {
        delete earlier;
    }
    QPointer<QWidget> target(field);
    auto* mixin = new ThemeRebuildMixin(field, [target, type, look] {
        if (target) {
            target->setStyleSheet(sheet(type, look()));
        }
    });
    mixin->setObjectName(mixinName);
}
