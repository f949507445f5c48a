#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A toolbar button of the markdown input: an icon-font glyph (or a short
// text such as "H2") in the primary colour, a light tint while hovered or
// checked, a click cursor.
class MarkdownToolButton : public QAbstractButton
{
    Q_OBJECT

public:
    MarkdownToolButton(char32_t glyph, const QString& tooltipKey, QWidget* parent = nullptr);
    // A text label drawn bold at `pixelSize`.
    MarkdownToolButton(const QString& label, int pixelSize, QWidget* parent = nullptr);

    char32_t glyph() const { return _glyph; }
    void setGlyphSize(int size) { _glyphSize = size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    char32_t _glyph = 0;
    int _glyphSize = 18;
    int _textSize = 0;
    bool _hovered = false;
};
