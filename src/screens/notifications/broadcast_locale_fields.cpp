/*
 * Builds one column of four labelled inputs, each tied to a controller that the caller supplies
 * and through which the text is shared. The titles are line edits made by labeledField(), while
 * the bodies are markdown fields that bring their own label.
 */
#include "screens/notifications/broadcast_locale_fields.h"

#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_form.h"
#include "screens/notifications/broadcast_markdown_field.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The returned pointer does not own the edit: the widget that carries the column becomes its
// parent and deletes it.
QLineEdit *labeledField(QVBoxLayout *column, const QString &labelKey, FormTextController *controller,
                        bool readOnly, const QString &name)
{
    column->addWidget(broadcastFormLabel(labelKey));
    column->addSpacing(8);
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    styleBroadcastLineEdit(edit, readOnly);
    bindBroadcastLineEdit(edit, controller);
    column->addWidget(edit);
    return edit;
}

} // namespace

BroadcastLocaleFields::BroadcastLocaleFields(FormTextController *titleEn, FormTextController *titleRu,
                                             FormTextController *bodyEn, FormTextController *bodyRu, bool readOnly,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout's own spacing is off because the gaps differ: 8 between a title's label and its
    // edit, 14 between one field and the next.
    column->setSpacing(0);
    _titleEn = labeledField(column, TR_KEY("admin_broadcast_title_en"), titleEn, readOnly, QStringLiteral("titleEn"));
    column->addSpacing(14);
    _titleRu = labeledField(column, TR_KEY("admin_broadcast_title_ru"), titleRu, readOnly, QStringLiteral("titleRu"));
    column->addSpacing(14);
    _bodyEn = new BroadcastMarkdownField(TR_KEY("admin_broadcast_body_en"), bodyEn, readOnly);
    _bodyEn->setObjectName(QStringLiteral("bodyEn"));
    column->addWidget(_bodyEn);
    column->addSpacing(14);
    _bodyRu = new BroadcastMarkdownField(TR_KEY("admin_broadcast_body_ru"), bodyRu, readOnly);
    _bodyRu->setObjectName(QStringLiteral("bodyRu"));
    column->addWidget(_bodyRu);
}

#include "moc_broadcast_locale_fields.cpp"
