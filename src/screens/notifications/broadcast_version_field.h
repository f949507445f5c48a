#pragma once

#include <QWidget>

class FormTextController;
class QLineEdit;

// The application version of a broadcast: a label, a hint and a field
// ("1.6.0" as placeholder). The owner checks the text.
class BroadcastVersionField : public QWidget {
    Q_OBJECT
public:
    BroadcastVersionField(FormTextController *controller, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return _edit; }

private:
    QLineEdit *_edit;
};
