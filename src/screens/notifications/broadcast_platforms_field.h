#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class BroadcastLabeledCheckbox;

// The client platforms of a broadcast: a label, a hint ("none means every
// platform") and one box per platform in the fixed order. A change reports
// a new set with the platform added or removed; the owner keeps the set.
class BroadcastPlatformsField : public QWidget {
    Q_OBJECT
public:
    static const QStringList &platformCodes();

    BroadcastPlatformsField(QSet<QString> selected, std::function<void(QSet<QString>)> onChanged,
                            QWidget *parent = nullptr);

    void setSelected(const QSet<QString> &selected);
    QSet<QString> selected() const { return _selected; }
    BroadcastLabeledCheckbox *box(const QString &code) const;

private:
    QSet<QString> _selected;
    std::function<void(QSet<QString>)> _onChanged;
    QList<BroadcastLabeledCheckbox *> _boxes;
};
