#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class MyText;
class QLabel;
#include <QMenu>

// A labelled choice of the broadcast forms: a filled rounded box showing
// the current choice's text and a menu mark; a click opens a menu of the
// choices under the box (above it near the window's bottom edge), the
// current one marked. Choosing an item, also the current one, reports it.
class BroadcastSelectField : public QWidget {
    Q_OBJECT
public:
    using ItemLabel = std::function<QString(const QString &)>;

    BroadcastSelectField(const QString &labelKey, QStringList items, ItemLabel itemLabel,
                         std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    ~BroadcastSelectField() override;

    void setValue(const QString &value);
    QString value() const { return _value; }
    void setItems(QStringList items);
    QStringList items() const { return _items; }
    void setFieldEnabled(bool enabled);
    bool isFieldEnabled() const { return _enabled; }
    QString shownText() const;

    // Opens the menu (a click on the box); closes it when open.
    void openMenu();
    QMenu *menu() const { return _menu; }
    // Chooses an item as a click in the menu does.
    void choose(const QString &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    QStringList _items;
    ItemLabel _itemLabel;
    std::function<void(const QString &)> _onChanged;
    QString _value;
    bool _enabled = true;
    QWidget *_box;
    QLabel *_text;
    QLabel *_mark;
    QPointer<QMenu> _menu;
};
