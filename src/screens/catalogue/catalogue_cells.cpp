#include "screens/catalogue/catalogue_cells.h"

#include "core/utils/date_texts.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace CatalogueCells {

QString formatDateTime(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDaySeconds(time);
}

QToolButton* actionButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tooltipKey,
                          const QColor& color, std::function<void()> action)
{
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(kitTranslate(tooltipKey));
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(color.name()));
    QObject::connect(b, &QToolButton::clicked, b, [action] {
        if (action) {
            action();
        }
    });
    return b;
}

QWidget* busyCell(QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 0, 0);
    auto* ring = new KitProgressRing(18, 2.0);
    row->addWidget(ring);
    row->addStretch();
    return cell;
}

} // namespace CatalogueCells
