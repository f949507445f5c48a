#include "ui/theme/palette_sharing_style.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace {

// Draws a copy of `option` with the application palette in place of its own
// when the two have the same colours; returns false, drawing nothing, when
// `option` is not an `Option` or its colours are its own.
template <typename Option, typename Draw>
bool drawWithSharedPalette(const QStyleOption* option, const Draw& draw)
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (typed == nullptr) {
        return false;
    }
    QPalette shared = QGuiApplication::palette();
    if (typed->palette.isCopyOf(shared) || typed->palette != shared) {
        return false;
    }
    Option copy(*typed);
    shared.setCurrentColorGroup(typed->palette.currentColorGroup());
    copy.palette = shared;
    draw(&copy);
    return true;
}

} // namespace

PaletteSharingStyle::PaletteSharingStyle(QStyle* base)
    : QProxyStyle(base)
{
}

void PaletteSharingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const
{
    const auto draw = [&](const QStyleOptionComplex* drawn) {
        QProxyStyle::drawComplexControl(control, drawn, painter, widget);
    };
    if (drawWithSharedPalette<QStyleOptionSlider>(option, draw) ||
        drawWithSharedPalette<QStyleOptionSpinBox>(option, draw) ||
        drawWithSharedPalette<QStyleOptionComboBox>(option, draw)) {
        return;
    }
    draw(option);
}

void PaletteSharingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const auto draw = [&](const QStyleOption* drawn) {
        QProxyStyle::drawPrimitive(element, drawn, painter, widget);
    };
    switch (element) {
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
        if (drawWithSharedPalette<QStyleOption>(option, draw)) {
            return;
        }
        break;
    case PE_PanelButtonCommand:
    case PE_PanelButtonTool:
        if (drawWithSharedPalette<QStyleOptionButton>(option, draw) ||
            drawWithSharedPalette<QStyleOptionToolButton>(option, draw)) {
            return;
        }
        break;
    default:
        break;
    }
    draw(option);
}

void PaletteSharingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto draw = [&](const QStyleOption* drawn) { QProxyStyle::drawControl(element, drawn, painter, widget); };
    if (element == CE_HeaderSection && drawWithSharedPalette<QStyleOptionHeader>(option, draw)) {
        return;
    }
    draw(option);
}
