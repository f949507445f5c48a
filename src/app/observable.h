#pragma once

#include "app/observable_base.h"

#include <concepts>
#include <functional>
#include <utility>

// A value that views watch. Controllers keep their screen state in
// Observable members; a view connects to `changed` (or calls `watch`) and
// redraws from `value()`.
//
//   Observable<int> count{0};
//   count.watch(label, [label](int n) { label->setNum(n); });
//   count.set(3);               // emits changed(); the label shows 3
//   items.modify([](auto& l) { l.append(x); });  // in place, then changed()
//
// `set` with an equal value emits nothing (for types that can be compared);
// `refresh` emits unconditionally. Connections made through `watch` end when
// the watching object is destroyed, so a closed view is never called.
// Everything runs on the UI thread.
template <typename T>
class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T{}, QObject* parent = nullptr)
        : ObservableBase(parent)
        , _value(std::move(initial))
    {
    }

    const T& value() const { return _value; }
    const T& operator()() const { return _value; }

    void set(T value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (_value == value) {
                return;
            }
        }
        _value = std::move(value);
        Q_EMIT changed();
    }

    // Changes the value in place and tells the watchers.
    template <typename F>
    void modify(F&& change)
    {
        std::forward<F>(change)(_value);
        Q_EMIT changed();
    }

    void refresh() { Q_EMIT changed(); }

    QMetaObject::Connection watch(QObject* watcher, std::function<void(const T&)> onChange)
    {
        return QObject::connect(this, &ObservableBase::changed, watcher,
            [this, fn = std::move(onChange)] { fn(_value); });
    }

private:
    T _value;
};
