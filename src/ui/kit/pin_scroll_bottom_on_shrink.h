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
