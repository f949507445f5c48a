#pragma once

#include <QMargins>

class QWidget;

// Gaps and insets in logical pixels.
// Named sides for MySpacing::only; unnamed sides are 0.
struct MySpacingSides
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class MySpacing
{
public:
    // Empty boxes to put in a layout: h high, w wide, or of no size.
    static QWidget* height(int h);
    static QWidget* width(int w);
    static QWidget* empty();

    static QMargins all(int v) { return QMargins(v, v, v, v); }
    static QMargins x(int v) { return QMargins(v, 0, v, 0); }
    static QMargins y(int v) { return QMargins(0, v, 0, v); }
    static QMargins xy(int h, int v) { return QMargins(h, v, h, v); }
    // MySpacing::only({.left = 8, .top = 4})
    static QMargins only(MySpacingSides sides = MySpacingSides()) { return QMargins(sides.left, sides.top, sides.right, sides.bottom); }

    // The height the system bars cover at the top of the window: none on
    // the desktop, where bars sit outside the window.
    static int safeAreaTop(const QWidget* context);
};
