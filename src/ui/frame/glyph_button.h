#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A small clickable icon of the frame: a Lucide glyph, or a shape drawn by
// a function, centred in the widget.
class GlyphButton : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter, const QRectF& box, const QColor& color)>;

    GlyphButton(char32_t glyph, int pixelSize, QWidget* parent = nullptr);
    GlyphButton(Painter paint, int pixelSize, QWidget* parent = nullptr);

    void setGlyph(char32_t glyph);
    char32_t glyph() const { return _glyph; }
    void setPainter(Painter paint);
    void setColor(const QColor& color);
    // Called after a tap, before `clicked` is emitted.
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The press is the button's: a table or list under it sees none.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    char32_t _glyph = 0;
    Painter _paint;
    int _px;
    QColor _color;
    std::function<void()> _onTap;
};

// The Material-style menu and forward-arrow shapes of the condense switch.
namespace FrameShapes {
void menu(QPainter& painter, const QRectF& box, const QColor& color);
void forwardArrow(QPainter& painter, const QRectF& box, const QColor& color);
} // namespace FrameShapes
