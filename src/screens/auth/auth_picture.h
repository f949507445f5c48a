#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

// The sign-in pages' background picture. It is decoded once, on a worker
// thread started early in the start-up, and shared by every sign-in page;
// a page that asks before the decoding is done waits for the rest of it.
class AuthPicture {
public:
    // Starts the decoding if it has not started (the application exists).
    // With a size in device pixels (the first window's), the worker also
    // fits the picture into it, so the first paint does not scale.
    static void preload(QSize fitInto = {});
    // The picture, or a null image when the file is missing or unreadable.
    static QImage image();
    // The picture scaled to `pixels` (drawn at `ratio`) with `overlay`
    // blended over it, ready to draw. The last one made is kept for the next
    // page that asks; the first is made from the picture fitted ahead when
    // its size matches.
    static QPixmap fitted(QSize pixels, qreal ratio, const QColor &overlay);
    // The size the picture takes inside `area`: its own, or scaled down to
    // fit when larger, never cropped.
    static QSize fittedSize(QSize picture, QSize area);
};
