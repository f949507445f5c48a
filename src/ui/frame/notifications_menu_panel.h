#pragma once

#include <QWidget>

#include <functional>

// The content of the frame's notifications menu: a card with the heading
// and the way to the full notifications list. The inbox's newest entries
// join it with the notifications inbox. While it exists it watches the
// inbox (and holds OS pop-ups back).
class NotificationsMenuPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsMenuPanel(std::function<void()> closeRequest, QWidget* parent = nullptr);
    ~NotificationsMenuPanel() override;
};
