/*
 * Keeps a refusal message and the red border of its field in step. The field's own style sheet is
 * saved when the mark goes on and written back when it goes off, so a sheet set on the field in
 * between is replaced.
 */
#include "ui/kit/kit_field_error.h"

namespace {

const QColor kRefusedRed = QColor::fromRgba(0xFFD32F2F);

} // namespace

KitFieldError::KitFieldError(QWidget* field, QWidget* parent)
    : MyText(QString(), MyTextType::bodySmall, parent)
    , _field(field)
{
    setObjectName(QStringLiteral("fieldError"));
    setTranslates(false);
    setColor(kRefusedRed);
    setSoftWrap(true);
    hide();
}

void KitFieldError::setError(const QString& text)
{
    setText(text);
    setVisible(!text.isEmpty());
    const bool mark = !text.isEmpty();
    // A new reason while the mark is on changes the text only: saving the sheet again would take
    // the red rule into _fieldStyle, and clearing would then leave the border red.
    if (!_field || mark == _marked) {
        return;
    }
    _marked = mark;
    if (mark) {
        // Appended, so it wins over the field's own border rule.
        _fieldStyle = _field->styleSheet();
        _field->setStyleSheet(_fieldStyle + QStringLiteral(" QLineEdit, QPlainTextEdit { border: 1.5px solid %1; }")
                                                .arg(kRefusedRed.name()));
    } else {
        _field->setStyleSheet(_fieldStyle);
    }
}

#include "moc_kit_field_error.cpp"
