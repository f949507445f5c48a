/*
 * Holds the state and fields that broadcast dialogs share, and the cycle of saving. Derived
 * dialogs add the fields to one column in their constructor, then call refresh, which copies the
 * state to the widgets and sets the button actions. A press on save, or a submit from the form
 * scope, starts the virtual save; that is expected to end in submit, which locks the form while
 * the request runs.
 */
#include "screens/notifications/broadcast_form_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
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
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions formOptions(const QString &titleKey)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(titleKey);
    options.sizing.width = 720;
    options.sizing.minWidth = 560;
    options.sizing.maxWidth = 760;
    options.sizing.minHeight = 360;
    return options;
}

void setLocaleControllers(const LocaleTexts &texts, FormTextController *en, FormTextController *ru)
{
    en->setText(localeTextOf(texts, QStringLiteral("en")));
    ru->setText(localeTextOf(texts, QStringLiteral("ru")));
}

} // namespace

// The text controllers are children of the dialog and end with it. No refresh happens here,
// because the fields it needs are still null and the derived part is not yet constructed.
BroadcastFormDialog::BroadcastFormDialog(QWidget *context, const QString &titleKey)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), formOptions(titleKey))
    , _titleEn(new FormTextController({}, this))
    , _titleRu(new FormTextController({}, this))
    , _bodyEn(new FormTextController({}, this))
    , _bodyRu(new FormTextController({}, this))
    , _version(new FormTextController({}, this))
{
    // The cast relies on the body being the scope that was passed to the base class above; a
    // change to that argument must be matched here.
    auto *scope = static_cast<FormSubmitScope *>(body());
    QPointer<BroadcastFormDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->_saving)
            detachTask(self->save());
    });
    _column = kitBareColumn(scope->child());
}

// Replaces the texts, version and platforms rather than merging them, and leaves the audience
// alone. It does not refresh, so a call made after the fields exist must be followed by one for
// the platforms to show.
void BroadcastFormDialog::fill(const LocaleTexts &title, const LocaleTexts &body, const QString &version,
                               const QStringList &platforms)
{
    setLocaleControllers(title, _titleEn, _titleRu);
    setLocaleControllers(body, _bodyEn, _bodyRu);
    _version->setText(version);
    const QStringList clean = sanitizeBroadcastPlatforms(platforms);
    _platforms = QSet<QString>(clean.begin(), clean.end());
}

LocaleTexts BroadcastFormDialog::titleTexts() const
{
    return localeMapFromControllers(_titleEn, _titleRu);
}

LocaleTexts BroadcastFormDialog::bodyTexts() const
{
    return localeMapFromControllers(_bodyEn, _bodyRu);
}

QString BroadcastFormDialog::versionText() const
{
    return _version->text().trimmed();
}

QStringList BroadcastFormDialog::platformList() const
{
    // A QSet has no fixed order, so the list goes through the same sanitizer that fill uses.
    return sanitizeBroadcastPlatforms(QStringList(_platforms.begin(), _platforms.end()));
}

void BroadcastFormDialog::addLocaleFields()
{
    // The fields work on the dialog's own controllers, so typed text needs no copying back before
    // saving.
    _column->addWidget(new BroadcastLocaleFields(_titleEn, _titleRu, _bodyEn, _bodyRu, false));
    _column->addSpacing(14);
}

void BroadcastFormDialog::addTargetField(const QStringList &options, std::function<QString(const QString &)> choose)
{
    QPointer<BroadcastFormDialog> self(this);
    _targetField = new BroadcastSelectField(TR_KEY("admin_broadcast_target"), options, broadcastTargetOptionLabel,
                                            [self, choose = std::move(choose)](const QString &code) {
                                                if (self)
                                                    self->setTarget(choose(code));
                                            });
    _targetField->setObjectName(QStringLiteral("target"));
    _column->addWidget(_targetField);
}

void BroadcastFormDialog::addPlatformsAndVersion()
{
    QPointer<BroadcastFormDialog> self(this);
    _platformsField = new BroadcastPlatformsField(_platforms, [self](QSet<QString> next) {
        if (self)
            self->setPlatforms(next);
    });
    _column->addWidget(_platformsField);
    _column->addSpacing(14);
    _column->addWidget(new BroadcastVersionField(_version));
}

// Both buttons start with empty actions and do nothing useful until refresh assigns them.
void BroadcastFormDialog::addButtons(QWidget *saveLabel)
{
    _save = new FormPrimaryButton(saveLabel, {}, FormPrimaryButtonOptions{.width = 260});
    _save->setObjectName(QStringLiteral("save"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), FrameColors::primary()), {},
                                     FormOutlinedButtonOptions{.width = 260});
    _column->addLayout(kitCentred(_save));
    _column->addSpacing(10);
    _column->addLayout(kitCentred(_cancel));
}

// Needs the target field, the platforms field and both buttons to exist, as none is tested for
// null. It is virtual so that a derived dialog can update its own widgets in the same pass.
void BroadcastFormDialog::refresh()
{
    QPointer<BroadcastFormDialog> self(this);
    _targetField->setValue(_target);
    _platformsField->setSelected(_platforms);
    // isSaveBlocked is virtual too, so a derived reason, such as a template being loaded, also
    // shows the button as loading and takes its action away.
    const bool blocked = isSaveBlocked();
    _save->setLoading(blocked);
    _save->setAction(blocked ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            detachTask(self->save());
    }));
    // Cancel depends on the saving flag alone, so the dialog can still be left while saving is
    // blocked for another reason.
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->reject();
    }));
}

// The virtual refresh lets a new audience also change widgets of the derived dialog, such as the
// button for picking users.
void BroadcastFormDialog::setTarget(const QString &target)
{
    _target = target;
    refresh();
}

void BroadcastFormDialog::setPlatforms(const QSet<QString> &platforms)
{
    _platforms = platforms;
    refresh();
}

// The callable is taken by value, so it and its captures stay in this coroutine's frame for as
// long as the request runs, even if the dialog is destroyed.
QCoro::Task<void> BroadcastFormDialog::submit(std::function<QCoro::Task<bool>()> send)
{
    // Set before the request starts, so that a second press or submit finds the form locked.
    _saving = true;
    refresh();
    QPointer<BroadcastFormDialog> self(this);
    auto sending = send();
    const bool ok = co_await std::move(sending);
    if (!self)
        co_return;
    // On success the flag stays set while the dialog closes, so nothing can be sent twice; a
    // result of false unlocks the form with its contents untouched.
    if (ok) {
        accept();
        co_return;
    }
    _saving = false;
    refresh();
}

#include "moc_broadcast_form_dialog.cpp"
