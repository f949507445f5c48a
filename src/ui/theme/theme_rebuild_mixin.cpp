/*
 * Subscribes to theme notifications for the mixin's lifetime and turns each one into a rebuild
 * posted to the frame scheduler.
 */
#include "ui/theme/theme_rebuild_mixin.h"

#include "app/frame_scheduler.h"

ThemeRebuildMixin::ThemeRebuildMixin(QObject* view, std::function<void()> rebuild)
    : QObject(view)
    , _view(view)
    , _rebuild(std::move(rebuild))
{
    _listener = ThemeCustomizer::addListener(this,
        [this](const ThemeCustomizer& previous, const ThemeCustomizer& current) { onThemeCustomizerChanged(previous, current); });
}

ThemeRebuildMixin::~ThemeRebuildMixin()
{
    ThemeCustomizer::removeListener(_listener);
}

void ThemeRebuildMixin::onThemeCustomizerChanged(const ThemeCustomizer&, const ThemeCustomizer&)
{
    if (_view.isNull() || !_rebuild) {
        return;
    }
    // The lambda holds its own copies of the guarded pointer and the callback, so it needs nothing
    // from the mixin, and it checks again because the view may be destroyed before it runs.
    FrameScheduler::postFrame(_view.data(), [view = _view, rebuild = _rebuild] {
        if (!view.isNull()) {
            rebuild();
        }
    });
}

#include "moc_theme_rebuild_mixin.cpp"
