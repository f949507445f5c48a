#pragma once

#include "app/forms/my_form_validator.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class FormTextController;
class QLabel;
class QLineEdit;

// The styled single-line input of the sign-in forms: filled with the
// primary colour at 6 %, rounded, no border line (a frame in the primary
// colour while it has the focus), semibold text, an
// optional trailing control, and its validation message below it. It shows
// and edits the text of a FormTextController; the message appears only when
// the form validates (never while typing).
class MorlanTextField : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString hint{}; // a translation key, shown while empty
        bool obscureText = false;
        bool autofocus = false;
        QWidget *suffix = nullptr;
        // Typed text passes through this before it reaches the controller
        // (digits only, a length cap).
        std::function<QString(const QString &)> inputFormatter{};
    };

    MorlanTextField(FormTextController *controller, MyFormValidator::Validation validator, Options options,
                    QWidget *parent = nullptr);

    // Runs the validation and shows its message; true when it passes.
    bool validate();
    // Hides the message.
    void reset();
    void setObscureText(bool obscure);
    void setSuffix(QWidget *suffix);

    QLineEdit *lineEdit() const { return _edit; }
    QString errorText() const;

Q_SIGNALS:
    void changed(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();
    void restyleFrame();

    QPointer<FormTextController> _controller;
    MyFormValidator::Validation _validator;
    Options _options;
    QWidget *_box = nullptr;
    QLineEdit *_edit = nullptr;
    QLabel *_error = nullptr;
    QWidget *_suffix = nullptr;
};
