#include "ui/kit/kit_status_chip.h"

KitStatusChip::KitStatusChip(const QString& text, const QColor& color, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(QStringLiteral("statusChip"));
    setTextFormat(Qt::PlainText); // a status the service names is shown as it comes
    setWordWrap(true);
    setContentsMargins(6, 2, 6, 2);
    QColor back = color;
    back.setAlpha(28);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,%5); border-radius: 6px; "
                                 "font-weight: 600; font-size: 11px; }")
                      .arg(color.name())
                      .arg(back.red())
                      .arg(back.green())
                      .arg(back.blue())
                      .arg(back.alpha()));
}

QSize KitStatusChip::sizeHint() const
{
    // A word-wrapped label would ask for a narrower, taller box even when
    // one line fits: the chip asks for its text on one line.
    ensurePolished();
    const QMargins m = contentsMargins();
    const QRect line =
        fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextSingleLine, text());
    return {line.width() + m.left() + m.right() + 2 * margin(), line.height() + m.top() + m.bottom() + 2 * margin()};
}
