/*
 * Builds a drop-down choice out of a plain box and a QMenu made anew for each opening. A left
 * click on the box passes through the event filter to openMenu, and a triggered menu item goes to
 * choose, which tells the owner through the callback. The shown value changes only through
 * setValue, so an owner that accepts a choice has to set it here itself.
 */
#include "screens/notifications/broadcast_select_field.h"

#include "screens/notifications/broadcast_form.h"
#include "ui/kit/my_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kItemHeight = 44;
}

BroadcastSelectField::BroadcastSelectField(const QString &labelKey, QStringList items, ItemLabel itemLabel,
                                           std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , _items(std::move(items))
    , _itemLabel(std::move(itemLabel))
    , _onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(broadcastFormLabel(labelKey));
    _box = new QWidget(this);
    _box->setObjectName(QStringLiteral("selectBox"));
    // Makes the plain widget paint the fill and rounded corners that restyle puts in its style
    // sheet.
    _box->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(_box);
    row->setContentsMargins(12, 10, 10, 10);
    _text = new QLabel(_box);
    // Item texts are shown literally, even when they contain something that looks like markup.
    _text->setTextFormat(Qt::PlainText);
    _mark = new QLabel(QStringLiteral("▾"), _box);
    row->addWidget(_text, 1);
    row->addWidget(_mark);
    column->addWidget(_box);
    _box->installEventFilter(this);
    restyle();
}

BroadcastSelectField::~BroadcastSelectField()
{
    // _menu is a QPointer, so it turns null by itself once a closed menu has been deleted.
    if (_menu)
        _menu->close();
}

void BroadcastSelectField::setValue(const QString &value)
{
    _value = value;
    _text->setText(shownText());
}

void BroadcastSelectField::setItems(QStringList items)
{
    // The current value is kept even when the new list lacks it. A menu that is already open still
    // shows the old items.
    _items = std::move(items);
    _text->setText(shownText());
}

void BroadcastSelectField::setFieldEnabled(bool enabled)
{
    _enabled = enabled;
    restyle();
}

QString BroadcastSelectField::shownText() const
{
    return _itemLabel ? _itemLabel(_value) : _value;
}

void BroadcastSelectField::restyle()
{
    _box->setStyleSheet(QStringLiteral("#selectBox { background: %1; border-radius: 8px; }")
                            .arg(broadcastFormFill(!_enabled)));
    _box->setCursor(_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    _text->setEnabled(_enabled);
    _text->setText(shownText());
}

void BroadcastSelectField::choose(const QString &item)
{
    // The menu is closed before the callback runs, and _value is left untouched.
    if (_menu)
        _menu->close();
    if (_onChanged)
        _onChanged(item);
}

void BroadcastSelectField::openMenu()
{
    if (!_enabled)
        return;
    // A closed menu is deleted a little later, so a pointer that is still set doesn't prove that
    // the menu is open; visibility has to be tested too.
    if (_menu && _menu->isVisible()) {
        _menu->close();
        return;
    }
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(_box->width());
    // The minimum height of an item comes out as 44 - 12 = 32px.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0 16px; font-weight: 600; }"
                                       "QMenu::item:checked { color: #1E88E5; }")
                            .arg(kItemHeight - 12));
    for (const QString &item : _items) {
        QAction *action = menu->addAction(_itemLabel ? _itemLabel(item) : item);
        action->setCheckable(true);
        // The menu is new each time, so the mark follows _value and not the item last clicked.
        action->setChecked(item == _value);
        connect(action, &QAction::triggered, this, [this, item] { choose(item); });
    }
    _menu = menu;
    // Under the box; QMenu keeps it on the screen and opens it above the
    // box when there is no room below.
    const QPoint below = _box->mapToGlobal(QPoint(0, _box->height() + 4));
    menu->popup(below);
}

bool BroadcastSelectField::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed in every case, but the menu opens only for the left button and only
    // inside the box. Pressing on the box and letting go elsewhere opens nothing.
    if (watched == _box && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && _box->rect().contains(me->position().toPoint()))
            openMenu();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_broadcast_select_field.cpp"
