#include "screens/notifications/broadcast_template_edit_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/broadcast_texts.h"
#include "screens/notifications/broadcast_form.h"
#include "screens/notifications/broadcast_locale_fields.h"
#include "screens/notifications/broadcast_platforms_field.h"
#include "screens/notifications/broadcast_select_field.h"
#include "screens/notifications/broadcast_version_field.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions editOptions(bool editing)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(editing ? TR_KEY("admin_broadcast_template_edit_title")
                                         : TR_KEY("admin_broadcast_template_create_title"));
    options.sizing.width = 720;
    options.sizing.minWidth = 560;
    options.sizing.maxWidth = 760;
    options.sizing.minHeight = 360;
    return options;
}

} // namespace

BroadcastTemplateEditDialog::BroadcastTemplateEditDialog(QWidget *context, SaveCallback onSave,
                                                         std::optional<BroadcastTemplate> initial, bool root)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), editOptions(initial.has_value()))
    , _onSave(std::move(onSave))
    , _name(new FormTextController({}, this))
    , _titleEn(new FormTextController({}, this))
    , _titleRu(new FormTextController({}, this))
    , _bodyEn(new FormTextController({}, this))
    , _bodyRu(new FormTextController({}, this))
    , _version(new FormTextController({}, this))
{
    setObjectName(QStringLiteral("BroadcastTemplateEditDialog"));
    if (initial) {
        _name->setText(initial->name);
        _titleEn->setText(localeTextOf(initial->title, QStringLiteral("en")));
        _titleRu->setText(localeTextOf(initial->title, QStringLiteral("ru")));
        _bodyEn->setText(localeTextOf(initial->body, QStringLiteral("en")));
        _bodyRu->setText(localeTextOf(initial->body, QStringLiteral("ru")));
        _version->setText(initial->version);
        _target = initial->target;
        const QStringList clean = sanitizeBroadcastPlatforms(initial->platforms);
        _platforms = QSet<QString>(clean.begin(), clean.end());
    }
    auto *scope = static_cast<FormSubmitScope *>(body());
    QPointer<BroadcastTemplateEditDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->_saving)
            self->save();
    });
    auto *column = kitBareColumn(scope->child());
    column->addWidget(broadcastFormLabel(TR_KEY("admin_broadcast_template_name")));
    column->addSpacing(8);
    auto *nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("name"));
    styleBroadcastLineEdit(nameEdit, false);
    bindBroadcastLineEdit(nameEdit, _name);
    column->addWidget(nameEdit);
    column->addSpacing(14);
    column->addWidget(new BroadcastLocaleFields(_titleEn, _titleRu, _bodyEn, _bodyRu, false));
    column->addSpacing(14);
    _targetField = new BroadcastSelectField(TR_KEY("admin_broadcast_target"), broadcastTargetOptions(true, root),
                                            broadcastTargetOptionLabel, [self](const QString &code) {
                                                if (self)
                                                    self->setTarget(code);
                                            });
    _targetField->setObjectName(QStringLiteral("target"));
    column->addWidget(_targetField);
    column->addSpacing(14);
    _platformsField = new BroadcastPlatformsField(_platforms, [self](QSet<QString> next) {
        if (self)
            self->setPlatforms(next);
    });
    column->addWidget(_platformsField);
    column->addSpacing(14);
    column->addWidget(new BroadcastVersionField(_version));
    column->addSpacing(20);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), {}, FormPrimaryButtonOptions{.width = 260});
    _save->setObjectName(QStringLiteral("save"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), FrameColors::primary()), {},
                                     FormOutlinedButtonOptions{.width = 260});
    column->addLayout(kitCentred(_save));
    column->addSpacing(10);
    column->addLayout(kitCentred(_cancel));
    refresh();
}

void BroadcastTemplateEditDialog::refresh()
{
    QPointer<BroadcastTemplateEditDialog> self(this);
    _targetField->setValue(_target);
    _platformsField->setSelected(_platforms);
    _save->setLoading(_saving);
    _save->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->save();
    }));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->reject();
    }));
}

void BroadcastTemplateEditDialog::setTarget(const QString &target)
{
    _target = target;
    refresh();
}

void BroadcastTemplateEditDialog::setPlatforms(const QSet<QString> &platforms)
{
    _platforms = platforms;
    refresh();
}

BroadcastTemplateInput BroadcastTemplateEditDialog::buildInput() const
{
    BroadcastTemplateInput input;
    input.name = _name->text().trimmed();
    input.title = localeMapFromControllers(_titleEn, _titleRu);
    input.body = localeMapFromControllers(_bodyEn, _bodyRu);
    input.bodyFormat = QStringLiteral("markdown");
    input.target = _target;
    input.platforms = sanitizeBroadcastPlatforms(QStringList(_platforms.begin(), _platforms.end()));
    input.version = _version->text().trimmed();
    return input;
}

QCoro::Task<void> BroadcastTemplateEditDialog::save()
{
    if (_saving)
        co_return;
    const BroadcastTemplateInput input = buildInput();
    QString error;
    if (input.name.isEmpty())
        error = TR_KEY("admin_broadcast_name_required");
    else if (localeTextOf(input.title, QStringLiteral("en")).isEmpty()
             || localeTextOf(input.body, QStringLiteral("en")).isEmpty())
        error = TR_KEY("admin_broadcast_en_required");
    else if (!isBroadcastVersion(input.version))
        error = TR_KEY("admin_broadcast_version_invalid");
    if (!error.isEmpty()) {
        AppTooltipNotifier::instance().showErrorText(kitTranslate(error));
        co_return;
    }
    _saving = true;
    refresh();
    QPointer<BroadcastTemplateEditDialog> self(this);
    SaveCallback callback = _onSave;
    const bool ok = co_await callback(input);
    if (!self)
        co_return;
    if (ok) {
        accept();
        co_return;
    }
    _saving = false;
    refresh();
}

QCoro::Task<void> showBroadcastTemplateEditDialog(QWidget *context, BroadcastTemplateEditDialog::SaveCallback onSave,
                                                  std::optional<BroadcastTemplate> initial, bool root)
{
    auto *dialog = new BroadcastTemplateEditDialog(context, std::move(onSave), std::move(initial), root);
    co_await KitDialogRunner::run(dialog);
}
