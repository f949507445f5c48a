#pragma once

#include <QScrollArea>

// A vertical scroll area that keeps the content line at its bottom edge in
// place when its height changes (a window made smaller, a panel below it
// grown): the offset moves by the change as the area takes its new height.
// Scrolled to the bottom, it stays at the bottom while the content settles
// at its new size (text wrapped anew for a new width), until the user
// scrolls away.
class PinScrollBottomOnShrink : public QScrollArea
{
    Q_OBJECT

public:
    explicit PinScrollBottomOnShrink(QWidget* content = nullptr, QWidget* parent = nullptr);

    // Shows `content` in place of what the area shows (deleted later),
    // keeping the reader's place: scrolled to the bottom, the area stays at
    // the bottom while the new content settles; elsewhere it keeps its
    // offset.
    void replaceWidget(QWidget* content);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _holdBottom = false;
};
