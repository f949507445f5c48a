#pragma once

#include <QProxyStyle>

// The platform's style, drawing controls whose palette has the application
// palette's colours with the application palette itself, and a focus ring
// in the highlight colour on check boxes, radio buttons and tool buttons,
// whose focus the platform's style hardly shows.
//
// Once the application palette is set, every widget resolves its own copy of
// it, and each copy has its own cache key. The style caches the pictures of
// scroll bar arrows, sliders, spin boxes, combo boxes, header sections, tool
// buttons' arrows and push buttons' panels in the application-wide pixmap
// cache under that key, so every new widget
// added pictures nobody would ask for again, until the cache's 10 MB were
// full: memory that grew with each page opened. Drawn with the shared
// palette, a new widget finds the pictures of the one it replaces.
class PaletteSharingStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The platform's default style, or `base` (taken over) when given.
    explicit PaletteSharingStyle(QStyle* base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // Arrows and button panels, also as parts of a control that the style
    // sheets' style draws itself (a tool button below a widget with a style
    // sheet).
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
