#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

// The sign-in pages' background picture. Its size is read once, on a worker
// thread started early in the start-up, and shared by every sign-in page;
// a page that asks before that is done waits for the rest of it. The
// picture itself is only ever held at the size it is drawn: each fit is
// read from the file scaled on the way, so the full-size picture never
// stays in memory.
class AuthPicture {
public:
    // Starts the reading if it has not started (the application exists).
    // With a size in device pixels (the first window's), the worker also
    // reads the picture fitted into it, so the first paint does not scale.
    static void preload(QSize fitInto = {});
    // The picture's own size, or an empty size when the file is missing or
    // unreadable.
    static QSize size();
    // The picture scaled to `pixels` (drawn at `ratio`) with `overlay`
    // blended over it, ready to draw; a null pixmap when it cannot be read.
    // The last one made is kept for the next page that asks; the first is
    // the one read ahead when its size matches.
    static QPixmap fitted(QSize pixels, qreal ratio, const QColor &overlay);
    // The size the picture takes inside `area`: its own, or scaled down to
    // fit when larger, never cropped.
    static QSize fittedSize(QSize picture, QSize area);
};
