/*
 * Supplies small widgets for user dialogs: a captioned text field, a read-only date line, a round
 * avatar and a round icon button. The two builder functions return widgets without a parent, which
 * the caller has to place in a layout or delete. The avatar and the button paint themselves and
 * keep a progress ring as a child widget, shown while loading or busy in place of the icon.
 */
#include "screens/shared/users/user_dialog_parts.h"

#include "core/utils/date_texts.h"
#include "ui/frame/frame_icons.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "ui/theme/admin_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace UserDialogParts {

// The caption key doubles as the field's hint. Callers that need the inner field pass a pointer to
// receive it; null is accepted.
QWidget* styledField(const QString& captionKey, FormTextController* controller, MorlanTextField** field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new MyText(captionKey, MyTextType::bodyMedium);
    caption->setFontWeight(600);
    column->addWidget(caption);
    MorlanTextField::Options options;
    options.hint = captionKey;
    auto* edit = new MorlanTextField(controller, {}, options);
    column->addWidget(edit);
    if (field)
        *field = edit;
    return box;
}

QString dialogDate(const std::optional<QDateTime>& at)
{
    return morlan::daySlashYearSeconds(at);
}

QWidget* readonlyDateRow(const QString& captionKey, const std::optional<QDateTime>& at)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* caption = new MyText(captionKey, MyTextType::bodySmall);
    caption->setMuted(true);
    line->addWidget(caption);
    line->addStretch(1);
    auto* value = MyText::data(dialogDate(at), MyTextType::bodySmall);
    value->setFontWeight(600);
    // Built from the untranslated key, so the object name stays the same in every language.
    value->setObjectName(QStringLiteral("date:") + captionKey);
    line->addWidget(value);
    return row;
}

// Sizes of 64 and up get the large ring and, in paintEvent, the large icon; smaller ones get the
// small pair. Both places test the same limit and should change together.
AvatarView::AvatarView(int diameter, QWidget* parent)
    : QWidget(parent)
    , _diameter(diameter)
    , _ring(new KitProgressRing(diameter >= 64 ? 28 : 12, diameter >= 64 ? 2.2 : 1.5, this))
{
    setFixedSize(diameter, diameter);
    _ring->hide();
}

// Empty bytes, or bytes that Qt cannot decode, leave a null pixmap, which clears the earlier
// picture and brings back the user icon.
void AvatarView::setImage(const QByteArray& bytes)
{
    QPixmap image;
    if (!bytes.isEmpty())
        image.loadFromData(bytes);
    _image = image;
    update();
}

void AvatarView::setLoading(bool loading)
{
    _loading = loading;
    _ring->move((width() - _ring->sizeHint().width()) / 2, (height() - _ring->sizeHint().height()) / 2);
    // An avatar that already has a picture keeps showing it during a reload, without the ring.
    _ring->setVisible(loading && _image.isNull());
    update();
}

void AvatarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = primaryColor;
    back.setAlpha(24);
    const QRectF circle(0, 0, _diameter, _diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawEllipse(circle);
    if (!_image.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        p.setClipPath(clip);
        // Scales in device pixels so the picture stays sharp on dense screens, and covers the
        // circle, cropping the longer side evenly. For diameter 64 at ratio 2, a 200x100 image
        // becomes 256x128; that is 128x64 in logical pixels, so the x offset is (128 - 64) / 2 =
        // 32 and drawing starts at -32.
        const QPixmap scaled = _image.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
        const QPointF offset((scaled.width() / devicePixelRatioF() - _diameter) / 2,
                             (scaled.height() / devicePixelRatioF() - _diameter) / 2);
        QPixmap shown = scaled;
        // With the ratio set, the painter draws the enlarged pixmap at its logical size; without
        // it, the picture would appear too big on dense screens.
        shown.setDevicePixelRatio(devicePixelRatioF());
        p.drawPixmap(QPointF(-offset.x(), -offset.y()), shown);
        return;
    }
    _ring->setVisible(_loading);
    if (_loading)
        return;
    const int glyph = _diameter >= 64 ? 50 : 12;
    FrameIcons::paint(p, circle, iconUser, glyph, AdminTheme::theme().contentTheme.onBackground);
}

ActionChip::ActionChip(char32_t icon, QColor color, const QString& tooltipKey, std::function<void()> action,
                       QWidget* parent)
    : QWidget(parent)
    , _icon(icon)
    , _color(color)
    , _tooltipKey(tooltipKey)
    , _action(std::move(action))
    , _ring(new KitProgressRing(16, 2, this))
{
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(kitTranslate(tooltipKey));
    _ring->setColor(color);
    // Centres the 16 pixel ring in the fixed 36 pixel chip: (36 - 16) / 2 = 10. The chip never
    // resizes, so placing it once is enough.
    _ring->move(10, 10);
    _ring->hide();
}

void ActionChip::setBusy(bool busy)
{
    _busy = busy;
    _ring->setVisible(busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

// Mouse releases come through here as well, so the busy check blocks a second run from either way
// in. An empty action is ignored.
void ActionChip::click()
{
    if (!_busy && _action)
        _action();
}

void ActionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = _color;
    back.setAlpha(26);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawEllipse(rect());
    if (!_busy)
        FrameIcons::paint(p, rect(), _icon, 18, _color);
}

void ActionChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

bool ActionChip::event(QEvent* event)
{
    // The constructor translated the tooltip once, so it is translated again from the stored key
    // when the language changes. The event still goes on to QWidget.
    if (event->type() == QEvent::LanguageChange)
        setToolTip(kitTranslate(_tooltipKey));
    return QWidget::event(event);
}

} // namespace UserDialogParts

#include "moc_user_dialog_parts.cpp"
