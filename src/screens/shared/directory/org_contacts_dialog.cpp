/*
 * Shows one organisation's phones or e-mails as a clickable list and sends each addition, change
 * or deletion through the caller's callbacks. The list starts from the organisation's own values,
 * is replaced when the service's list arrives, and then follows the changes the service accepted.
 * A click or the add button opens the one-value form; its result goes to the matching add or
 * update step, while a deletion is carried out from inside the open form. All three kinds of
 * change pass through one sender, which holds the busy flag, announces success and redraws. Each
 * coroutine that touches its dialog after a wait first checks through a QPointer that the dialog
 * still exists.
 */
#include "screens/shared/directory/org_contacts_dialog.h"

#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/phone_input_formatter.h"
#include "core/text/phone_utils.h"
#include "core/text/russian_org_validators.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

using Kind = OrgContactsDialog::Kind;

FormModalTemplateOptions listOptions(Kind kind)
{
    return dirListDialogOptions(kind == Kind::emails ? TR_KEY("admin_org_emails") : TR_KEY("admin_org_contacts"));
}

FormModalTemplateOptions contactFormOptions(Kind kind, bool editing)
{
    const QString title = kind == Kind::emails
                              ? (editing ? TR_KEY("admin_edit_email_title") : TR_KEY("admin_add_email_title"))
                              : (editing ? TR_KEY("admin_edit_phone_title") : TR_KEY("admin_add_phone_title"));
    return dirFormDialogOptions(title, 360, 420, editing ? 280 : 220);
}

// Turns a stored value into what the user sees. Phones are kept in storage format and converted
// for display here; checkedValue converts them back on saving, so display text must not be put
// into the list itself.
QString shown(Kind kind, const QString& value)
{
    return kind == Kind::phones ? PhoneUtils::toDisplayFormat(value) : value;
}

// Whom what the dialog says of a change concerns, taken as it starts.
AppMessageScope contactChangeScope(const OrgContactsDialog::Callbacks& callbacks)
{
    // With no outcomeScope callback the sign-in scope applies. Callers take the result before
    // their first wait, so a later change of workspace does not alter whom the message concerns.
    return callbacks.outcomeScope ? callbacks.outcomeScope() : SessionScope::signInMessages();
}

} // namespace

// Builds the widgets first and starts the read last. The task begins running at once, so with no
// onGet callback fetch finishes inside this constructor and redraws widgets that must already
// exist.
OrgContactsDialog::OrgContactsDialog(QWidget* context, Kind kind, Org org, Callbacks callbacks)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), listOptions(kind))
    , _kind(kind)
    , _org(std::move(org))
    , _callbacks(std::move(callbacks))
{
    setObjectName(kind == Kind::emails ? QStringLiteral("OrgEmailsDialog") : QStringLiteral("OrgPhonesDialog"));
    // An organisation without a list counts as having an empty one. These values are also what the
    // caller gets back if the read fails and nothing is changed.
    _values = (kind == Kind::emails ? _org.emails : _org.phones).value_or(QStringList{});
    // The cast is unchecked: it holds because the base constructor above was given a
    // FormSubmitScope as the body. Change both together.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<OrgContactsDialog> self(this);
    scope->setOnSubmit([self] {
        // Submitting from the keyboard bypasses the disabled add button, so the busy flag is
        // tested here as well.
        if (self && !self->_busy) {
            detachTask(self->doAdd());
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(12);
    auto* bodyBox = new QWidget;
    // The ring, list, empty text and failure notice share this box, so its fixed height stays the
    // same whichever of them is visible.
    bodyBox->setFixedHeight(340);
    auto* bodyColumn = kitBareColumn(bodyBox);
    _ring = new KitProgressRing(28, 2.5);
    bodyColumn->addLayout(kitCentred(_ring));
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("contactList"));
    _list->setIconSize(QSize(20, 20));
    _list->setSpacing(4);
    bodyColumn->addWidget(_list, 1);
    _empty = new MyText(kind == Kind::emails ? TR_KEY("admin_org_no_emails") : TR_KEY("admin_org_no_phones"));
    _empty->setMuted(true);
    _empty->setTextAlign(Qt::AlignCenter);
    bodyColumn->addWidget(_empty, 1);
    _failed = new KitLoadFailed(kind == Kind::emails ? TR_KEY("admin_org_emails_failed")
                                                     : TR_KEY("admin_org_phones_failed"),
                                [self] {
                                    if (self) {
                                        detachTask(self->fetch());
                                    }
                                });
    _failed->setObjectName(QStringLiteral("contactsFailed"));
    bodyColumn->addWidget(_failed, 1);
    column->addWidget(bodyBox);
    // The footer hands back its add button through the last argument. redraw uses that pointer
    // without a null check, so the footer has to be built before the first redraw.
    column->addWidget(dirListFooter([self] { if (self) detachTask(self->doAdd()); },
                                    [self] { if (self) self->reject(); }, &_add));
    // Rows are not disabled during a change, so the click itself is ignored while busy. The row
    // number serves directly as the index into the values.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!_busy) {
            detachTask(editAt(_list->row(item)));
        }
    });
    redraw();
    detachTask(fetch());
}

QCoro::Task<QStringList> OrgContactsDialog::run(QWidget* context, Kind kind, Org org, Callbacks callbacks)
{
    auto* dialog = new OrgContactsDialog(context, kind, std::move(org), std::move(callbacks));
    // Seeded before the dialog runs, so there is a list to return even if the finished signal
    // never comes.
    QStringList last = dialog->values();
    // The handler writes into a local of this suspended coroutine. Copying the values on finished
    // means the dialog need not exist any more when the wait below ends.
    connect(dialog, &QDialog::finished, dialog, [dialog, &last] { last = dialog->values(); });
    co_await KitDialogRunner::run(dialog);
    co_return last;
}

// Used for both the first read and the retry. The values are replaced when a reply arrives; a
// failure leaves them untouched and sets the failure flag instead.
QCoro::Task<void> OrgContactsDialog::fetch()
{
    if (!_callbacks.onGet) {
        _loading = false;
        redraw();
        co_return;
    }
    QPointer<OrgContactsDialog> self(this);
    // The dialog's own content: said nothing of once its workspace was left.
    AppMessageScope seen = contactChangeScope(_callbacks);
    seen.kind = AppMessageScope::Kind::view;
    _loading = true;
    _loadFailed = false;
    redraw();
    try {
        // A local copy keeps the callback, and whatever it captured, alive through the wait even
        // if the dialog is destroyed meanwhile.
        const auto onGet = _callbacks.onGet;
        auto request = onGet(_org.inn);
        QStringList reply = co_await std::move(request);
        if (!self) {
            co_return;
        }
        _values = reply;
    } catch (...) {
        // A failure that arrives after the dialog has gone is dropped without a message, unlike
        // the outcome of a change.
        if (!self) {
            co_return;
        }
        // The organisation's own list stays for the caller; the dialog
        // says the service's could not be read, with a retry.
        _loadFailed = true;
        const AppMessageScopeGuard within(seen);
        AppTooltipNotifier::instance().showErrorFromException(
            std::current_exception(),
            _kind == Kind::emails ? ERR_KEY("root.org_emails_list.failed") : ERR_KEY("root.org_phones_list.failed"));
    }
    _loading = false;
    redraw();
}

// Rebuilds the rows and derives visibility from the flags so that exactly one of four views shows.
// While loading it is the ring, whatever the other flags say; then the failure notice if the read
// failed; otherwise the list or the empty text.
void OrgContactsDialog::redraw()
{
    _ring->setVisible(_loading);
    _list->clear();
    const QIcon icon = kitGlyphIcon(_kind == Kind::emails ? KitGlyphs::mail : KitGlyphs::phone);
    for (const QString& v : std::as_const(_values)) {
        // Passing the list as parent appends the item. Rows therefore stand in the order of the
        // values, which the click handler depends on; sorting or filtering rows here would edit
        // the wrong value.
        auto* item = new QListWidgetItem(icon, shown(_kind, v), _list);
        QFont f = item->font();
        f.setWeight(QFont::DemiBold);
        item->setFont(f);
    }
    _list->setVisible(!_loading && !_loadFailed && !_values.isEmpty());
    _empty->setVisible(!_loading && !_loadFailed && _values.isEmpty());
    _failed->setVisible(!_loading && _loadFailed);
    _add->setEnabled(!_busy);
}

// Returns the value in the form in which it is sent and kept: e-mails trimmed, phones trimmed and
// converted to storage format. The validators answer with something truthy for an error, and empty
// text is refused separately. The error key is written only on refusal.
std::optional<QString> OrgContactsDialog::checkedValue(Kind kind, const QString& text, QString* errorKey)
{
    const QString t = text.trimmed();
    if (kind == Kind::emails) {
        // An empty or malformed address is not saved.
        if (t.isEmpty() || RussianOrgValidators::validateEmail(t)) {
            if (errorKey) {
                *errorKey = TR_KEY("admin_email_invalid");
            }
            return std::nullopt;
        }
        return t;
    }
    // An empty or malformed number is not saved.
    if (t.isEmpty() || RussianOrgValidators::validatePhone(t) || !PhoneUtils::isValid(t)) {
        if (errorKey) {
            *errorKey = TR_KEY("admin_phone_invalid");
        }
        return std::nullopt;
    }
    return PhoneUtils::toStorageFormat(t);
}

// The busy flag is not set while the form is open; it covers the sending alone. A cancelled form
// gives no result and ends the step here.
QCoro::Task<void> OrgContactsDialog::doAdd()
{
    if (_busy) {
        co_return;
    }
    QPointer<OrgContactsDialog> self(this);
    auto form = ContactFormDialog::run(this, _kind, std::nullopt, {});
    const std::optional<ContactEditResult> r = co_await std::move(form);
    if (!self || !r || !r->value) {
        co_return;
    }
    co_await addValue(*r->value);
}

// Checks the busy flag again because it can be called without the form, and a change may have
// started since the form was opened. Without an onCreate callback nothing happens and nothing is
// said.
QCoro::Task<void> OrgContactsDialog::addValue(QString value)
{
    if (_busy || !_callbacks.onCreate) {
        co_return;
    }
    const QString doneKey = _kind == Kind::emails ? TR_KEY("admin_org_email_added") : TR_KEY("admin_org_phone_added");
    // Captures copies instead of the dialog, so the request keeps its data if the dialog closes
    // during the wait.
    const auto send = [onCreate = _callbacks.onCreate, inn = _org.inn, value] { return onCreate(inn, value); };
    // The bare this is allowed because sendChange calls apply only after confirming that the
    // dialog still exists.
    const auto apply = [this, value] { _values.append(value); };
    auto change = sendChange(doneKey, send, apply);
    co_await std::move(change);
}

// Sends one change and returns whether the service took it. Local data changes after a true
// answer, never in advance, so a refusal needs no rollback.
QCoro::Task<bool> OrgContactsDialog::sendChange(QString doneKey, std::function<QCoro::Task<bool>()> send,
                                                std::function<void()> apply)
{
    QPointer<OrgContactsDialog> self(this);
    // Its outcome is said to its user whatever becomes of the dialog (and
    // of the value's form, which may have asked for it).
    const AppMessageScope said = contactChangeScope(_callbacks);
    _busy = true;
    redraw();
    auto call = send();
    const bool ok = co_await std::move(call);
    // Announced before the check for the dialog's existence, so a change that went through is
    // reported even if the dialog was closed meanwhile.
    if (ok) {
        const AppMessageScopeGuard within(said);
        dirShowInfo(doneKey);
    }
    if (!self) {
        co_return ok;
    }
    _busy = false;
    if (ok) {
        // Must come before the redraw, which rebuilds the rows from the values.
        apply();
    }
    redraw();
    co_return ok;
}

// Opens the form for one row and carries out what it returns. The index is checked here and again
// in the update and delete steps, since the list can change while the form is open.
QCoro::Task<void> OrgContactsDialog::editAt(int index)
{
    if (index < 0 || index >= _values.size() || _busy) {
        co_return;
    }
    QPointer<OrgContactsDialog> self(this);
    const QString old = _values.at(index);
    // The outer lambda is no coroutine; it passes its captures as arguments to one. Arguments are
    // copied into the coroutine's frame, whereas captures would be lost if the lambda object were
    // destroyed during the wait.
    std::function<QCoro::Task<bool>()> onDelete = [self, index]() {
        return [](QPointer<OrgContactsDialog> self, int index) -> QCoro::Task<bool> {
            if (!self) {
                co_return false;
            }
            co_return co_await self->deleteAt(index);
        }(self, index);
    };
    auto form = ContactFormDialog::run(this, _kind, shown(_kind, old), onDelete);
    const std::optional<ContactEditResult> r = co_await std::move(form);
    if (!self || !r) {
        co_return;
    }
    if (r->deleted) {
        // deleteAt has said so.
        redraw();
        co_return;
    }
    if (r->value) {
        co_await updateValue(index, *r->value);
    }
}

QCoro::Task<void> OrgContactsDialog::updateValue(int index, QString value)
{
    if (_busy || index < 0 || index >= _values.size() || !_callbacks.onUpdate) {
        co_return;
    }
    const QString doneKey =
        _kind == Kind::emails ? TR_KEY("admin_org_email_updated") : TR_KEY("admin_org_phone_updated");
    const QString old = _values.at(index);
    const auto send = [onUpdate = _callbacks.onUpdate, inn = _org.inn, old, value] {
        return onUpdate(inn, old, value);
    };
    const auto apply = [this, index, old, value] {
        // Applied only if the row still holds the value that was sent. For example, with index 1
        // and a list that has meanwhile shrunk to one entry, 1 < 1 is false and no other row is
        // overwritten.
        if (index < _values.size() && _values.at(index) == old) {
            _values[index] = value;
        }
    };
    auto change = sendChange(doneKey, send, apply);
    co_await std::move(change);
}

// Runs while the edit form is still open. True lets the form close as deleted; false, also given
// when busy, out of range or without a callback, leaves it open.
QCoro::Task<bool> OrgContactsDialog::deleteAt(int index)
{
    if (_busy || index < 0 || index >= _values.size() || !_callbacks.onDelete) {
        co_return false;
    }
    const QString doneKey =
        _kind == Kind::emails ? TR_KEY("admin_org_email_deleted") : TR_KEY("admin_org_phone_deleted");
    const QString old = _values.at(index);
    const auto send = [onDelete = _callbacks.onDelete, inn = _org.inn, old] { return onDelete(inn, old); };
    const auto apply = [this, index, old] {
        // The same test as for an update: a row that moved or changed during the wait is not
        // removed in place of the old value.
        if (index < _values.size() && _values.at(index) == old) {
            _values.removeAt(index);
        }
    };
    auto change = sendChange(doneKey, send, apply);
    co_return co_await std::move(change);
}

// An initial value makes this an edit form, with its own title and, if a delete callback was
// given, a delete button. Without one it is an add form with an empty field.
ContactFormDialog::ContactFormDialog(QWidget* context, OrgContactsDialog::Kind kind, std::optional<QString> initial,
                                     std::function<QCoro::Task<bool>()> onDelete)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), contactFormOptions(kind, initial.has_value()))
    , _kind(kind)
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("ContactFormDialog"));
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<ContactFormDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            self->doSave();
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(16);
    DirStyledField::Options options;
    if (kind == Kind::emails) {
        options.hint = QStringLiteral("name@example.com");
        options.validator = [](const QString& t) { return RussianOrgValidators::validateEmail(t); };
    } else {
        options.hint = QStringLiteral("8 (999) 123-45-67");
        // Receives the text before and after an edit and returns the reformatted text together
        // with the cursor position that belongs to it.
        options.formatter = [](const QString& before, const QString& after) {
            const PhoneInputFormatter::Value v = PhoneInputFormatter::formatEditUpdate(before, after);
            return std::make_pair(v.text, v.cursor);
        };
        options.validator = [](const QString& t) { return RussianOrgValidators::validatePhone(t); };
    }
    _field = new DirStyledField(kitTranslate(kind == Kind::emails ? TR_KEY("admin_org_emails") : TR_KEY("admin_org_contacts")),
                                initial.value_or(QString()), options);
    _field->setObjectName(QStringLiteral("contactField"));
    column->addWidget(_field);
    auto* pair = new DirSaveCancelPair([self] { if (self) self->doSave(); }, [self] { if (self) self->reject(); });
    column->addWidget(pair);
    if (initial && _onDelete) {
        auto* del = new FormTextActionButton(dirButtonLabel(TR_KEY("delete"), kDirDanger), [self] {
            if (self) {
                detachTask(self->doDelete());
            }
        });
        del->setObjectName(QStringLiteral("deleteButton"));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(del);
        column->addLayout(row);
    }
    // Deferred to the event loop, after construction is over. The line edit is the timer's
    // context, so the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, _field->edit(), [e = _field->edit()] { e->setFocus(); });
}

// Completes with none when the form is cancelled, because the result is set only by a successful
// save or deletion.
QCoro::Task<std::optional<ContactEditResult>> ContactFormDialog::run(QWidget* context, OrgContactsDialog::Kind kind,
                                                                      std::optional<QString> initial,
                                                                      std::function<QCoro::Task<bool>()> onDelete)
{
    auto* dialog = new ContactFormDialog(context, kind, std::move(initial), std::move(onDelete));
    std::optional<ContactEditResult> result;
    connect(dialog, &QDialog::finished, dialog, [dialog, &result] { result = dialog->result(); });
    co_await KitDialogRunner::run(dialog);
    co_return result;
}

// Checks the text and closes with the value; it sends nothing itself. The list dialog does the
// sending after the form has closed, so a refused change does not bring the form back.
void ContactFormDialog::doSave()
{
    QString errorKey;
    const std::optional<QString> value = OrgContactsDialog::checkedValue(_kind, _field->text(), &errorKey);
    if (!value) {
        _field->validateNow();
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, errorKey);
        return;
    }
    // The result has to be set before accept, which emits finished; the handler in run copies the
    // result at that moment.
    _result = ContactEditResult{value, false};
    accept();
}

// Asks for confirmation, deletes through the callback and closes only on success. If either is
// declined or fails, the form stays open with its text.
QCoro::Task<void> ContactFormDialog::doDelete()
{
    if (!_onDelete) {
        co_return;
    }
    QPointer<ContactFormDialog> self(this);
    const bool email = _kind == Kind::emails;
    auto ask = showDeleteConfirmDialog(this, kitTranslate(email ? TR_KEY("admin_delete_email_title") : TR_KEY("admin_delete_phone_title")),
                                       kitTranslate(email ? TR_KEY("admin_delete_email_warning") : TR_KEY("admin_delete_phone_warning")));
    const bool confirmed = co_await std::move(ask);
    if (!self || !confirmed) {
        co_return;
    }
    // Copied for the same reason as in fetch: the form may be destroyed while the deletion is
    // under way, and its member with it.
    const auto onDelete = _onDelete;
    auto call = onDelete();
    const bool ok = co_await std::move(call);
    if (!self || !ok) {
        co_return;
    }
    // No value together with the deleted flag tells editAt to redraw instead of sending an update.
    _result = ContactEditResult{std::nullopt, true};
    accept();
}

#include "moc_org_contacts_dialog.cpp"
