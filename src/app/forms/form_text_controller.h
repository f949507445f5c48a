#pragma once

#include <QObject>
#include <QString>

// The text of one form field, held by the form's controller and shown by
// its field widget: the controller reads and clears it without a window.
class FormTextController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit FormTextController(QString text = {}, QObject *parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString &text);
    // Empties the text and puts the caret at its start.
    void clear();

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString _text;
};
