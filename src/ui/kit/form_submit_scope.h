#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

// Wraps a dialog's content so that Enter (or keypad Enter, with no Ctrl,
// Shift, Alt or Meta, repeats included) submits it. A focused control that
// handles Enter itself (a button, a multi-line field) gets it first; Enter
// reaches the scope only when nothing inside took it. Without a submit
// action Enter does nothing: callers clear it while their form saves.
//
// The scope takes the focus when it is first shown, so Enter works before
// the user clicks anything.
class FormSubmitScope : public QWidget
{
    Q_OBJECT

public:
    explicit FormSubmitScope(QWidget* child, std::function<void()> onSubmit = {}, QWidget* parent = nullptr);

    void setOnSubmit(std::function<void()> onSubmit);
    bool hasSubmit() const { return bool(_onSubmit); }
    QWidget* child() const { return _child; }

    // True for Enter and keypad Enter without Ctrl, Shift, Alt or Meta.
    static bool isSubmitKey(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* _layout;
    QWidget* _child;
    std::function<void()> _onSubmit;
    bool _focusedOnce = false;
};
