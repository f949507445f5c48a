#pragma once

#include <QScrollArea>

// A vertical scroll area that keeps the content line at its bottom edge in
// place when its height changes (a soft keyboard opening, a window made
// smaller): after the layout that the change caused, the offset moves by
// the change. At most one adjustment is pending.
class PinScrollBottomOnShrink : public QScrollArea
{
    Q_OBJECT

public:
    explicit PinScrollBottomOnShrink(QWidget* content = nullptr, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _pending = false;
};

// The scroll area of a modal's body: its content is at least as tall as the
// viewport, its bottom stays in place when the height changes, and a tap on
// empty space hides the keyboard.
class ModalKeyboardScroll : public PinScrollBottomOnShrink
{
    Q_OBJECT

public:
    explicit ModalKeyboardScroll(QWidget* content, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A column in a scroll area of its own, pinned at the bottom as above.
using PortraitImeFillScroll = PinScrollBottomOnShrink;
