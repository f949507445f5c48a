/*
 * Makes the small parts that catalogue table rows share: the time text, the glyph buttons and the
 * busy spinner.
 */
#include "screens/shared/catalogue/catalogue_cells.h"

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

QToolButton* actionButton(QWidget* parent, char32_t glyph, const QString& tooltipKey,
                          const QColor& color, std::function<void()> action)
{
    QToolButton* b = kitGlyphToolButton(glyph, tooltipKey, color, 0);
    b->setParent(parent);
    // The button is also the connection's context, so the connection ends with it. An empty action
    // makes the click do nothing.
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
    // Keeps the ring at the left edge however wide the cell is.
    row->addStretch();
    return cell;
}

} // namespace CatalogueCells
