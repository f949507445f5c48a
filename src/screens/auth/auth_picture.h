#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QWidget;

// The sign-in pages' background picture, shared by every sign-in page. It is
// read on worker threads, the first time early in the start-up; a page never
// waits for it: it paints without the picture (or with the one it drew
// before, scaled) and is repainted once the read is done. The picture itself
// is only ever held at the size it is drawn: each fit is read from the file
// scaled on the way, so the full-size picture never stays in memory.
class AuthPicture {
public:
    // Starts the reading if it has not started (the application exists).
    // With a size in device pixels (the first window's), the worker also
    // reads the picture fitted into it, so the first paint does not scale.
    static void preload(QSize fitInto = {});

    // What a page of `area` (logical pixels, drawn at `ratio`) draws: the
    // picture fitted into it with `overlay` blended over it, and where. The
    // last one made is kept for the next page that asks; the first is the
    // one read ahead when its size matches. Until the fit asked for is read
    // the pixmap is the last one made (of another size or shade, drawn
    // scaled into `target`), or both are empty when none was, and `page` is
    // repainted once the read is done. Without a picture (the file is
    // missing or unreadable) both are empty too.
    struct Drawn {
        QPixmap pixmap;
        QRect target;
    };
    static Drawn drawnInto(QSize area, qreal ratio, const QColor &overlay, QWidget *page);

    // The size the picture takes inside `area`: its own, or scaled down to
    // fit when larger, never cropped.
    static QSize fittedSize(QSize picture, QSize area);
};
