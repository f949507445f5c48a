/*
 * Keeps the fields and the service's messages in hashes, each beside a list that records the
 * order, since a QHash has none. The form on screen checks its fields through the functions
 * getValidation hands out; validateForm starts that and, on failure, works out the snackbar
 * message separately from the same errorFor and ruleMessage. Service messages stay until
 * clearErrors and fail their field whatever is typed meanwhile. The text controllers are owned,
 * the form is only pointed at.
 */
#include "app/forms/my_form_validator.h"

#include "core/messages/app_tooltip_notifier.h"

namespace {

// "email" gives "Email"; "confirm_password" gives "Confirm_password".
QString capitalizeWords(const QString &name)
{
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &w : words) {
        // Repeated blanks split into empty parts; leaving them in place lets the join restore the
        // spacing.
        if (w.trimmed().isEmpty())
            continue;
        w = w.left(1).toUpper() + w.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// An empty list gives an empty text, which still counts as a message without words.
QString messageText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList) {
        const QStringList list = value.toStringList();
        return list.isEmpty() ? QString() : list.first();
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return list.isEmpty() ? QString() : list.first().toString();
    }
    return value.toString();
}

} // namespace

MyFormValidator::~MyFormValidator()
{
    // The form is told while the fields still exist, so it can let go before their controllers are
    // deleted.
    if (_form)
        _form->validatorDestroyed();
    // The QPointer is null if a controller was already destroyed elsewhere, and deleting null does
    // nothing.
    for (const Field &f : std::as_const(_fields))
        delete f.controller.data();
}

void MyFormValidator::addField(const QString &name, FormTextController *controller, Rules rules,
                               std::optional<QString> label)
{
    if (auto it = _fields.find(name); it != _fields.end()) {
        // Registering the same controller again must not delete it, or the new entry would be
        // built from a dangling pointer.
        if (it->controller != controller)
            delete it->controller.data();
    } else {
        _order.append(name);
    }
    _fields.insert(name, Field{controller, std::move(rules), std::move(label)});
}

FormTextController *MyFormValidator::getController(const QString &name) const
{
    const auto it = _fields.constFind(name);
    return it == _fields.constEnd() ? nullptr : it->controller.data();
}

void MyFormValidator::setLabel(const QString &name, std::optional<QString> label)
{
    if (auto it = _fields.find(name); it != _fields.end())
        it->label = std::move(label);
}

QString MyFormValidator::labelOf(const QString &name) const
{
    const auto it = _fields.constFind(name);
    if (it != _fields.constEnd() && it->label)
        return *it->label;
    return capitalizeWords(name);
}

std::optional<QString> MyFormValidator::errorFor(const QString &name) const
{
    const auto it = _errors.constFind(name);
    if (it == _errors.constEnd())
        return std::nullopt;
    // A message without words comes back as an empty string, not as nullopt, so callers can tell
    // "answered with nothing" from "not answered".
    return messageText(*it);
}

std::optional<QString> MyFormValidator::ruleMessage(const Rules &rules, const QString &label,
                                                    const std::optional<QString> &value)
{
    // Blanks are no value: a name or an address of spaces is required like
    // an empty one.
    if (value && !value->trimmed().isEmpty()) {
        // The first failing rule ends the search, so the order of the rules decides the message.
        // They get the value untrimmed.
        for (const auto &rule : rules) {
            if (auto message = rule->validate(value))
                return message;
        }
        return std::nullopt;
    }
    return label + QStringLiteral(" is required");
}

MyFormValidator::Validation MyFormValidator::getValidation(const QString &name) const
{
    if (!_fields.contains(name))
        return {};
    // The field is looked up on each call, so a later setLabel or addField takes effect. The
    // function holds `this` and must not be called after the validator is gone.
    return [this, name](const std::optional<QString> &value) -> std::optional<QString> {
        if (const auto error = errorFor(name))
            return error;
        const auto it = _fields.constFind(name);
        if (it == _fields.constEnd())
            return std::nullopt;
        return ruleMessage(it->rules, labelOf(name), value);
    };
}

QMap<QString, QString> MyFormValidator::getData() const
{
    // A QMap sorts by name, so registration order is lost here; code that needs it walks _order.
    QMap<QString, QString> data;
    for (const QString &name : _order) {
        const FormTextController *c = _fields.value(name).controller.data();
        // A field whose controller is gone still gets an entry, with an empty text.
        data.insert(name, c ? c->text() : QString());
    }
    return data;
}

void MyFormValidator::addErrors(const QMap<QString, QVariant> &errors)
{
    for (auto it = errors.constBegin(); it != errors.constEnd(); ++it) {
        // A replaced message keeps its first place in the order. The name need not be a registered
        // field: its message can still reach the snackbar.
        if (!_errors.contains(it.key()))
            _errorOrder.append(it.key());
        _errors.insert(it.key(), it.value());
    }
}

void MyFormValidator::addErrors(const QMap<QString, QString> &errors)
{
    QMap<QString, QVariant> converted;
    for (auto it = errors.constBegin(); it != errors.constEnd(); ++it)
        converted.insert(it.key(), it.value());
    addErrors(converted);
}

void MyFormValidator::clearErrors()
{
    // Both go together: hasErrors reads the list and errorFor the hash.
    _errors.clear();
    _errorOrder.clear();
}

void MyFormValidator::detachForm(FormState *form)
{
    // A form that detaches late must not unhook another one attached since.
    if (_form == form)
        _form = nullptr;
}

std::function<QString()> MyFormValidator::firstErrorMaker() const
{
    // The service's words stay as they came.
    for (const QString &name : _errorOrder) {
        const QString text = messageText(_errors.value(name));
        // Messages without words are passed over, so a later one with words can be shown.
        if (!text.isEmpty())
            return [text]() -> QString { return text; };
    }
    const QMap<QString, QString> data = getData();
    for (const QString &name : _order) {
        // A field the service answered for with no words passes.
        const auto it = _fields.constFind(name);
        if (it == _fields.constEnd() || errorFor(name))
            continue;
        const QString value = data.value(name);
        const QString label = labelOf(name);
        const auto message = ruleMessage(it->rules, label, value);
        if (message && !message->isEmpty()) {
            // The message is asked of the rule again in the language of the
            // moment; what it is made from is copied, so the message may
            // outlive the form.
            return [rules = it->rules, label, value, shown = *message]() -> QString {
                // If the rule now passes the copied value, the text found the first time is used.
                return ruleMessage(rules, label, value).value_or(shown);
            };
        }
    }
    // An empty function is false in a condition, so validateForm shows no snackbar, for instance
    // when no form is attached and every field passes.
    return {};
}

bool MyFormValidator::validateForm()
{
    // Without a form this fails at once, yet the rules still run below, so a message can appear.
    const bool passed = _form != nullptr && _form->validateFields();
    if (!passed) {
        if (const std::function<QString()> make = firstErrorMaker())
            AppTooltipNotifier::instance().showMade(AppMessageStatus::error, make);
    }
    return passed;
}

void MyFormValidator::resetForm()
{
    if (_form)
        _form->resetFields();
}

void MyFormValidator::clearFormData()
{
    for (const QString &name : _order) {
        if (FormTextController *c = _fields.value(name).controller.data())
            c->clear();
    }
    // The reset follows the emptying, so messages a form shows in answer to the text changes are
    // dropped too.
    resetForm();
    clearErrors();
}
