#include "ui/kit/kit_rich_label.h"

KitRichLabel::KitRichLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
}

void KitRichLabel::checkLayout() const
{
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
    if (now == _layout) {
        return;
    }
    _layout = std::move(now);
    _sizeHint.reset();
    _minimumSizeHint.reset();
    _heightsKept = 0;
    _nextHeight = 0;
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
    for (int i = 0; i < _heightsKept; ++i) {
        if (_heights[i].first == width) {
            return _heights[i].second;
        }
    }
    const int height = QLabel::heightForWidth(width);
    _heights[_nextHeight] = {width, height};
    _nextHeight = (_nextHeight + 1) % int(_heights.size());
    _heightsKept = std::min(_heightsKept + 1, int(_heights.size()));
    return height;
}
