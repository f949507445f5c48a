#include "ui/kit/kit_tool_tip_key.h"

#include "core/storage/theme_customizer.h"
#include "ui/kit/kit_translate.h"

#include <QWidget>

KitToolTipKey::KitToolTipKey(QWidget* widget)
    : QObject(widget)
    , _widget(widget)
{
    // A child of the widget: it goes with it (and its listener with it), so
    // the widget outlives every call of apply().
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer&, const ThemeCustomizer&) { apply(); });
}

void KitToolTipKey::set(QWidget* widget, const QString& key)
{
    if (!widget) {
        return;
    }
    auto* follower = widget->findChild<KitToolTipKey*>(QString(), Qt::FindDirectChildrenOnly);
    if (!follower) {
        if (key.isEmpty()) {
            widget->setToolTip(QString());
            return;
        }
        follower = new KitToolTipKey(widget);
    }
    follower->_key = key;
    follower->apply();
}

void KitToolTipKey::apply()
{
    const QString text = kitTranslate(_key);
    const QString previous = _widget->toolTip();
    if (!previous.isEmpty() && _widget->accessibleName() == previous) {
        _widget->setAccessibleName(text);
    }
    _widget->setToolTip(text);
}

#include "moc_kit_tool_tip_key.cpp"
