#pragma once

#include "app/forms/form_state.h"
#include "app/forms/form_text_controller.h"
#include "app/forms/my_field_validator_rule.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// The registry behind a sign-in form: the controller registers each field
// (its text, rules and label), the view binds a field widget to each and
// attaches itself as the form's state, and the controller validates the
// form, reads the texts, shows the service's messages under the fields and
// clears the form after success. A failed validation shows each message
// under its field and the first one as an error snackbar, which follows a
// change of language where its rule has words in both.
class MyFormValidator {
public:
    using Rules = QList<std::shared_ptr<MyFieldValidatorRule>>;
    using Validation = std::function<std::optional<QString>(const std::optional<QString> &value)>;

    MyFormValidator() = default;
    ~MyFormValidator();
    MyFormValidator(const MyFormValidator &) = delete;
    MyFormValidator &operator=(const MyFormValidator &) = delete;

    // Takes the text controller (owned from now on). Registering a name
    // again replaces its controller and rules; it keeps its first place.
    void addField(const QString &name, FormTextController *controller, Rules rules,
                  std::optional<QString> label = std::nullopt);
    FormTextController *getController(const QString &name) const;
    // Replaces a registered field's label (a language change).
    void setLabel(const QString &name, std::optional<QString> label);
    // The field's validation: a service message for the field wins; then a
    // value that is empty after trimming gives "<label> is required"; then
    // the rules in order. None for a name that is not registered.
    Validation getValidation(const QString &name) const;
    QStringList fieldNames() const { return _order; }

    // Every field's current text.
    QMap<QString, QString> getData() const;

    // Field name to a text or a list of texts (the first counts), replacing
    // an earlier message of the same field.
    void addErrors(const QMap<QString, QVariant> &errors);
    void addErrors(const QMap<QString, QString> &errors);
    void clearErrors();
    bool hasErrors() const { return !_errorOrder.isEmpty(); }

    // The form's view while it is on screen (the "form key").
    void attachForm(FormState *form) { _form = form; }
    void detachForm(FormState *form);
    bool isAttached() const { return _form != nullptr; }

    // Validates every field through the form on screen; false when no form
    // is attached. On failure the first message goes to the error snackbar.
    bool validateForm();
    void resetForm();
    // Empties every field, resets the form and forgets the service messages.
    void clearFormData();

private:
    // What makes the message shown in the snackbar, in the language of the
    // moment: the first service message in the order added, else the first
    // failing field's rule message in registration order (made again by the
    // rule). Empty when every field passes. It holds copies only, so it may
    // outlive the validator.
    std::function<QString()> firstErrorMaker() const;

    struct Field {
        QPointer<FormTextController> controller;
        Rules rules;
        std::optional<QString> label;
    };
    QString labelOf(const QString &name) const;
    // The message of the first rule `value` fails ("<label> is required"
    // for a value of blanks); none when it passes them all.
    static std::optional<QString> ruleMessage(const Rules &rules, const QString &label,
                                              const std::optional<QString> &value);
    std::optional<QString> errorFor(const QString &name) const;

    QStringList _order;
    QHash<QString, Field> _fields;
    QStringList _errorOrder;
    QHash<QString, QVariant> _errors;
    FormState *_form = nullptr;
};
