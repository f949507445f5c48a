/*
 * Puts together the form for a broadcast template and turns its fields into one input for the save
 * callback. The constructor takes over the values of an existing template, adds the fields from
 * top to bottom and ends with refresh. On saving, buildInput collects the fields, save checks
 * them, and only an input that passes goes through submit to the callback.
 */
#include "screens/notifications/broadcast_template_edit_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/broadcast_texts.h"
#include "screens/notifications/broadcast_form.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

BroadcastTemplateEditDialog::BroadcastTemplateEditDialog(QWidget *context, SaveCallback onSave,
                                                         std::optional<BroadcastTemplate> initial, bool root)
    : BroadcastFormDialog(context, initial ? TR_KEY("admin_broadcast_template_edit_title")
                                           : TR_KEY("admin_broadcast_template_create_title"))
    , _onSave(std::move(onSave))
    , _name(new FormTextController({}, this))
{
    setObjectName(QStringLiteral("BroadcastTemplateEditDialog"));
    // The template's id is neither kept nor put into the input, so when editing, the save callback
    // itself must know which template it stores.
    if (initial) {
        _name->setText(initial->name);
        fill(initial->title, initial->body, initial->version, initial->platforms);
        _target = initial->target;
    }
    QVBoxLayout *form = column();
    form->addWidget(broadcastFormLabel(TR_KEY("admin_broadcast_template_name")));
    form->addSpacing(8);
    auto *nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("name"));
    styleBroadcastLineEdit(nameEdit, false);
    bindBroadcastLineEdit(nameEdit, _name);
    form->addWidget(nameEdit);
    form->addSpacing(14);
    addLocaleFields();
    addTargetField(broadcastTargetOptions(true, root), [](const QString &code) { return code; });
    form->addSpacing(14);
    addPlatformsAndVersion();
    form->addSpacing(20);
    addButtons(kitKeyLabel(TR_KEY("save"), Qt::white));
    refresh();
}

// The name is trimmed here, so a name of spaces alone becomes empty and save refuses it. The body
// format is always "markdown"; the form offers no choice of it.
BroadcastTemplateInput BroadcastTemplateEditDialog::buildInput() const
{
    BroadcastTemplateInput input;
    input.name = _name->text().trimmed();
    input.title = titleTexts();
    input.body = bodyTexts();
    input.bodyFormat = QStringLiteral("markdown");
    input.target = _target;
    input.platforms = platformList();
    input.version = versionText();
    return input;
}

QCoro::Task<void> BroadcastTemplateEditDialog::save()
{
    // A second save while one is running does nothing, so the input isn't sent twice.
    if (isSaving())
        co_return;
    const BroadcastTemplateInput input = buildInput();
    // The first check that fails decides the message: with an empty name and a bad version only
    // the name is reported. Title and body are required in English; a missing Russian text is let
    // through.
    QString error;
    if (input.name.isEmpty())
        error = TR_KEY("admin_broadcast_name_required");
    else if (localeTextOf(input.title, QStringLiteral("en")).isEmpty()
             || localeTextOf(input.body, QStringLiteral("en")).isEmpty())
        error = TR_KEY("admin_broadcast_en_required");
    else if (!isBroadcastVersion(input.version))
        error = TR_KEY("admin_broadcast_version_invalid");
    // A refused input ends here without reaching the callback, and the dialog stays open with what
    // was typed.
    if (!error.isEmpty()) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, error);
        co_return;
    }
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto sent = submit([callback = _onSave, input] { return callback(input); });
    co_await std::move(sent);
}

// The task only tells that the dialog has finished, not whether a template was stored; a caller
// learns that in its own onSave.
QCoro::Task<void> showBroadcastTemplateEditDialog(QWidget *context, BroadcastTemplateEditDialog::SaveCallback onSave,
                                                  std::optional<BroadcastTemplate> initial, bool root)
{
    auto *dialog = new BroadcastTemplateEditDialog(context, std::move(onSave), std::move(initial), root);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_broadcast_template_edit_dialog.cpp"
