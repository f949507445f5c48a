#pragma once

#include "ui/kit/list/list_screen.h"

class QToolButton;
class WsMembersController;
class WsMembersTableBox;

// "/app/ws/users": the connected workspace's members (read-only) with a
// refresh of their online state; a row opens the member's card.
class WsMembersScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit WsMembersScreen(WsMembersController* controller = nullptr, QWidget* parent = nullptr);
    ~WsMembersScreen() override;

    WsMembersController* controller() const { return _controller; }
    WsMembersTableBox* tableBox() const { return _table; }
    QToolButton* refreshButton() const { return _refresh; }

private:
    void rebuildToolbar();

    WsMembersController* _controller;
    WsMembersTableBox* _table = nullptr;
    QToolButton* _refresh = nullptr;
};
