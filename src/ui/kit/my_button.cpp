/*
 * A push button that lays out an optional leading widget and a child in one row and paints its own
 * shadow, fill, border, hover tint and focus ring. Setters store a value and then repaint, or run
 * applyLayout() where the size depends on it; paintEvent() works out the colours afresh from the
 * current state. An optional style is consulted before the single setters on elevated and outlined
 * buttons, while a text button ignores it. setOnPressed() also decides whether the button is
 * enabled.
 */
#include "ui/kit/my_button.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_invoke.h"
#include "ui/kit/kit_layout_slot.h"
#include "ui/kit/kit_paint_box.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/my_constant.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kMinButtonHeight = 40;
constexpr int kTapTarget = 48;
} // namespace

MyButton::MyButton(MyButtonType type, QWidget* child, QWidget* parent)
    : QAbstractButton(parent)
    , _type(type)
    , _layout(new QHBoxLayout(this))
    , _radius(MyConstant::constant().buttonRadius)
{
    // Qt sends the HoverEnter and HoverLeave events that event() repaints on to widgets with this
    // attribute.
    setAttribute(Qt::WA_Hover);
    // A text action (a link) is reached by Tab; a click on it leaves the
    // focus where it was.
    setFocusPolicy(type == MyButtonType::text ? Qt::TabFocus : Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    _layout->setSpacing(0);
    _layout->setAlignment(Qt::AlignCenter);
    // There is no callback yet, so the button starts disabled until setOnPressed() brings one.
    setEnabled(false);
    // The callback is read at the click, so a later setOnPressed() needs no new connection.
    connect(this, &QAbstractButton::clicked, this, [this] { kitInvoke(_onPressed); });
    if (child) {
        setChild(child);
    }
    applyLayout();
    // Colours are looked up while painting, so a theme change needs only a repaint.
    new ThemeRebuildMixin(this, [this] { update(); });
}

void MyButton::setOnPressed(std::function<void()> onPressed)
{
    _onPressed = std::move(onPressed);
    // An empty function disables the button, which also switches it to its disabled colours and
    // drops the default shadow.
    setEnabled(bool(_onPressed));
    update();
}

void MyButton::setChild(QWidget* child)
{
    if (!kitReplaceInLayout(_layout, _child, child, Qt::AlignCenter)) {
        return;
    }
    if (child) {
        // The button must get the mouse itself: a child that took the press would keep it from
        // clicking, and a focusable child would be a second Tab stop.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
    }
    updateGeometry();
}

void MyButton::setLeading(QWidget* leading, int gap)
{
    if (_leading == leading && _leadingGap == gap) {
        return;
    }
    if (_leading && _leading != leading) {
        // The old widget leaves the row and the button at once, but deleteLater() puts its
        // destruction off to the event loop, so a handler of that widget still running can finish.
        _layout->removeWidget(_leading);
        _leading->hide();
        _leading->setParent(nullptr);
        _leading->deleteLater();
    }
    _leading = leading;
    _leadingGap = gap;
    // Rebuild the row: [leading][gap][child]. The items taken out are ours
    // to delete; their widgets stay.
    while (_layout->count() > 0) {
        delete _layout->takeAt(0);
    }
    if (_leading) {
        _leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        _layout->addWidget(_leading, 0, Qt::AlignCenter);
        // The gap only separates two shown widgets. isVisibleTo() does not depend on the button
        // being on screen, so the row can be built before it is shown.
        if (_child && _child->isVisibleTo(this) && gap > 0) {
            _layout->addSpacing(gap);
        }
    }
    if (_child) {
        _layout->addWidget(_child, 0, Qt::AlignCenter);
    }
    updateGeometry();
}

void MyButton::setChildVisible(bool visible)
{
    if (_child) {
        _child->setVisible(visible);
        setLeading(_leading, _leadingGap);
    }
}

void MyButton::setButtonStyle(std::optional<MyButtonStyle> style)
{
    _style = std::move(style);
    // This also repaints, which the style's colours need. Without a style the values of the single
    // setters apply again.
    applyLayout();
}

void MyButton::setBlock(bool block)
{
    _block = block;
    applyLayout();
}

void MyButton::setPadding(const QMargins& padding)
{
    _padding = padding;
    applyLayout();
}

void MyButton::setElevation(double elevation)
{
    _elevation = elevation;
    update();
}

void MyButton::setBorderRadiusAll(double radius)
{
    _radius = radius;
    update();
}

void MyButton::setBackgroundColor(std::optional<QColor> color)
{
    _background = color;
    update();
}

void MyButton::setBorderSide(std::optional<QPen> side)
{
    _borderSide = side;
    update();
}

void MyButton::setBorderColor(std::optional<QColor> color)
{
    _borderColor = color;
    update();
}

void MyButton::setShadowColor(std::optional<QColor> color)
{
    _shadowColor = color;
    update();
}

void MyButton::setSplashColor(std::optional<QColor> color)
{
    _splashColor = color;
    update();
}

void MyButton::setTapTargetSize(MyTapTargetSize size)
{
    _tapTarget = size;
    applyLayout();
}

bool MyButton::hovered() const
{
    return testAttribute(Qt::WA_UnderMouse);
}

double MyButton::radius() const
{
    return (_style && _type != MyButtonType::text) ? _style->radius : _radius;
}

QMargins MyButton::padding() const
{
    if (_style && _type != MyButtonType::text && _style->padding) {
        return *_style->padding;
    }
    return _padding;
}

int MyButton::tapInset(int naturalHeight) const
{
    if (_tapTarget != MyTapTargetSize::padded) {
        return 0;
    }
    // Half of what is missing to 48, rounded up and at most 4. A height of 40 gives 4 on each
    // side, 48 in total; 45 gives 2, so 49; 30 is capped at 4 and reaches only 38.
    return std::clamp((kTapTarget - naturalHeight + 1) / 2, 0, 4);
}

void MyButton::applyLayout()
{
    const QMargins p = padding();
    _layout->setContentsMargins(p);
    const bool styled = _style && _type != MyButtonType::text;
    if (styled && _style->fixedSize) {
        const QSize s = *_style->fixedSize;
        // A fixed width of QWIDGETSIZE_MAX or more means any width: only the height is pinned
        // then.
        setMinimumSize(s.width() >= QWIDGETSIZE_MAX ? 0 : s.width(), s.height());
        setMaximumSize(s.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : s.width(), s.height());
    } else {
        // Limits left by an earlier style are lifted first; otherwise a button that once had a
        // fixed size would stay pinned to it.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (styled && _style->minimumSize) {
            setMinimumSize(*_style->minimumSize);
        }
        if (styled && _style->maximumSize) {
            setMaximumSize(*_style->maximumSize);
        }
    }
    // A block button takes the width its parent offers, the others keep their hinted width; the
    // height follows the hint in both cases.
    setSizePolicy(_block ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize MyButton::sizeHint() const
{
    QSize content = _layout->sizeHint(); // includes the padding
    int natural = content.height();
    const bool styled = _style && _type != MyButtonType::text;
    // Elevated and outlined buttons are at least 64 wide and 40 high, unless the style brings its
    // own fixed or minimum size.
    if (_type != MyButtonType::text && !(styled && (_style->fixedSize || _style->minimumSize))) {
        natural = std::max(natural, kMinButtonHeight);
        content.setWidth(std::max(content.width(), 64));
    }
    if (styled && _style->fixedSize) {
        return QSize(_style->fixedSize->width() >= QWIDGETSIZE_MAX ? content.width() : _style->fixedSize->width(),
                     _style->fixedSize->height());
    }
    // The tap strips are added on top of the button's own height: content 20 high becomes 40, and
    // with 4 above and below the widget asks for 48.
    return QSize(content.width(), natural + 2 * tapInset(natural));
}

QSize MyButton::minimumSizeHint() const
{
    return sizeHint();
}

QRectF MyButton::buttonRect() const
{
    if (_tapTarget != MyTapTargetSize::padded) {
        return QRectF(rect());
    }
    int natural = _layout->sizeHint().height();
    if (_type != MyButtonType::text) {
        natural = std::max(natural, kMinButtonHeight);
    }
    // Takes the tap strips off again for painting: a widget 48 high with a natural height of 40 is
    // painted 40 high. If a layout stretches it to 60, the strips stay at 4 and the painted part
    // grows to 52.
    const double inset = std::clamp((height() - natural) / 2.0, 0.0, 4.0);
    return QRectF(rect()).adjusted(0, inset, 0, -inset);
}

double MyButton::currentElevation() const
{
    if (_type == MyButtonType::text) {
        return 0;
    }
    // A style's elevation is returned as it is, so it does not change when the button is disabled,
    // pressed or hovered.
    if (_style && _style->elevation) {
        return *_style->elevation;
    }
    if (_type == MyButtonType::outlined) {
        return 0;
    }
    if (!isEnabled()) {
        return 0;
    }
    // Pressed is tested before hovered because the pointer is usually over a pressed button too.
    // An elevation of 2 rests at 2, rises to 3 on hover and to 4 when pressed.
    if (isDown()) {
        return 2 * _elevation;
    }
    if (hovered()) {
        return 1.5 * _elevation;
    }
    return _elevation;
}

QColor MyButton::currentBackground() const
{
    const KitPalette palette = KitPalette::current();
    if (_type == MyButtonType::text) {
        return Qt::transparent;
    }
    if (_style) {
        // With a style, a missing background means transparent; neither setBackgroundColor() nor
        // the primary colour steps in.
        QColor bg = _style->background.value_or(Qt::transparent);
        if (!isEnabled()) {
            bg = _style->disabledBackground.value_or(bg);
        }
        return bg;
    }
    if (_type == MyButtonType::outlined) {
        return Qt::transparent;
    }
    QColor bg = _background.value_or(palette.primary);
    if (!isEnabled()) {
        // This replaces the colour's own alpha with 100 of 255, about 39 %.
        bg.setAlpha(100);
    }
    return bg;
}

QColor MyButton::currentOverlay() const
{
    const KitPalette palette = KitPalette::current();
    if (!isEnabled() || !(isDown() || hovered())) {
        return Qt::transparent;
    }
    // A style's overlay is the same for hover and press, and it wins over the splash colour.
    if (_style && _type != MyButtonType::text && _style->overlay) {
        return *_style->overlay;
    }
    switch (_type) {
    case MyButtonType::elevated:
        return _splashColor.value_or(kitWithAlpha(palette.onPrimary, 36));
    case MyButtonType::outlined:
        return _splashColor.value_or(kitWithAlpha(_background.value_or(palette.primary), 40));
    case MyButtonType::text:
        return _splashColor.value_or(Qt::transparent);
    }
    return Qt::transparent;
}

void MyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = buttonRect();
    const double rad = radius();

    const double elevation = currentElevation();
    if (elevation > 0) {
        // Without a shadow colour the fill casts the shadow, so a transparent fill casts none that
        // can be seen.
        QColor shadow = (_style && _style->shadowColor) ? *_style->shadowColor
                                                        : _shadowColor.value_or(currentBackground());
        p.setPen(Qt::NoPen);
        const int layers = 3;
        // The largest layer comes first and the smaller ones overlap it, so the shadow darkens
        // towards the button. At elevation 2 each layer has 12 % of the shadow colour's alpha, the
        // layers reach out 0.8, 0.53 and 0.27, and all of them sit 1 lower than the button.
        for (int i = layers; i >= 1; --i) {
            QColor c = shadow;
            c.setAlphaF(std::min(1.0, shadow.alphaF() * 0.18 * elevation / layers));
            p.setBrush(c);
            const double grow = elevation * 0.4 * i / layers;
            p.drawRoundedRect(r.adjusted(-grow, -grow + elevation * 0.5, grow, grow + elevation * 0.5), rad + grow,
                              rad + grow);
        }
    }

    QPen border(Qt::NoPen);
    if (_type == MyButtonType::outlined) {
        if (_style && _style->border) {
            border = *_style->border;
        } else {
            border = _borderSide.value_or(QPen(_borderColor.value_or(KitPalette::current().divider), 1));
        }
        if (!isEnabled()) {
            QColor c = border.color();
            // Fades the border to 40 % of its own alpha, so a border that is already translucent
            // gets fainter still.
            c.setAlphaF(c.alphaF() * 0.4);
            border.setColor(c);
        }
    }
    const QRectF shape = kitPaintBox(p, r, border, currentBackground(), rad);

    // The tint goes over the fill and the border, but under the child widgets, which Qt paints
    // after their parent.
    const QColor overlay = currentOverlay();
    if (overlay.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(overlay);
        p.drawRoundedRect(shape, rad, rad);
    }
    // A focused button always shows it: Enter presses it. On a filled
    // button the ring is drawn inside its edge in the colour that stands out
    // from the fill (the primary colour would vanish on a primary button).
    if (hasFocus()) {
        const QColor fill = currentBackground();
        p.setBrush(Qt::NoBrush);
        if (_type == MyButtonType::elevated && fill.alpha() > 0) {
            const QColor ring = fill.lightnessF() < 0.6 ? QColor(Qt::white) : QColor(0x1A, 0x1A, 0x1A);
            p.setPen(QPen(ring, 2));
            // Inset by 3 with a pen of 2, the ring covers the band from 2 to 4 inside the edge and
            // leaves a strip of fill around it. The radius shrinks with it and stops at zero for
            // nearly square corners.
            p.drawRoundedRect(shape.adjusted(3, 3, -3, -3), std::max(0.0, rad - 2), std::max(0.0, rad - 2));
        } else {
            p.setPen(QPen(KitPalette::current().primary, 2));
            // Inset by half the pen's extent, the ring touches the edge from inside and is not cut
            // off by the widget's bounds.
            p.drawRoundedRect(shape.adjusted(1, 1, -1, -1), rad, rad);
        }
    }
}

void MyButton::keyPressEvent(QKeyEvent* event)
{
    // A focused button answers Enter itself, before any submit scope.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        // animateClick() ends in clicked(), which runs the callback. Repeats from a held key are
        // accepted but do nothing, so holding Enter presses once and the repeats do not travel on
        // to a parent.
        if (!event->isAutoRepeat()) {
            animateClick();
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool MyButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // The tint and the default elevation depend on the hover state, so entering and leaving
        // both need a repaint.
        update();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focus ring is part of paintEvent(), so it appears and vanishes only with a repaint.
        update();
        break;
    default:
        break;
    }
    // The cases above only ask for a repaint; the base class must still see each event to handle
    // presses, keys and focus.
    return QAbstractButton::event(event);
}

#include "moc_my_button.cpp"
