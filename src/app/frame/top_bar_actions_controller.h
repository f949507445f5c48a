#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The process-wide holder of the top bar's action slots, which list screens
// reset when they start. It exists once: `ensure` creates it on first use
// and keeps it for the life of the process; `find` answers whether one has
// been created. Views observe it through `updated` under the id
// "top_bar_actions"; the frame draws nothing from its slots.
class TopBarActionsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool filterVisible READ filterVisible NOTIFY updated)

public:
    static inline const QString observerId = QStringLiteral("top_bar_actions");

    static TopBarActionsController* find();
    static TopBarActionsController& ensure();

    // The two optional action views are owned by the screens that set them.
    QPointer<QObject> primaryAction;
    QPointer<QObject> secondaryAction;
    bool firstFlag = false;
    bool secondFlag = false;
    QString text;
    int firstCounter = 0;
    int secondCounter = 0;

    bool filterVisible() const { return _filterVisible; }

    // Resets every slot and the filter flag, and rebuilds the observers;
    // does nothing while the filter is not visible.
    void clearActions();
    // Stores a changed filter flag and rebuilds the observers.
    void setFilterVisible(bool visible);

Q_SIGNALS:
    void updated(const QStringList& ids);

private:
    explicit TopBarActionsController(QObject* parent = nullptr);
    bool _filterVisible = false;
};
