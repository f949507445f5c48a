#pragma once

#include <QComboBox>

// A full-width drop-down of the dialogs: the chosen entry on a rounded box
// in the dialogs' field fill (a light slate, or its dark counterpart), with
// a chevron at the right; the list opens below it. Follows the theme.
class KitDropDown : public QComboBox
{
    Q_OBJECT

public:
    explicit KitDropDown(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The list in the theme's card colour, just below the box where the
    // screen has room for it (else where the platform puts it).
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
