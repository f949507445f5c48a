/*
 * Answers size questions from kept values and asks QLabel only on a miss. Each query first runs
 * checkLayout(), which must come before any kept value is read.
 */
#include "ui/kit/kit_rich_label.h"

KitRichLabel::KitRichLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
}

void KitRichLabel::checkLayout() const
{
    // Polishing can change the font through a style sheet, so it must happen before the font is
    // read for the comparison.
    ensurePolished();
    Layout now {text(),
                font(),
                contentsMargins(),
                margin(),
                indent(),
                int(alignment()),
                minimumWidth(),
                maximumWidth(),
                int(layoutDirection()),
                int(textFormat()),
                wordWrap()};
    // Any input that affects the size must be part of Layout, or a stale size would be returned
    // after it changes.
    if (now == _layout) {
        return;
    }
    _layout = std::move(now);
    _sizeHint.reset();
    _minimumSizeHint.reset();
    _heights.clear();
}

QSize KitRichLabel::sizeHint() const
{
    checkLayout();
    if (!_sizeHint) {
        _sizeHint = QLabel::sizeHint();
    }
    return *_sizeHint;
}

QSize KitRichLabel::minimumSizeHint() const
{
    checkLayout();
    if (!_minimumSizeHint) {
        _minimumSizeHint = QLabel::minimumSizeHint();
    }
    return *_minimumSizeHint;
}

int KitRichLabel::heightForWidth(int width) const
{
    checkLayout();
    // Heights are kept per width, as wrapping makes each width a separate answer.
    if (const std::optional<int> kept = _heights.find(width)) {
        return *kept;
    }
    const int height = QLabel::heightForWidth(width);
    _heights.keep(width, height);
    return height;
}
