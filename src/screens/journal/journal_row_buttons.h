#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

// The journal rows' square icon buttons (the glyph in a colour on the same
// colour, faint) and the progress mark a busy row shows instead.
namespace JournalRowButtons {

enum class Glyph { view, storno, remove };

class IconButton : public QAbstractButton
{
    Q_OBJECT

public:
    IconButton(Glyph glyph, const QColor& color, QWidget* parent = nullptr);

    Glyph glyph() const { return _glyph; }
    QColor color() const { return _color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph _glyph;
    QColor _color;
};

// A button with a tooltip key running `action` on a click.
IconButton* button(QWidget* parent, Glyph glyph, const QString& tooltipKey, const QColor& color,
                   std::function<void()> action);
// An 18 by 18 spinner at the start of the cell.
QWidget* busyCell(QWidget* parent);

} // namespace JournalRowButtons
