#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class QWidget;

// Takes the focus from the focused field, which hides a soft keyboard.
void dismissKeyboardOnEmptyTap();

// Scrolls every scroll area around the focused widget at once so that the
// widget's top edge is at the top of the area's viewport. Nothing when no
// widget has the focus or it lies in no scroll area.
void ensureFocusedImeFieldVisible();

// Hides the keyboard when the user taps (not drags) empty space inside a
// widget: a press and release within 18 px, with no scroll or drag of more
// than that in between, that hits no editable field and is not inside the
// box around the focused field. Watches the widget's whole subtree
// without taking any event from it.
class DismissKeyboardOnEmptyTap : public QObject
{
    Q_OBJECT

public:
    static constexpr double kSlop = 18;

    explicit DismissKeyboardOnEmptyTap(QWidget* scope);

    // A tap at `globalPos` on `target` lands on an editable field or in the
    // box around the focused field.
    static bool hitEditable(QWidget* target, QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inScope(QObject* watched) const;

    QPointer<QWidget> _scope;
    std::optional<QPoint> _down;
    bool _dragged = false;
};
