#include "screens/catalogue/catalogue_cells.h"

#include "core/utils/screen_numbers.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace CatalogueCells {

QString formatDateTime(const std::optional<QDateTime>& time)
{
    if (!time || !time->isValid()) {
        return QStringLiteral("-");
    }
    const QDateTime t = time->toLocalTime();
    const QDate d = t.date();
    const QTime c = t.time();
    return QString::number(d.year()) + QLatin1Char('-') + morlan::_two(d.month()) + QLatin1Char('-')
           + morlan::_two(d.day()) + QLatin1Char(' ') + morlan::_two(c.hour()) + QLatin1Char(':')
           + morlan::_two(c.minute()) + QLatin1Char(':') + morlan::_two(c.second());
}

QToolButton* actionButton(QWidget* parent, char32_t glyph, const QString& tooltipKey,
                          const QColor& color, std::function<void()> action)
{
    QToolButton* b = kitGlyphToolButton(glyph, tooltipKey, color, 0);
    b->setParent(parent);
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
