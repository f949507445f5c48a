#pragma once

#include <QWidget>

class QSvgRenderer;

// An SVG image file drawn at the widget's size; draws nothing when the file
// cannot be read. Mouse events pass through it.
class SvgImage : public QWidget {
    Q_OBJECT
public:
    SvgImage(const QString& path, const QSize& size, QWidget* parent = nullptr);
    bool isValid() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* _renderer;
};
