#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class NavigationItem;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

// The navigation column of the page frame: the brand, then the
// service-wide list or, while a workspace is connected, the workspace list.
// Condensed it is 60 wide and shows icons only, else 250; a change of the
// condensed flag animates the width over 400 ms.
class LeftBar : public QWidget {
    Q_OBJECT
public:
    explicit LeftBar(bool condensed, QWidget* parent = nullptr);

    bool condensed() const { return _condensed; }
    void setCondensed(bool condensed);
    int targetWidth() const { return _condensed ? 60 : 250; }

    // The entries of the current list, top to bottom.
    QList<NavigationItem*> items() const;
    QWidget* leaveWorkspaceEntry() const { return _leave; }
    // The route a tap on the brand opens.
    QString brandRoute() const;

public Q_SLOTS:
    // Rebuilds the list from the session (the workspace session changed).
    void rebuildList();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWidth(bool animate);
    void rebuildHeader();

    bool _condensed;
    bool _privileged = false;
    bool _user = false;
    QWidget* _header = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _listLayout = nullptr;
    QWidget* _leave = nullptr;
    QPointer<QPropertyAnimation> _animation;
};
