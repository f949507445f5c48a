#pragma once

#include "ui/frame/left_bar_entry.h"

// The navigation's last workspace entry: it leaves the connected workspace.
// Expanded (icon and text) while the navigation is not condensed and it is
// at least 120 wide, otherwise drawn like a condensed entry.
class LeaveWorkspaceEntry : public LeftBarEntry {
    Q_OBJECT
public:
    LeaveWorkspaceEntry(const QString& title, bool condensed, QWidget* parent = nullptr);

    bool isExpandedForm() const { return !_condensed && width() >= 120; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void onTap() override;

private:
    QString _title;
    bool _condensed;
};
