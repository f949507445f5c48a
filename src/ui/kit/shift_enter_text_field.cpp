#include "ui/kit/shift_enter_text_field.h"

#include <QKeyEvent>

ShiftEnterTextField::ShiftEnterTextField(std::function<void()> onSubmit, QWidget* parent)
    : QPlainTextEdit(parent)
    , _onSubmit(std::move(onSubmit))
{
    setTabChangesFocus(true);
}

void ShiftEnterTextField::setLineRange(int minLines, int maxLines)
{
    const int line = fontMetrics().lineSpacing();
    const int chrome = int(2 * document()->documentMargin()) + 2 * frameWidth();
    if (minLines > 0) {
        setMinimumHeight(minLines * line + chrome);
    }
    if (maxLines > 0) {
        setMaximumHeight(maxLines * line + chrome);
    }
}

void ShiftEnterTextField::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        if (_onSubmit) {
            _onSubmit();
        }
        Q_EMIT submitted();
        return;
    }
    if (enter && !event->isAutoRepeat()) {
        textCursor().insertText(QStringLiteral("\n")); // a paragraph break, not a line separator
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

#include "moc_shift_enter_text_field.cpp"
