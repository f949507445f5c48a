#pragma once

#include "ui/kit/kit_kept_sizes.h"

#include <QLabel>

#include <optional>

// A word-wrapped label of rich text (running text with links). A rich label
// lays its whole document out again for its size hints and for every height
// a layout asks of it, and layouts ask again and again while a page is built
// and shown. The sizes are kept against everything they depend on, so a
// change of text, font, margins, alignment or wrapping is answered afresh.
class KitRichLabel : public QLabel {
public:
    explicit KitRichLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    struct Layout {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int minimumWidth = 0;
        int maximumWidth = 0;
        int direction = 0;
        int format = 0;
        bool wordWrap = false;
        bool operator==(const Layout&) const = default;
    };
    // Forgets the kept sizes when what they were measured for has changed.
    void checkLayout() const;

    mutable Layout _layout;
    mutable std::optional<QSize> _sizeHint;
    mutable std::optional<QSize> _minimumSizeHint;
    mutable KitKeptSizes<int> _heights;
};
