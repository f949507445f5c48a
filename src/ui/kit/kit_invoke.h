#pragma once

#include <QDebug>

#include <exception>
#include <functional>
#include <type_traits>

// Runs an owner's callback from an event handler or a timer. Nothing
// thrown by the callback gets into the event loop: it is logged.
template <typename F, typename... Args>
void kitInvoke(const F& callback, Args&&... args)
{
    if constexpr (std::is_constructible_v<bool, const F&>) {
        if (!callback) {
            return;
        }
    }
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        qWarning() << "interface callback failed:" << e.what();
    } catch (...) {
        qWarning() << "interface callback failed";
    }
}
