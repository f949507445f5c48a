/*
 * Supplies small building blocks for the broadcast forms: labels, field styling, text binding and
 * the audience choices. The functions keep no state of their own; the shorter audience overload
 * asks the signed-in session for the root permission and passes the answer to the other one.
 */
#include "screens/notifications/broadcast_form.h"

#include "app/acl_role_bits.h"
#include "app/broadcast_labels.h"
#include "app/forms/form_text_controller.h"
#include "app/session/auth_service.h"
#include "domain/notifications/broadcast_texts.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>

// The label is created without a parent, so the caller has to put it into a layout or give it an
// owner.
MyText *broadcastFormLabel(const QString &key)
{
    auto *label = new MyText(key, MyTextType::bodyMedium);
    label->setFontWeight(600);
    return label;
}

MyText *broadcastFormHint(const QString &key)
{
    auto *hint = new MyText(key, MyTextType::bodySmall);
    hint->setMuted(true);
    hint->setSoftWrap(true);
    return hint;
}

QString broadcastFormFill(bool readOnly)
{
    return QStringLiteral("rgba(100, 116, 139, %1)").arg(readOnly ? 18 : 36);
}

namespace {

// Filled and rounded, with the kit's focus frame.
KitFieldStyle::Look broadcastFieldLook(bool readOnly)
{
    KitFieldStyle::Look look;
    look.fill = broadcastFormFill(readOnly);
    look.paddingX = 8;
    look.paddingY = 6;
    return look;
}

} // namespace

void styleBroadcastLineEdit(QLineEdit *edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    KitFieldStyle::apply(edit, QStringLiteral("QLineEdit"), broadcastFieldLook(readOnly));
}

// The controller's text wins at the start. textEdited fires for typing but not for setText, so a
// change made by the program is not sent back.
void bindBroadcastLineEdit(QLineEdit *edit, FormTextController *controller)
{
    edit->setText(controller->text());
    QObject::connect(edit, &QLineEdit::textEdited, controller, [controller](const QString &text) {
        controller->setText(text);
    });
    QObject::connect(controller, &FormTextController::textChanged, edit, [edit](const QString &text) {
        // Typing comes back through the controller; skipping an equal text keeps the cursor from
        // jumping to the end.
        if (edit->text() != text)
            edit->setText(text);
    });
}

LocaleTexts localeMapFromControllers(const FormTextController *en, const FormTextController *ru)
{
    // A null controller counts as an empty text.
    return localeMap(en ? en->text() : QString(), ru ? ru->text() : QString());
}

// The order here is the order of the choices: without the empty entry and without root it gives
// "all", "users", "admins", "ids".
QStringList broadcastTargetOptions(bool includeEmpty, bool root)
{
    QStringList out;
    if (includeEmpty)
        out << QString();
    out << QStringLiteral("all") << QStringLiteral("users") << QStringLiteral("admins");
    if (root)
        out << QStringLiteral("roots");
    out << QStringLiteral("ids");
    return out;
}

QStringList broadcastTargetOptions(bool includeEmpty)
{
    return broadcastTargetOptions(includeEmpty, AuthService::instance().hasPermissionSync(AclRoleBits::root()));
}

QString broadcastTargetOptionLabel(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("—") : broadcastTargetLabel(code);
}
