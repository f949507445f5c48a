/*
 * Creates invisible spacer widgets that let mouse events through.
 */
#include "ui/kit/my_spacing.h"

#include <QWidget>

namespace {

QWidget* box(int w, int h)
{
    // Created without a parent, so the caller owns it until a layout or parent takes it.
    auto* widget = new QWidget;
    widget->setFixedSize(std::max(0, w), std::max(0, h));
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

QWidget* MySpacing::height(int h)
{
    auto* widget = box(0, h);
    // box() pinned the width to 0 as well; these two lines free it again so that only the height
    // stays fixed.
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return widget;
}

QWidget* MySpacing::width(int w)
{
    auto* widget = box(w, 0);
    widget->setMinimumHeight(0);
    widget->setMaximumHeight(QWIDGETSIZE_MAX);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return widget;
}

QWidget* MySpacing::empty()
{
    return box(0, 0);
}

int MySpacing::safeAreaTop(const QWidget*)
{
    return 0;
}
