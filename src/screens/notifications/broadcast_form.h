#pragma once

#include "domain/notifications/locale_texts.h"

#include <QString>
#include <QStringList>

class FormTextController;
class MyText;
class QLineEdit;
class QWidget;

// The shared look and helpers of the broadcast forms (create, view,
// template editor, user picker).

// The bold label above a field (a translation key).
MyText *broadcastFormLabel(const QString &key);
// The muted small hint under a label (a translation key).
MyText *broadcastFormHint(const QString &key);
// The fill of the form's boxes: slate at alpha 36, or 18 when read-only.
QString broadcastFormFill(bool readOnly);
// A dense, filled, rounded single-line field with the kit's focus frame.
void styleBroadcastLineEdit(QLineEdit *edit, bool readOnly);
// Binds a line edit to a text controller both ways.
void bindBroadcastLineEdit(QLineEdit *edit, FormTextController *controller);
// The trimmed texts, "en" and "ru" only when not empty.
LocaleTexts localeMapFromControllers(const FormTextController *en, const FormTextController *ru);
// The audience choices: "" (only when asked), "all", "users", "admins",
// "roots" (only for root users), "ids".
QStringList broadcastTargetOptions(bool includeEmpty, bool root);
// The same for the signed-in user.
QStringList broadcastTargetOptions(bool includeEmpty);
// "—" for the empty code, otherwise the audience's label.
QString broadcastTargetOptionLabel(const QString &code);
