/*
 * Extends a plain text editor with Enter-to-submit and a focus ring. A fresh Enter without Shift
 * runs the callback and then emits submitted(); the text is left as it is, so clearing it is up to
 * the receiver. The ring is painted over the text on the viewport, so focus changes and scrolling
 * must ask for a full repaint.
 */
#include "ui/kit/shift_enter_text_field.h"

#include "ui/kit/kit_palette.h"

#include <QKeyEvent>
#include <QPainter>

ShiftEnterTextField::ShiftEnterTextField(std::function<void()> onSubmit, QWidget* parent)
    : QPlainTextEdit(parent)
    , _onSubmit(std::move(onSubmit))
{
    setTabChangesFocus(true);
}

void ShiftEnterTextField::setLineRange(int minLines, int maxLines)
{
    const int line = fontMetrics().lineSpacing();
    // With a line spacing of 18, a document margin of 4 and a frame of 1 this is 10, so 3 lines
    // need a height of 64. The font is measured at this moment; a later font change needs another
    // call.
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

void ShiftEnterTextField::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KitPalette::current().primary, 2));
    p.setBrush(Qt::NoBrush);
    // Moving the rectangle in by 1 keeps the 2 pixel pen wholly inside the viewport.
    p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void ShiftEnterTextField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void ShiftEnterTextField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void ShiftEnterTextField::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (hasFocus()) {
        viewport()->update();
    }
}

#include "moc_shift_enter_text_field.cpp"
