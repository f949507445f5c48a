#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

// The floating add menu of the catalogue and workspace lists: a round main
// button whose plus turns into a cross (by 0.75 rad) as the menu opens, and
// labelled items above it. Each item follows its own interval of the
// 250 ms run (eased out): drawn with that value's opacity, scaled by it
// about its bottom-right corner and shifted down by (1 - value) x its
// position x 40 px; closed, the items are hidden and take no room. While
// submitting, the button and the items do nothing. An item closes the menu
// and runs its action, at once or after the closing run.
class CatalogueFab : public QWidget
{
    Q_OBJECT

public:
    struct Item {
        QString labelKey;
        QString objectName;
        std::function<void()> action;
        // The part of the run the item appears in (from 0 to 1).
        double from = 0.0;
        double to = 1.0;
        // The small button's glyph (see KitGlyphs); 0: a plus.
        char32_t icon = 0;
    };

    static constexpr int kDurationMs = 250;

    // The two items of the catalogue lists: from a file above, by hand below.
    CatalogueFab(const QString& objectName, Item fileItem, Item manualItem, QWidget* parent = nullptr);
    // Items from top to bottom; the lowest item has position 1. With
    // `actionAfterClose` an item's action waits for the closing run.
    CatalogueFab(const QString& objectName, QList<Item> items, bool actionAfterClose, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    bool isSubmitting() const { return _submitting; }
    bool isOpen() const { return _open; }
    void setOpen(bool open);
    QPushButton* mainButton() const { return _main; }
    QPushButton* fileButton() const;
    QPushButton* manualButton() const;
    QList<QPushButton*> itemButtons() const { return _buttons; }
    // The animation value drawn for the item at `index` (top to bottom).
    double itemValue(int index) const;
    QVariantAnimation* animation() const { return _anim; }

private:
    void build(const QString& objectName);
    QWidget* makeItem(const Item& item, int position);
    void applyAnimation(double t);
    void runItem(const std::function<void()>& action);
    void keepCorner();

    QList<Item> _items;
    QList<QWidget*> _rows;
    QList<QPushButton*> _buttons;
    QPushButton* _main = nullptr;
    QVariantAnimation* _anim;
    QPointer<QObject> _pendingAction;
    double _value = 0;
    bool _actionAfterClose = false;
    bool _open = false;
    bool _submitting = false;
};
