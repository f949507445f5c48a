#pragma once

#include <QPlainTextEdit>

#include <functional>

// A multi-line text field in which Enter (or keypad Enter) submits and
// Shift+Enter starts a new line. A held Enter (key repeat) is left to the
// field. The comment composer, the new-issue description and the compose
// dialog of support issues use it. While it has the focus a ring in the
// primary colour runs along the inside of its frame.
class ShiftEnterTextField : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ShiftEnterTextField(std::function<void()> onSubmit = {}, QWidget* parent = nullptr);

    void setOnSubmit(std::function<void()> onSubmit) { _onSubmit = std::move(onSubmit); }
    // The field's height between these numbers of lines (0: no bound).
    void setLineRange(int minLines, int maxLines);

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The ring stays where it is while the text scrolls.
    void scrollContentsBy(int dx, int dy) override;

private:
    std::function<void()> _onSubmit;
};
