#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A Lucide glyph of the frame as a widget of the glyph's side that takes no
// input, drawn in the colour its owner gives at each paint: the icon a
// count badge sits over.
class FrameIconView : public QWidget {
    Q_OBJECT
public:
    FrameIconView(char32_t glyph, int pixelSize, std::function<QColor()> color, QWidget* parent = nullptr);

    char32_t glyph() const { return _glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t _glyph;
    int _px;
    std::function<QColor()> _color;
};
