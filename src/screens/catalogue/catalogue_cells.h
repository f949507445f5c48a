#pragma once

#include <QDateTime>
#include <QString>
#include <QStyle>

#include <functional>
#include <optional>

class QToolButton;
class QWidget;

// Small pieces of the catalogue tables.
namespace CatalogueCells {

// Local time as year-month-day hours:minutes:seconds; "-" when absent.
QString formatDateTime(const std::optional<QDateTime>& time);
// A small icon button with a tooltip key, in a colour, running `action`.
QToolButton* actionButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tooltipKey,
                          const QColor& color, std::function<void()> action);
// The spinner a busy row shows in place of its actions.
QWidget* busyCell(QWidget* parent);

} // namespace CatalogueCells
