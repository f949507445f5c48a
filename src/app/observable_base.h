#pragma once

#include <QObject>

// The signal half of Observable<T> (a template cannot declare signals).
class ObservableBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The value was replaced, or changed in place and refreshed.
    void changed();
};
