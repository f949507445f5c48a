/*
 * Paints a check box with a label of one or more lines and passes clicks to a callback. Whether a
 * callback is set decides whether the box is enabled. sizeHint() and paintEvent() build on the
 * same constants and line splitting, so a change to one needs the other to follow.
 */
#include "screens/shared/notifications/broadcast_labeled_checkbox.h"

#include "ui/kit/kit_palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The box is centred in the slot with (24 - 16) / 2 = 4 pixels at its left, and the label starts
// at 24 + 6 = 30.
constexpr int kBox = 16;
constexpr int kSlot = 24;
constexpr int kLabelGap = 6;
} // namespace


BroadcastLabeledCheckbox::BroadcastLabeledCheckbox(bool value, const QString &label,
                                                   std::function<void(bool)> onChanged, QWidget *parent)
    : QCheckBox(label, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setWeight(QFont::Medium);
    f.setPointSizeF(f.pointSizeF() * 0.92);
    setFont(f);
    setChecked(value);
    // Listens to clicked, not toggled: setChecked does not emit clicked, so the owner can call
    // setValue from inside the callback without setting it off again.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (_onChanged)
            _onChanged(checked);
    });
    // Goes through the setter so that an empty callback also disables the box.
    setOnChanged(std::move(onChanged));
}

void BroadcastLabeledCheckbox::setValue(bool value)
{
    if (isChecked() != value)
        setChecked(value);
}

void BroadcastLabeledCheckbox::setOnChanged(std::function<void(bool)> onChanged)
{
    _onChanged = std::move(onChanged);
    setEnabled(bool(_onChanged));
}


QSize BroadcastLabeledCheckbox::sizeHint() const
{
    const QFontMetrics fm(font());
    const QStringList lines = text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    const int textWidth = text().isEmpty() ? 0 : kLabelGap + widest + 2;
    // Two lines at a spacing of 15 need 2 * 15 + 6 = 36 pixels; an empty label falls back to the
    // 24 pixel slot.
    return QSize(kSlot + textWidth, std::max(kSlot, int(lines.size()) * fm.lineSpacing() + 6));
}

void BroadcastLabeledCheckbox::paintEvent(QPaintEvent *)
{
    const KitPalette palette = KitPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF box((kSlot - kBox) / 2.0, (height() - kBox) / 2.0, kBox, kBox);
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette.primary);
        p.drawRoundedRect(box, 3, 3);
        QPainterPath mark;
        mark.moveTo(box.left() + 3.5, box.center().y() + 0.5);
        mark.lineTo(box.left() + 6.8, box.bottom() - 4);
        mark.lineTo(box.right() - 3.2, box.top() + 4.2);
        p.setPen(QPen(palette.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
    } else {
        p.setPen(QPen(kitWithAlpha(palette.onSurface, 150), 1.5));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen width of 1.5, so the outline stays inside the box.
        p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    }
    if (!text().isEmpty()) {
        // A second line (an e-mail under a name) is muted.
        const QStringList lines = text().split(QLatin1Char('\n'));
        const QFontMetrics fm(font());
        p.setFont(font());
        // Centres the whole block of lines, as the box is centred, so both share a middle.
        int y = (height() - int(lines.size()) * fm.lineSpacing()) / 2;
        for (int i = 0; i < lines.size(); ++i) {
            p.setPen(i == 0 ? palette.onSurface : kitWithAlpha(palette.onSurface, 150));
            p.drawText(QRect(kSlot + kLabelGap, y, width() - kSlot - kLabelGap, fm.lineSpacing()), Qt::AlignVCenter | Qt::AlignLeft,
                       lines.at(i));
            y += fm.lineSpacing();
        }
    }
}

#include "moc_broadcast_labeled_checkbox.cpp"
