/*
 * Both resizes and a new builder end in rebuild(), which maps the width to a class and swaps the
 * built widget into a layout without margins. The constructor builds nothing; the first child
 * comes with a resize or setBuilder().
 */
#include "ui/kit/my_responsive.h"

#include "ui/kit/kit_invoke.h"
#include "ui/kit/my_screen_media.h"

#include <QResizeEvent>
#include <QVBoxLayout>

MyResponsive::MyResponsive(Builder builder, QWidget* parent)
    : QWidget(parent)
    , _builder(std::move(builder))
    , _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void MyResponsive::setBuilder(Builder builder)
{
    _builder = std::move(builder);
    rebuild(true);
}

void MyResponsive::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild(false);
}

void MyResponsive::rebuild(bool force)
{
    if (width() <= 0 && !force) {
        return;
    }
    const MyScreenMediaType type = MyScreenMedia::getTypeFromWidth(width());
    // A builder that returned null leaves no child, so it is asked again at the next resize even
    // within the same class.
    if (!force && _child && _type == type) {
        return;
    }
    _type = type;
    QWidget* built = nullptr;
    kitInvoke([&] { built = _builder ? _builder(this, size(), type) : nullptr; });
    if (_child) {
        _layout->removeWidget(_child);
        // Deferred deletion lets any handler of the old child still on the call stack finish.
        _child->deleteLater();
    }
    _child = built;
    if (built) {
        _layout->addWidget(built);
    }
}

#include "moc_my_responsive.cpp"
