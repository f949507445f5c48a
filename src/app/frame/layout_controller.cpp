/*
 * Holds at most one theme subscription between onReady and onClose, using a nonzero listener id as
 * the mark that it is active, so repeating either call is harmless.
 */
#include "app/frame/layout_controller.h"

#include "core/storage/theme_customizer.h"

LayoutController::LayoutController(QObject* parent)
    : QObject(parent)
{
}

LayoutController::~LayoutController()
{
    // The listener's lambda captures this, so the subscription must not outlive the object.
    onClose();
}

void LayoutController::onReady()
{
    if (_listener != 0) {
        return;
    }
    _listener = ThemeCustomizer::addListener(
        this, [this](const ThemeCustomizer& previous, const ThemeCustomizer& current) { onChangeTheme(previous, current); });
}

void LayoutController::onClose()
{
    if (_listener != 0) {
        ThemeCustomizer::removeListener(_listener);
        _listener = 0;
    }
}

void LayoutController::onChangeTheme(const ThemeCustomizer&, const ThemeCustomizer&)
{
    Q_EMIT rebuildRequested();
    Q_EMIT closeEndDrawerRequested();
}

#include "moc_layout_controller.cpp"
