#include "ui/theme/palette_sharing_style.h"

#include <QGuiApplication>
#include <QPainter>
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
    // A tool button (a glyph button that rises under the mouse) shows no
    // focus of its own: a ring in the highlight colour says it.
    if (control == CC_ToolButton && (option->state & State_HasFocus)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
    }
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
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        draw(option);
        // The platform's style hints at the focus with a tint hardly seen
        // (and not at all on a box without a text): a ring in the
        // highlight colour says it.
        if (option->state & State_HasFocus) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            const QRectF ring = QRectF(option->rect).adjusted(1, 1, -1, -1);
            if (element == PE_IndicatorRadioButton) {
                painter->drawEllipse(ring);
            } else {
                painter->drawRoundedRect(ring, 3, 3);
            }
            painter->restore();
        }
        return;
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
