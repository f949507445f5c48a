#pragma once

#include "core/storage/theme_customizer.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Makes a view follow the theme settings: attached to a widget (as its
// child), it listens to every theme notification (condensing the
// navigation included) and rebuilds the view after the current frame if the
// view still exists then. The subscription ends with the widget.
//
//   new ThemeRebuildMixin(this, [this] { rebuild(); });
class ThemeRebuildMixin : public QObject {
    Q_OBJECT

public:
    ThemeRebuildMixin(QObject* view, std::function<void()> rebuild);
    ~ThemeRebuildMixin() override;

    void onThemeCustomizerChanged(const ThemeCustomizer& previous, const ThemeCustomizer& current);

private:
    QPointer<QObject> _view;
    std::function<void()> _rebuild;
    ThemeCustomizer::ListenerId _listener = 0;
};
