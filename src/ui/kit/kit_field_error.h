#pragma once

#include "ui/kit/my_text.h"

#include <QPointer>
#include <QString>

// The line under a form field that says why its value was refused: small
// red text that wraps, hidden while there is nothing to say. The field it
// belongs to, when given, is drawn with a red border while the line shows.
// The text is shown as given (the caller translates it).
class KitFieldError : public MyText
{
    Q_OBJECT

public:
    explicit KitFieldError(QWidget* field = nullptr, QWidget* parent = nullptr);

    // Shows `text`; an empty text hides the line and the field's mark.
    void setError(const QString& text);
    // The reason shown; empty while hidden.
    QString error() const { return isHidden() ? QString() : shownText(); }

private:
    QPointer<QWidget> _field;
    // The field's own style sheet, put back when the mark goes.
    QString _fieldStyle;
    bool _marked = false;
};
