/*
 * Draws a cell in layers from the model's roles and the current look, and turns clicks and the
 * space key into check-state changes. Painting goes from background to active-cell tint to
 * divider, then either a check box or an icon followed by text, with later layers covering earlier
 * ones. A toggle is only written to the model through setData(), whose change signal brings about
 * the repaint. The check-box geometry and drawing are static, so they can be used without a
 * delegate instance.
 */
#include "ui/kit/table/generic_table_item_delegate.h"

#include "ui/kit/table/generic_table_model.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kCheckBoxSize = 18;
constexpr int kIconSize = 18;
} // namespace

GenericTableItemDelegate::GenericTableItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRectF GenericTableItemDelegate::checkBoxRect(const QRect& cell, const QMargins& padding)
{
    // The box sits at the left edge of the inset and is centred vertically: an inner height of 40
    // leaves 22 over, so it starts 11 below the top.
    const QRect inner = cell.marginsRemoved(padding);
    return QRectF(inner.left(), inner.top() + (inner.height() - kCheckBoxSize) / 2.0, kCheckBoxSize, kCheckBoxSize);
}

void GenericTableItemDelegate::paintCheckBox(QPainter* p, const QRectF& box, Qt::CheckState state,
                                             const QColor& primary)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so half of the 1.5 pen width is taken off each side to keep
    // the outline within the box; an 18 box gives a 16.5 rectangle.
    const QRectF r = box.adjusted(0.75, 0.75, -0.75, -0.75);
    if (state == Qt::Unchecked) {
        p->setPen(QPen(primary, 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(r, 3, 3);
    } else {
        p->setPen(QPen(primary, 1.5));
        p->setBrush(primary);
        p->drawRoundedRect(r, 3, 3);
        QPen mark(Qt::white, 2);
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        p->setPen(mark);
        if (state == Qt::Checked) {
            QPainterPath path;
            path.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
            path.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.70);
            path.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.32);
            p->drawPath(path);
        } else {
            // Partially checked: a dash from 28% to 72% of the width.
            p->drawLine(QPointF(r.left() + r.width() * 0.28, r.center().y()),
                        QPointF(r.right() - r.width() * 0.28, r.center().y()));
        }
    }
    p->restore();
}

void GenericTableItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    p->save();
    const QRect cell = option.rect;

    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid()) {
        if (background.canConvert<QBrush>()) {
            p->fillRect(cell, background.value<QBrush>());
        }
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The comparison includes the column, so one cell is tinted and not the whole row. It comes
    // after the background fill, which would otherwise hide it.
    if (view && view->currentIndex() == index) {
        p->fillRect(cell, _look.activeCell);
    }
    if (_look.divider.isValid()) {
        // The pixels of a 1-px line along the bottom, filled as one span: a
        // translucent line drawn with a pen goes pixel by pixel through the
        // raster engine's thread pool.
        p->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), _look.divider);
    }

    const QMargins padding = index.data(GenericTableModel::CellPaddingRole).value<QMargins>();
    const QVariant check = index.data(Qt::CheckStateRole);
    // A valid check state ends the painting here, so such a cell shows no icon or text. The early
    // return needs its own restore() to match the save() above.
    if (check.isValid()) {
        paintCheckBox(p, checkBoxRect(cell, padding), Qt::CheckState(check.toInt()), _look.primary);
        p->restore();
        return;
    }

    QRect textRect = cell.marginsRemoved(padding);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid()) {
        QPixmap pixmap;
        // Only a value stored as an icon is rendered at the fixed icon size; a stored pixmap keeps
        // its own size.
        if (decoration.canConvert<QIcon>() && decoration.typeId() == QMetaType::QIcon) {
            pixmap = decoration.value<QIcon>().pixmap(kIconSize, kIconSize);
        } else if (decoration.typeId() == QMetaType::QPixmap) {
            pixmap = decoration.value<QPixmap>();
        }
        if (!pixmap.isNull()) {
            // The logical size accounts for the device pixel ratio: a 36-pixel image at ratio 2
            // takes 18, and the text then starts 18 + 6 = 24 further right.
            const QSize s = pixmap.deviceIndependentSize().toSize();
            p->drawPixmap(QPoint(textRect.left(), textRect.top() + (textRect.height() - s.height()) / 2), pixmap);
            textRect.setLeft(textRect.left() + s.width() + 6);
        }
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QVariant fontData = index.data(Qt::FontRole);
        const QFont font = fontData.isValid() ? fontData.value<QFont>() : _look.font;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        QColor color = _look.text;
        if (foreground.isValid()) {
            color = foreground.canConvert<QColor>() ? foreground.value<QColor>() : foreground.value<QBrush>().color();
        }
        const QVariant alignData = index.data(Qt::TextAlignmentRole);
        const int align = alignData.isValid() ? alignData.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
        p->setFont(font);
        p->setPen(color);
        const QFontMetrics fm(font);
        // Line breaks become spaces because the text is painted on one line, cut to the width the
        // icon has left over. replace() changes its string, hence the copy.
        const QString shown = fm.elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                            Qt::ElideRight, textRect.width());
        p->drawText(textRect, align | Qt::TextSingleLine, shown);
    }
    p->restore();
}

QSize GenericTableItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics fm(_look.font);
    const QMargins padding = index.data(GenericTableModel::CellPaddingRole).value<QMargins>();
    // Text 50 wide with side insets of 4 gives 58; the height is whatever the option already has.
    return QSize(fm.horizontalAdvance(text) + padding.left() + padding.right(), option.rect.height());
}

bool GenericTableItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !option.rect.contains(e->position().toPoint())) {
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return false; // the view still reports the click
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Space) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            // Returning true marks the key as handled, so the view does not act on the space as
            // well.
            return true;
        }
    }
    return false;
}

#include "moc_generic_table_item_delegate.cpp"
