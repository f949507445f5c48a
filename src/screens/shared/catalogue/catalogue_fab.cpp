/*
 * A round button that unfolds a column of action rows above itself. One animation value from 0 to
 * 1 drives everything: it turns the plus, and each row maps it through its own time window to an
 * opacity, scale and shift. Clicks go through runItem, which closes the menu and runs the action
 * at once or after the closing run. While a submission is on, the buttons are disabled and clicks
 * are ignored. When rows appear or vanish, the widget is resized about its bottom-right corner.
 */
#include "screens/shared/catalogue/catalogue_fab.h"

#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Draws an item row with its animation value: opacity, a scale about the
// bottom-right corner and a downward shift by (1 - value) x position x 40.
class FabRowEffect : public QGraphicsEffect
{
public:
    FabRowEffect(int position, QObject* parent) : QGraphicsEffect(parent), _position(position) {}

    void setValue(double value)
    {
        // qFuzzyCompare is no use when one side is 0, which is where the rows start, so both sides
        // are shifted by 1.
        if (!qFuzzyCompare(value + 1, _value + 1)) {
            _value = value;
            update();
        }
    }

protected:
    void draw(QPainter* painter) override
    {
        // A fully open row is drawn directly, without the detour through a pixmap.
        if (_value >= 0.999) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) {
            return;
        }
        const QSizeF size = pixmap.deviceIndependentSize();
        const QPointF corner(offset.x() + size.width(), offset.y() + size.height());
        painter->save();
        painter->setOpacity(painter->opacity() * _value);
        // The shift comes before the scaling, so it is not scaled itself. For position 2 at value
        // 0.25 it is 0.75 x 2 x 40 = 60 pixels down.
        painter->translate(0, (1 - _value) * _position * 40);
        // Moving the origin to the corner, scaling and moving back keeps that corner in place
        // while the row grows.
        painter->translate(corner);
        painter->scale(_value, _value);
        painter->translate(-corner);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    int _position;
    double _value = 0;
};

// The round main button: a plus turned by 0.75 rad times the menu's value.
class FabMainButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    double turn = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(0x1E88E5) : QColor(0x90CAF9));
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        p.translate(QRectF(rect()).center());
        // rotate takes degrees: 0.75 rad is about 43 degrees, so the open menu shows the plus
        // almost as a cross.
        p.rotate(turn * 0.75 * 180.0 / M_PI);
        QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const double arm = width() * 0.2;
        p.drawLine(QPointF(-arm, 0), QPointF(arm, 0));
        p.drawLine(QPointF(0, -arm), QPointF(0, arm));
    }
};

} // namespace

CatalogueFab::CatalogueFab(const QString& objectName, Item fileItem, Item manualItem, QWidget* parent)
    : QWidget(parent), _anim(new QVariantAnimation(this))
{
    // The windows overlap: the lower row runs over 0 to 0.6 and the upper one over 0.2 to 1, so
    // the row nearest the button opens first. Values set by the caller are overwritten.
    fileItem.from = 0.2;
    fileItem.to = 1.0;
    manualItem.from = 0.0;
    manualItem.to = 0.6;
    if (fileItem.icon == 0) {
        fileItem.icon = KitGlyphs::fileUp;
    }
    if (manualItem.icon == 0) {
        manualItem.icon = KitGlyphs::pencil;
    }
    // The items have to be in place before build, which makes one row for each.
    _items = {fileItem, manualItem};
    build(objectName);
}

CatalogueFab::CatalogueFab(const QString& objectName, QList<Item> items, bool actionAfterClose, QWidget* parent)
    : QWidget(parent), _items(std::move(items)), _anim(new QVariantAnimation(this)), _actionAfterClose(actionAfterClose)
{
    build(objectName);
}

void CatalogueFab::build(const QString& objectName)
{
    setFixedWidth(220);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addStretch();
    for (int i = 0; i < _items.size(); ++i) {
        // The position counts up from the main button: of two items the first gets 2 and the last
        // gets 1, so higher rows travel further.
        QWidget* row = makeItem(_items[i], int(_items.size()) - i);
        _rows << row;
        column->addWidget(row, 0, Qt::AlignRight);
    }
    auto* main = new FabMainButton;
    _main = main;
    _main->setObjectName(objectName);
    _main->setFixedSize(56, 56);
    _main->setCursor(Qt::PointingHandCursor);
    _main->setFlat(true);
    column->addWidget(_main, 0, Qt::AlignRight);
    connect(_main, &QPushButton::clicked, this, [this] {
        if (!_submitting) {
            setOpen(!_open);
        }
    });
    _anim->setDuration(kDurationMs);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyAnimation(v.toDouble()); });
    // Brings the rows to their closed, hidden state. It needs the main button and the rows, so it
    // comes last.
    applyAnimation(0);
}

QWidget* CatalogueFab::makeItem(const Item& item, int position)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* chip = new QPushButton(kitTranslate(item.labelKey));
    chip->setObjectName(item.objectName);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(base); color: palette(text); border: 1px solid rgba(127,127,127,80);"
        " border-radius: 8px; padding: 5px 12px; font-size: 12px; }"
        "QPushButton:hover { background: rgba(30,136,229,30); }"));
    auto* mini = new QPushButton;
    mini->setIcon(kitGlyphIcon(item.icon == 0 ? KitGlyphs::plus : item.icon, QColor(Qt::white)));
    mini->setIconSize(QSize(20, 20));
    mini->setObjectName(item.objectName + QStringLiteral("_button"));
    mini->setFixedSize(40, 40);
    mini->setCursor(Qt::PointingHandCursor);
    mini->setStyleSheet(QStringLiteral("QPushButton { background: #1E88E5; color: white; border: none;"
                                       " border-radius: 20px; font-size: 18px; }"
                                       "QPushButton:disabled { background: #90CAF9; }"));
    line->addWidget(chip);
    line->addWidget(mini);
    // applyAnimation casts the row's effect to this class without a check, so each row must carry
    // one.
    row->setGraphicsEffect(new FabRowEffect(position, row));
    const auto action = item.action;
    for (QPushButton* b : {chip, mini}) {
        connect(b, &QPushButton::clicked, this, [this, action] { runItem(action); });
    }
    // Only the chip is kept, so fileButton and manualButton return the chip and not the round
    // button beside it.
    _buttons << chip;
    return row;
}

void CatalogueFab::runItem(const std::function<void()>& action)
{
    if (_submitting) {
        return;
    }
    // A row can still be clicked while the menu is folding up. The menu then counts as closed, and
    // the action runs at once even in the after-close mode.
    if (!_open || !_actionAfterClose) {
        setOpen(false);
        if (action) {
            action();
        }
        return;
    }
    setOpen(false);
    // The action runs once the closing run has ended (or was replaced).
    auto* once = new QObject(this);
    // This object is the context of the connection below, so deleting it cancels the waiting
    // action. setOpen does that when the menu opens again.
    _pendingAction = once;
    connect(_anim, &QVariantAnimation::finished, once, [once, action] {
        // Deleted later rather than at once, because the handler tied to this object is still
        // running.
        once->deleteLater();
        if (action) {
            action();
        }
    });
}

QPushButton* CatalogueFab::fileButton() const
{
    // The items run from top to bottom. With the two-item constructor the first is the file row
    // and the last the manual one; with a single item both getters return the same chip.
    return _buttons.isEmpty() ? nullptr : _buttons.first();
}

QPushButton* CatalogueFab::manualButton() const
{
    return _buttons.isEmpty() ? nullptr : _buttons.last();
}

void CatalogueFab::setSubmitting(bool submitting)
{
    _submitting = submitting;
    _main->setEnabled(!submitting);
    for (QWidget* row : _rows) {
        row->setEnabled(!submitting);
    }
}

void CatalogueFab::setOpen(bool open)
{
    if (_open == open) {
        return;
    }
    _open = open;
    // Opening again drops an action that waited for the menu to close.
    if (open && _pendingAction) {
        delete _pendingAction.data();
    }
    _anim->stop();
    _anim->setDirection(open ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // A run starts from its full end even when the previous one was cut short: closing a half-open
    // menu first jumps to fully open.
    _anim->setCurrentTime(open ? 0 : kDurationMs);
    _anim->start();
}

double CatalogueFab::itemValue(int index) const
{
    if (index < 0 || index >= _items.size()) {
        return 0;
    }
    const Item& item = _items[index];
    // The lower bound avoids a division by zero for an item whose window is empty.
    const double span = std::max(1e-6, item.to - item.from);
    // With the window 0.2 to 1 and a menu value of 0.6 this gives 0.4 / 0.8 = 0.5, which the
    // easing curve turns into 0.875.
    const double local = std::clamp((_value - item.from) / span, 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(local);
}

void CatalogueFab::applyAnimation(double t)
{
    _value = t;
    static_cast<FabMainButton*>(_main)->turn = t;
    _main->update();
    bool resized = false;
    for (int i = 0; i < _rows.size(); ++i) {
        const double v = itemValue(i);
        static_cast<FabRowEffect*>(_rows[i]->graphicsEffect())->setValue(v);
        const bool shown = v > 0.001;
        // isVisibleTo ignores whether the menu itself is on screen, so the rows are also set
        // correctly before it is first shown.
        if (_rows[i]->isVisibleTo(this) != shown) {
            _rows[i]->setVisible(shown);
            resized = true;
        }
    }
    if (resized) {
        keepCorner();
    }
}

void CatalogueFab::keepCorner()
{
    // The page places the menu (or the one box around it) once, by its size
    // at that time: grow and shrink it about its bottom-right corner.
    QWidget* box = this;
    // A parent whose layout holds a single item counts as the box around the menu and is resized
    // in its place.
    if (QWidget* p = parentWidget(); p && p->layout() && p->layout()->count() == 1) {
        box = p;
    }
    if (!box->isVisible()) {
        return;
    }
    // The size hints are stale after rows were shown or hidden. The inner layout goes first
    // because the box's hint builds on it.
    layout()->activate();
    if (box != this) {
        box->layout()->activate();
    }
    const QRect g = box->geometry();
    const QSize s = box->sizeHint();
    // QRect's right and bottom lie one pixel inside the edge, hence the + 1. With y = 500 and
    // height 56, bottom is 555; a new height of 104 gives y = 556 - 104 = 452, and the lower edge
    // stays at 556.
    box->setGeometry(g.right() + 1 - s.width(), g.bottom() + 1 - s.height(), s.width(), s.height());
}

#include "moc_catalogue_fab.cpp"
