#include "screens/notifications/broadcast_create_dialog.h"

#include "app/forms/form_text_controller.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/broadcast_texts.h"
#include "screens/notifications/broadcast_form.h"
#include "screens/notifications/broadcast_labeled_checkbox.h"
#include "screens/notifications/broadcast_locale_fields.h"
#include "screens/notifications/broadcast_platforms_field.h"
#include "screens/notifications/broadcast_select_field.h"
#include "screens/notifications/broadcast_user_picker_dialog.h"
#include "screens/notifications/broadcast_version_field.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/app_time_picker.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

FormModalTemplateOptions createOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_broadcast_create_title"));
    options.sizing.width = 720;
    options.sizing.minWidth = 560;
    options.sizing.maxWidth = 760;
    options.sizing.minHeight = 360;
    return options;
}

QSet<QString> platformSet(const QStringList &platforms)
{
    const QStringList clean = sanitizeBroadcastPlatforms(platforms);
    return QSet<QString>(clean.begin(), clean.end());
}

void fail(const QString &key)
{
    AppTooltipNotifier::instance().showErrorText(kitTranslate(key));
}

} // namespace

BroadcastCreateDialog::BroadcastCreateDialog(QWidget *context, QList<BroadcastTemplate> templates,
                                             TemplateLoader loadTemplate, CreateCallback onCreate,
                                             std::optional<CreateBroadcastInput> draft, bool root)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), createOptions())
    , _templates(std::move(templates))
    , _loadTemplate(std::move(loadTemplate))
    , _onCreate(std::move(onCreate))
    , _titleEn(new FormTextController({}, this))
    , _titleRu(new FormTextController({}, this))
    , _bodyEn(new FormTextController({}, this))
    , _bodyRu(new FormTextController({}, this))
    , _version(new FormTextController({}, this))
{
    setObjectName(QStringLiteral("BroadcastCreateDialog"));
    if (draft) {
        _titleEn->setText(localeTextOf(draft->title, QStringLiteral("en")));
        _titleRu->setText(localeTextOf(draft->title, QStringLiteral("ru")));
        _bodyEn->setText(localeTextOf(draft->body, QStringLiteral("en")));
        _bodyRu->setText(localeTextOf(draft->body, QStringLiteral("ru")));
        _version->setText(draft->version);
        if (!draft->target.isEmpty())
            _target = draft->target;
        _platforms = platformSet(draft->platforms);
        for (const QString &id : draft->userIds) {
            if (!id.trimmed().isEmpty())
                _pickedUsers.append({id, id, QString()});
        }
    }

    auto *scope = static_cast<FormSubmitScope *>(body());
    QPointer<BroadcastCreateDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->_saving)
            self->save();
    });
    auto *column = kitBareColumn(scope->child());

    QStringList templateChoices{QString()};
    for (const BroadcastTemplate &t : _templates)
        templateChoices.append(t.id);
    _templateField = new BroadcastSelectField(
        TR_KEY("admin_broadcast_template"), templateChoices,
        [self](const QString &id) -> QString {
            if (id.isEmpty())
                return kitTranslate(TR_KEY("admin_broadcast_template_none"));
            if (self) {
                for (const BroadcastTemplate &t : self->_templates) {
                    if (t.id == id)
                        return t.name;
                }
            }
            return id;
        },
        [self](const QString &id) {
            if (self)
                self->onTemplateChanged(id);
        });
    _templateField->setObjectName(QStringLiteral("template"));
    column->addWidget(_templateField);
    column->addSpacing(14);

    column->addWidget(new BroadcastLocaleFields(_titleEn, _titleRu, _bodyEn, _bodyRu, false));
    column->addSpacing(14);

    _targetField = new BroadcastSelectField(TR_KEY("admin_broadcast_target"), broadcastTargetOptions(false, root),
                                            broadcastTargetOptionLabel, [self](const QString &code) {
                                                if (self)
                                                    self->setTarget(code.isEmpty() ? QStringLiteral("all") : code);
                                            });
    _targetField->setObjectName(QStringLiteral("target"));
    column->addWidget(_targetField);
    column->addSpacing(10);

    _usersLabel = MyText::data(QString(), MyTextType::bodyMedium);
    _usersLabel->setColor(FrameColors::primary());
    _usersButton = new FormOutlinedButton(_usersLabel, [self] {
        if (self)
            self->pickUsers();
    }, FormOutlinedButtonOptions{.width = 260});
    _usersButton->setObjectName(QStringLiteral("pickUsers"));
    auto *usersRow = new QHBoxLayout;
    usersRow->addWidget(_usersButton);
    usersRow->addStretch(1);
    column->addLayout(usersRow);
    column->addSpacing(14);

    _platformsField = new BroadcastPlatformsField(_platforms, [self](QSet<QString> next) {
        if (self)
            self->setPlatforms(next);
    });
    column->addWidget(_platformsField);
    column->addSpacing(14);
    column->addWidget(new BroadcastVersionField(_version));
    column->addSpacing(14);

    _scheduleBox = new BroadcastLabeledCheckbox(false, kitTranslate(TR_KEY("admin_broadcast_schedule")),
                                                [self](bool on) {
                                                    if (self)
                                                        self->setSchedule(on);
                                                });
    _scheduleBox->setObjectName(QStringLiteral("schedule"));
    column->addWidget(_scheduleBox);
    column->addSpacing(8);
    _sendAtLabel = MyText::data(QString(), MyTextType::bodyMedium);
    _sendAtLabel->setColor(FrameColors::primary());
    _sendAtButton = new FormOutlinedButton(_sendAtLabel, [self] {
        if (self)
            self->pickSendAt();
    }, FormOutlinedButtonOptions{.width = 260});
    _sendAtButton->setObjectName(QStringLiteral("sendAt"));
    auto *sendRow = new QHBoxLayout;
    sendRow->addWidget(_sendAtButton);
    sendRow->addStretch(1);
    column->addLayout(sendRow);
    column->addSpacing(20);

    _saveLabel = MyText::data(QString(), MyTextType::bodyMedium);
    _saveLabel->setColor(QColor(Qt::white));
    _saveLabel->setFontWeight(600);
    _save = new FormPrimaryButton(_saveLabel, {}, FormPrimaryButtonOptions{.width = 260});
    _save->setObjectName(QStringLiteral("save"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), FrameColors::primary()), {},
                                     FormOutlinedButtonOptions{.width = 260});
    column->addLayout(kitCentred(_save));
    column->addSpacing(10);
    column->addLayout(kitCentred(_cancel));
    refresh();
}

void BroadcastCreateDialog::refresh()
{
    QPointer<BroadcastCreateDialog> self(this);
    _templateField->setValue(_templateId);
    _templateField->setFieldEnabled(!_templateLoading);
    _targetField->setValue(_target);
    _usersButton->setVisible(_target == QLatin1String("ids"));
    _usersLabel->setText(Translator::translate(TR_KEY("admin_broadcast_users_selected"),
                                               {{QStringLiteral("count"), int(_pickedUsers.size())}}));
    _platformsField->setSelected(_platforms);
    _scheduleBox->setValue(_schedule);
    _sendAtButton->setVisible(_schedule);
    _sendAtLabel->setText(_sendAt ? formatIssueDate(_sendAt) : kitTranslate(TR_KEY("admin_broadcast_send_at")));
    _saveLabel->setText(kitTranslate(_schedule ? TR_KEY("admin_broadcast_schedule") : TR_KEY("admin_broadcast_send_now")));
    const bool blocked = _saving || _templateLoading;
    _save->setLoading(blocked);
    _save->setAction(blocked ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->save();
    }));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->reject();
    }));
}

void BroadcastCreateDialog::setTarget(const QString &target)
{
    _target = target;
    refresh();
}

void BroadcastCreateDialog::setPlatforms(const QSet<QString> &platforms)
{
    _platforms = platforms;
    refresh();
}

void BroadcastCreateDialog::setSchedule(bool schedule)
{
    _schedule = schedule;
    refresh();
}

void BroadcastCreateDialog::setSendAt(std::optional<QDateTime> at)
{
    _sendAt = std::move(at);
    refresh();
}

void BroadcastCreateDialog::setPickedUsers(QList<BroadcastPickedUser> users)
{
    _pickedUsers = std::move(users);
    refresh();
}

void BroadcastCreateDialog::applyTemplate(const BroadcastTemplate &t)
{
    _titleEn->setText(localeTextOf(t.title, QStringLiteral("en")));
    _titleRu->setText(localeTextOf(t.title, QStringLiteral("ru")));
    _bodyEn->setText(localeTextOf(t.body, QStringLiteral("en")));
    _bodyRu->setText(localeTextOf(t.body, QStringLiteral("ru")));
    if (!t.target.isEmpty())
        _target = t.target;
    _platforms = platformSet(t.platforms);
    _version->setText(t.version);
}

QCoro::Task<void> BroadcastCreateDialog::onTemplateChanged(QString value)
{
    _templateId = value;
    refresh();
    if (value.isEmpty())
        co_return;
    _templateLoading = true;
    refresh();
    QPointer<BroadcastCreateDialog> self(this);
    TemplateLoader loader = _loadTemplate;
    try {
        BroadcastTemplate t = co_await loader(value);
        if (!self)
            co_return;
        applyTemplate(t);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    _templateLoading = false;
    refresh();
}

QCoro::Task<void> BroadcastCreateDialog::pickUsers()
{
    QPointer<BroadcastCreateDialog> self(this);
    const QList<BroadcastPickedUser> initial = _pickedUsers;
    const BroadcastUserPageLoader accounts;
    const std::optional<QList<BroadcastPickedUser>> picked =
        co_await showBroadcastUserPickerDialog(this, initial, false, accounts);
    if (!self || !picked)
        co_return;
    setPickedUsers(*picked);
}

void BroadcastCreateDialog::pickSendAt()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime initial = _sendAt.value_or(now.addSecs(3600));
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("sendDate"));
    calendar->setMinimumDate(now.date());
    calendar->setMaximumDate(now.addSecs(31536000).date());
    calendar->setSelectedDate(initial.date());
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(calendar);
    menu->addAction(action);
    QPointer<BroadcastCreateDialog> self(this);
    connect(calendar, &QCalendarWidget::activated, menu, [self, menu](const QDate &day) {
        menu->close();
        if (self)
            self->pickTime(day);
    });
    connect(calendar, &QCalendarWidget::clicked, menu, [self, menu](const QDate &day) {
        menu->close();
        if (self)
            self->pickTime(day);
    });
    menu->popup(_sendAtButton->mapToGlobal(QPoint(0, _sendAtButton->height() + 4)));
}

QCoro::Task<void> BroadcastCreateDialog::pickTime(QDate day)
{
    QPointer<BroadcastCreateDialog> self(this);
    const QTime initial = _sendAt.value_or(QDateTime::currentDateTime().addSecs(3600)).time();
    const QTime start(initial.hour(), initial.minute());
    const std::optional<QTime> time = co_await showAppTimePicker(this, start);
    if (!self || !time)
        co_return;
    setSendAt(QDateTime(day, QTime(time->hour(), time->minute())));
}

CreateBroadcastInput BroadcastCreateDialog::buildInput() const
{
    CreateBroadcastInput input;
    input.templateId = _templateId;
    input.title = localeMapFromControllers(_titleEn, _titleRu);
    input.body = localeMapFromControllers(_bodyEn, _bodyRu);
    input.bodyFormat = QStringLiteral("markdown");
    input.target = _target;
    if (_target == QLatin1String("ids")) {
        for (const BroadcastPickedUser &u : _pickedUsers)
            input.userIds.append(u.id);
    }
    if (_schedule)
        input.sendAt = _sendAt;
    input.platforms = sanitizeBroadcastPlatforms(QStringList(_platforms.begin(), _platforms.end()));
    input.version = _version->text().trimmed();
    return input;
}

QCoro::Task<void> BroadcastCreateDialog::save()
{
    if (_saving || _templateLoading)
        co_return;
    const LocaleTexts title = localeMapFromControllers(_titleEn, _titleRu);
    const LocaleTexts body = localeMapFromControllers(_bodyEn, _bodyRu);
    if (_templateId.isEmpty()) {
        if (localeTextOf(title, QStringLiteral("en")).isEmpty() || localeTextOf(body, QStringLiteral("en")).isEmpty()) {
            fail(TR_KEY("admin_broadcast_en_required"));
            co_return;
        }
        if (_target.isEmpty()) {
            fail(TR_KEY("admin_broadcast_target_required"));
            co_return;
        }
    }
    if (_target == QLatin1String("ids") && _pickedUsers.isEmpty()) {
        fail(TR_KEY("admin_broadcast_users_required"));
        co_return;
    }
    if (_schedule && !_sendAt) {
        fail(TR_KEY("admin_broadcast_send_at_required"));
        co_return;
    }
    // A scheduled time that has already passed would go out at once (or
    // never): the user picks a time to come.
    if (_schedule && *_sendAt <= QDateTime::currentDateTime()) {
        fail(TR_KEY("admin_broadcast_send_at_past"));
        co_return;
    }
    if (!isBroadcastVersion(_version->text().trimmed())) {
        fail(TR_KEY("admin_broadcast_version_invalid"));
        co_return;
    }
    _saving = true;
    refresh();
    QPointer<BroadcastCreateDialog> self(this);
    CreateCallback create = _onCreate;
    const bool ok = co_await create(buildInput());
    if (!self)
        co_return;
    if (ok) {
        accept();
        co_return;
    }
    _saving = false;
    refresh();
}

QCoro::Task<void> showBroadcastCreateDialog(QWidget *context, std::optional<CreateBroadcastInput> draft,
                                            BroadcastCreateDialog::TemplateLoader loadTemplate,
                                            BroadcastCreateDialog::CreateCallback onCreate,
                                            QList<BroadcastTemplate> templates, bool root)
{
    auto *dialog = new BroadcastCreateDialog(context, std::move(templates), std::move(loadTemplate),
                                             std::move(onCreate), std::move(draft), root);
    co_await KitDialogRunner::run(dialog);
}
