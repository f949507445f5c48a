/*
 * Builds and runs the dialog that composes a broadcast. User actions change the dialog's state and
 * then call refresh, which writes that state back to the widgets. Template loading, the user
 * picker and the time picker are coroutines, so they check after waiting whether the dialog still
 * exists. Saving validates the state, builds the input and hands it to the create callback through
 * submit in the base class, which closes the dialog on success.
 */
#include "screens/notifications/broadcast_create_dialog.h"

#include "app/forms/form_text_controller.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/notifications/broadcast_texts.h"
#include "screens/notifications/broadcast_form.h"
#include "screens/shared/notifications/broadcast_labeled_checkbox.h"
#include "screens/notifications/broadcast_select_field.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/app_time_picker.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

void fail(const QString &key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

} // namespace

// The order matters: a draft is filled in before the fields are made, because the platforms field
// takes its starting set when it is created, and refresh comes last because it uses the widgets
// without null checks.
BroadcastCreateDialog::BroadcastCreateDialog(QWidget *context, QList<BroadcastTemplate> templates,
                                             TemplateLoader loadTemplate, CreateCallback onCreate,
                                             std::optional<CreateBroadcastInput> draft, bool root)
    : BroadcastFormDialog(context, TR_KEY("admin_broadcast_create_title"))
    , _templates(std::move(templates))
    , _loadTemplate(std::move(loadTemplate))
    , _onCreate(std::move(onCreate))
{
    setObjectName(QStringLiteral("BroadcastCreateDialog"));
    _target = QStringLiteral("all");
    if (draft) {
        fill(draft->title, draft->body, draft->version, draft->platforms);
        if (!draft->target.isEmpty())
            _target = draft->target;
        // A draft carries bare ids, so the id also stands in the second place of the entry. Blank
        // ids are dropped; the others are kept exactly as given, since the trim serves the test
        // alone.
        for (const QString &id : draft->userIds) {
            if (!id.trimmed().isEmpty())
                _pickedUsers.append({id, id, QString()});
        }
    }

    QPointer<BroadcastCreateDialog> self(this);
    QVBoxLayout *column = this->column();

    // The leading empty id is the choice of no template.
    QStringList templateChoices{QString()};
    for (const BroadcastTemplate &t : _templates)
        templateChoices.append(t.id);
    _templateField = new BroadcastSelectField(
        TR_KEY("admin_broadcast_template"), templateChoices,
        [self](const QString &id) -> QString {
            if (id.isEmpty())
                return kitTranslate(TR_KEY("admin_broadcast_template_none"));
            // The label is looked up by id in the dialog's own list; an id that is not in the list
            // is shown as it is.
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
                detachTask(self->onTemplateChanged(id));
        });
    _templateField->setObjectName(QStringLiteral("template"));
    column->addWidget(_templateField);
    column->addSpacing(14);

    addLocaleFields();
    // The empty choice is not offered here, and the mapping turns an empty code into "all" anyway,
    // so a selection made in this field cannot leave the audience empty.
    addTargetField(broadcastTargetOptions(false, root),
                   [](const QString &code) { return code.isEmpty() ? QStringLiteral("all") : code; });
    column->addSpacing(10);

    _usersLabel = MyText::data(QString(), MyTextType::bodyMedium);
    _usersLabel->setColor(FrameColors::primary());
    _usersButton = new FormOutlinedButton(_usersLabel, [self] {
        if (self)
            detachTask(self->pickUsers());
    }, FormOutlinedButtonOptions{.width = 260});
    _usersButton->setObjectName(QStringLiteral("pickUsers"));
    auto *usersRow = new QHBoxLayout;
    usersRow->addWidget(_usersButton);
    usersRow->addStretch(1);
    column->addLayout(usersRow);
    column->addSpacing(14);

    addPlatformsAndVersion();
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
    addButtons(_saveLabel);
    refresh();
}

// Shows the whole state again after any change. The base part handles the audience, platforms and
// buttons; this part adds the template, the user button (shown for "ids"), the send time button
// (shown when scheduling) and the label of the save button, which follows the schedule box.
void BroadcastCreateDialog::refresh()
{
    BroadcastFormDialog::refresh();
    _templateField->setValue(_templateId);
    _templateField->setFieldEnabled(!_templateLoading);
    _usersButton->setVisible(_target == QLatin1String("ids"));
    _usersLabel->setText(Translator::translate(TR_KEY("admin_broadcast_users_selected"),
                                               {{QStringLiteral("count"), int(_pickedUsers.size())}}));
    _scheduleBox->setValue(_schedule);
    _sendAtButton->setVisible(_schedule);
    _sendAtLabel->setText(_sendAt ? formatIssueDate(_sendAt) : kitTranslate(TR_KEY("admin_broadcast_send_at")));
    _saveLabel->setText(kitTranslate(_schedule ? TR_KEY("admin_broadcast_schedule") : TR_KEY("admin_broadcast_send_now")));
}

// A template still loading also blocks saving, because its texts are about to replace those in the
// form.
bool BroadcastCreateDialog::isSaveBlocked() const
{
    return BroadcastFormDialog::isSaveBlocked() || _templateLoading;
}

// Unticking the box keeps the chosen time: it comes back when the box is ticked again, and
// buildInput leaves it out meanwhile.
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

// Overwrites the texts, version and platforms, but keeps the current audience when the template
// names none. It does not refresh, so the caller must do so afterwards.
void BroadcastCreateDialog::applyTemplate(const BroadcastTemplate &t)
{
    fill(t.title, t.body, t.version, t.platforms);
    if (!t.target.isEmpty())
        _target = t.target;
}

// Loads the chosen template and copies it into the form. Choosing the empty entry clears the id
// and leaves the texts already in the form alone.
QCoro::Task<void> BroadcastCreateDialog::onTemplateChanged(QString value)
{
    _templateId = value;
    refresh();
    if (value.isEmpty())
        co_return;
    // Set before waiting, so that refresh disables the template field and a second choice cannot
    // start an overlapping load.
    _templateLoading = true;
    refresh();
    QPointer<BroadcastCreateDialog> self(this);
    // The copy lives in the coroutine's frame, so the loader and whatever it captured outlast the
    // dialog if that is destroyed during the wait.
    TemplateLoader loader = _loadTemplate;
    try {
        BroadcastTemplate t = co_await loader(value);
        if (!self)
            co_return;
        applyTemplate(t);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // A failed load is reported and leaves the form's texts as they were; control then goes on
        // to the lines below, which unlock the form just as after a success.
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
    // No result keeps the present picks, whereas an empty list is a result and clears them.
    if (!self || !picked)
        co_return;
    setPickedUsers(*picked);
}

// First half of choosing a send time: a calendar in a popup menu picks the day, then pickTime asks
// for the hour and minute. Nothing is stored until both are chosen, so leaving either step keeps
// the old time.
void BroadcastCreateDialog::pickSendAt()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Without a stored time the calendar starts one hour from now, so at 23:30 it already selects
    // tomorrow.
    const QDateTime initial = _sendAt.value_or(now.addSecs(3600));
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("sendDate"));
    calendar->setMinimumDate(now.date());
    // 31536000 seconds are 365 days, which makes that the furthest day on offer.
    calendar->setMaximumDate(now.addSecs(31536000).date());
    calendar->setSelectedDate(initial.date());
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(calendar);
    menu->addAction(action);
    QPointer<BroadcastCreateDialog> self(this);
    // The menu is the context object of both connections, so they end with it. The guard is tested
    // separately because the dialog may go away on its own.
    connect(calendar, &QCalendarWidget::activated, menu, [self, menu](const QDate &day) {
        menu->close();
        if (self)
            detachTask(self->pickTime(day));
    });
    connect(calendar, &QCalendarWidget::clicked, menu, [self, menu](const QDate &day) {
        menu->close();
        if (self)
            detachTask(self->pickTime(day));
    });
    menu->popup(_sendAtButton->mapToGlobal(QPoint(0, _sendAtButton->height() + 4)));
}

QCoro::Task<void> BroadcastCreateDialog::pickTime(QDate day)
{
    QPointer<BroadcastCreateDialog> self(this);
    const QTime initial = _sendAt.value_or(QDateTime::currentDateTime().addSecs(3600)).time();
    // Drops the seconds: 14:37:52 is offered as 14:37.
    const QTime start(initial.hour(), initial.minute());
    const std::optional<QTime> time = co_await showAppTimePicker(this, start);
    if (!self || !time)
        co_return;
    // The result is in local time with zero seconds. An earlier hour of today can be chosen here;
    // save refuses it.
    setSendAt(QDateTime(day, QTime(time->hour(), time->minute())));
}

// Takes a snapshot of the form without checking it. Picked users and the send time are included
// only when the audience is "ids" and the schedule box is ticked; otherwise they stay in the
// dialog but are not sent.
CreateBroadcastInput BroadcastCreateDialog::buildInput() const
{
    CreateBroadcastInput input;
    input.templateId = _templateId;
    input.title = titleTexts();
    input.body = bodyTexts();
    input.bodyFormat = QStringLiteral("markdown");
    input.target = _target;
    if (_target == QLatin1String("ids")) {
        for (const BroadcastPickedUser &u : _pickedUsers)
            input.userIds.append(u.id);
    }
    if (_schedule)
        input.sendAt = _sendAt;
    input.platforms = platformList();
    input.version = versionText();
    return input;
}

QCoro::Task<void> BroadcastCreateDialog::save()
{
    // Needed here as well as on the button: submitting through the form scope tests only the
    // saving flag, so a template that is still loading is caught by this line.
    if (isSaveBlocked())
        co_return;
    const LocaleTexts title = titleTexts();
    const LocaleTexts body = bodyTexts();
    // With a template chosen, the English texts and the audience may be empty. Without one, both
    // English texts are required, and a title of spaces alone is refused because the texts are
    // trimmed.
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
    // Must stay ahead of the next check, which reads the time without testing that it is set.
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
    if (!isBroadcastVersion(versionText())) {
        fail(TR_KEY("admin_broadcast_version_invalid"));
        co_return;
    }
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto sent = submit([create = _onCreate, input = buildInput()] { return create(input); });
    co_await std::move(sent);
}

// Runs the dialog and returns no result: the outcome reaches the caller through onCreate. The
// draft comes second here but fifth in the constructor.
QCoro::Task<void> showBroadcastCreateDialog(QWidget *context, std::optional<CreateBroadcastInput> draft,
                                            BroadcastCreateDialog::TemplateLoader loadTemplate,
                                            BroadcastCreateDialog::CreateCallback onCreate,
                                            QList<BroadcastTemplate> templates, bool root)
{
    auto *dialog = new BroadcastCreateDialog(context, std::move(templates), std::move(loadTemplate),
                                             std::move(onCreate), std::move(draft), root);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_broadcast_create_dialog.cpp"
