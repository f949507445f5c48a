#pragma once

#include <Qt>

// The application's place in the foreground, as the notification services
// read it.
enum class AppLifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

// Qt's application state in those terms: active is resumed, a suspended
// application is paused.
inline AppLifecycleState appLifecycleFromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::Resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::Inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::Hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::Paused;
    }
    return AppLifecycleState::Inactive;
}
