/*
 * Builds the version entry of a broadcast form and binds its line edit to the caller's text
 * controller. The controller isn't kept here and the text isn't checked.
 */
#include "screens/notifications/broadcast_version_field.h"

#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_form.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

BroadcastVersionField::BroadcastVersionField(FormTextController *controller, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(broadcastFormLabel(TR_KEY("admin_broadcast_version")));
    column->addSpacing(4);
    column->addWidget(broadcastFormHint(TR_KEY("admin_broadcast_version_hint")));
    column->addSpacing(8);
    _edit = new QLineEdit(this);
    _edit->setObjectName(QStringLiteral("version"));
    // Only a sample shown while the field is empty: leaving the field untouched gives an empty
    // version, not 1.6.0.
    _edit->setPlaceholderText(QStringLiteral("1.6.0"));
    styleBroadcastLineEdit(_edit, false);
    bindBroadcastLineEdit(_edit, controller);
    column->addWidget(_edit);
}

#include "moc_broadcast_version_field.cpp"
