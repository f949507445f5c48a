/*
 * Loads the file once into a renderer owned by the widget and, at each paint, stretches the
 * drawing over the whole fixed-size rectangle.
 */
#include "ui/frame/svg_image.h"

#include <QPainter>
#include <QSvgRenderer>

SvgImage::SvgImage(const QString& path, const QSize& size, QWidget* parent)
    : QWidget(parent)
    , _renderer(new QSvgRenderer(path, this))
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool SvgImage::isValid() const
{
    return _renderer->isValid();
}

void SvgImage::paintEvent(QPaintEvent*)
{
    if (!_renderer->isValid()) {
        return;
    }
    QPainter p(this);
    _renderer->render(&p, QRectF(rect()));
}

#include "moc_svg_image.cpp"
