/*
 * Shows an organisation as an editable form, refills it through a fetch callback and passes the
 * edited record to a save callback. `_fields` holds what the user sees, `_hidden` the form values
 * including the contact lists that have no field, and `_opened` the record that supplies what the
 * form cannot edit. values() lays the fields over `_hidden`, fill() writes both, and the contact
 * and branch dialogs update `_hidden` and `_opened` so that a later save carries their result. The
 * card may be deleted while a call is out, so its coroutines work on copies of the callbacks and
 * check a QPointer after each wait.
 */
#include "screens/shared/directory/org_card_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/russian_org_validators.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kStubBlue = QColor::fromRgb(0x1E88E5);

FormModalTemplateOptions cardOptions()
{
    FormModalTemplateOptions o;
    o.title = kitTranslate(TR_KEY("admin_edit_org_title"));
    o.sizing.maxWidth = 640;
    o.sizing.minWidth = 520;
    o.sizing.minHeight = 480;
    return o;
}

// The rule accepts an optional, but a field always has a text: an empty field reaches the rule as
// an empty string, never as nullopt.
DirStyledField::Validator wrap(std::optional<QString> (*rule)(const std::optional<QString>&))
{
    return [rule](const QString& text) { return rule(text); };
}

} // namespace

// `_hidden` is built from `_opened` because `org` has been moved from by then, which requires
// `_opened` to be declared before it in the class.
OrgCardDialog::OrgCardDialog(QWidget* context, Org org, Callbacks callbacks)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), cardOptions())
    , _opened(std::move(org))
    , _callbacks(std::move(callbacks))
    , _hidden(OrgFormControllers::fromOrg(_opened))
{
    setObjectName(QStringLiteral("OrgCardDialog"));
    // The cast relies on body() giving back the FormSubmitScope handed to the base constructor
    // above.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<OrgCardDialog> self(this);
    // A submit of the form takes the same path as the Save button, so validation and the guard
    // against a second save in doSave() hold for both.
    scope->setOnSubmit([self] {
        if (self && !self->_saving) {
            detachTask(self->doSave());
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(12);
    const OrgFormControllers& v = _hidden;
    // `name` is the key under which values() and fill() find the field again. They dereference the
    // lookup without a check, so a name changed here must be changed in both of them too.
    const auto add = [&](const QString& name, const QString& key, const QString& text, DirStyledField::Options opts = {}) {
        auto* f = new DirStyledField(kitTranslate(key), text, std::move(opts));
        f->setObjectName(name);
        _fields.insert(name, f);
        column->addWidget(f);
        return f;
    };

    // INN with the registry fill button.
    auto* inn = add(QStringLiteral("inn"), TR_KEY("admin_org_inn"), v.inn, {.readOnly = true});
    _refreshButton = new QToolButton;
    _refreshButton->setObjectName(QStringLiteral("orgFill"));
    _refreshButton->setIcon(kitGlyphIcon(KitGlyphs::refresh));
    _refreshButton->setToolTip(kitTranslate(TR_KEY("admin_org_refresh")));
    _refreshButton->setAutoRaise(true);
    _refreshRing = new KitProgressRing(20, 2);
    _refreshRing->hide();
    // The edit moves out of the field's column into a row with the button and the ring. With it
    // gone the column holds the caption at 0 and the message at 1, so inserting the row at 1 puts
    // it back between the two.
    inn->layout()->removeWidget(inn->edit());
    auto* innRow = new QHBoxLayout;
    innRow->addWidget(inn->edit(), 1);
    innRow->addWidget(_refreshButton);
    innRow->addWidget(_refreshRing);
    static_cast<QVBoxLayout*>(inn->layout())->insertLayout(1, innRow);
    // The INN is read from the field at the click, not captured when the card is built.
    connect(_refreshButton, &QToolButton::clicked, this,
            [this] { detachTask(doRefresh(_fields.value(QStringLiteral("inn"))->text())); });
    // Offered only to whom the caller lets refresh.
    _refreshButton->setVisible(bool(_callbacks.onFetchOrgData));

    add(QStringLiteral("ogrn"), TR_KEY("admin_org_ogrn"), v.ogrn, {.readOnly = true});
    add(QStringLiteral("kpp"), TR_KEY("admin_org_kpp"), v.kpp,
        {.digitsOnly = true, .validator = wrap(&RussianOrgValidators::validateKpp)});
    // The translated caption is captured by value, so the validator's message stays in the
    // language in which the card was opened.
    const QString fullNameCaption = kitTranslate(TR_KEY("admin_org_full_name"));
    add(QStringLiteral("fullName"), TR_KEY("admin_org_full_name"), v.fullName,
        {.validator = [fullNameCaption](const QString& t) {
             return RussianOrgValidators::validateRequired(t, fullNameCaption);
         }});
    add(QStringLiteral("shortName"), TR_KEY("admin_org_short_name"), v.shortName);
    column->addWidget(dirSectionHeader(TR_KEY("admin_org_director_name")));
    add(QStringLiteral("managementPost"), TR_KEY("admin_org_director_position"), v.managementPost);
    add(QStringLiteral("managementFullName"), TR_KEY("admin_org_director_name"), v.managementFullName);
    add(QStringLiteral("managementShortName"), TR_KEY("admin_org_management_short_name"), v.managementShortName);
    column->addWidget(dirSectionHeader(TR_KEY("admin_org_addresses")));
    add(QStringLiteral("addressFull"), TR_KEY("admin_org_full_address"), v.addressFull);
    add(QStringLiteral("actualAddress"), TR_KEY("admin_org_actual_address"), v.actualAddress);
    column->addWidget(dirSectionHeader(TR_KEY("admin_org_branch_count")));
    add(QStringLiteral("branchCount"), TR_KEY("admin_org_branch_count"), v.branchCount,
        {.validator = wrap(&RussianOrgValidators::validatePositiveInteger)});
    column->addWidget(dirSectionHeader(TR_KEY("admin_org_date_reg")));
    // Translated once and copied into the rule that both date fields share.
    const QString dateInvalid = kitTranslate(TR_KEY("admin_org_date_invalid"));
    const DirStyledField::Validator dateRule = [dateInvalid](const QString& t) -> std::optional<QString> {
        if (OrgFormControllers::isEmptyOrDate(t))
            return std::nullopt;
        return dateInvalid;
    };
    add(QStringLiteral("ogrnDate"), TR_KEY("admin_org_date_ogrn"), v.ogrnDate,
        {.validator = dateRule, .hint = QStringLiteral("YYYY-MM-DD")});
    add(QStringLiteral("registrationDate"), TR_KEY("admin_org_date_reg"), v.registrationDate,
        {.validator = dateRule, .hint = QStringLiteral("YYYY-MM-DD")});

    column->addSpacing(4);
    // The phones and e-mails buttons are there even without an opener, in which case
    // openContacts() returns at once; the branches and bank-accounts buttons are left out instead.
    column->addWidget(dirStubActionButton(TR_KEY("admin_org_contacts"), kitGlyphIcon(KitGlyphs::phone, kStubBlue),
                                          [self] { if (self) detachTask(self->openPhones()); }));
    column->addWidget(dirStubActionButton(TR_KEY("admin_org_emails"), kitGlyphIcon(KitGlyphs::mail, kStubBlue),
                                          [self] { if (self) detachTask(self->openEmails()); }));
    if (_callbacks.onOpenBranches) {
        column->addWidget(dirStubActionButton(
            TR_KEY("admin_org_branches"), kitGlyphIcon(KitGlyphs::gitBranch, kStubBlue), [self] {
                if (self) {
                    detachTask(self->openBranches());
                }
            }));
    }
    if (_callbacks.onOpenBankAccounts) {
        column->addWidget(dirStubActionButton(
            TR_KEY("admin_org_bank_accounts"), kitGlyphIcon(KitGlyphs::landmark, kStubBlue), [self] {
                if (self) {
                    // Counted from the record the card holds, 0 when that has no account list.
                    const int count = self->_opened.bankAccounts ? int(self->_opened.bankAccounts->size()) : 0;
                    self->_callbacks.onOpenBankAccounts(self, self->_opened.inn, count);
                }
            }));
    }
    column->addSpacing(4);
    column->addWidget(dirReadonlyDateField(TR_KEY("admin_created"), _opened.createdAt));
    column->addWidget(dirReadonlyDateField(TR_KEY("admin_updated"), _opened.updatedAt));
    column->addSpacing(12);
    _buttons = new DirSaveCancelPair([self] { if (self) detachTask(self->doSave()); },
                                     [self] { if (self) self->reject(); });
    // At 260 px the pair stays below its 420 px limit, so Save is above Cancel however wide the
    // card is.
    _buttons->setFixedWidth(260);
    column->addLayout(kitCentred(_buttons));
}

OrgFormControllers OrgCardDialog::values() const
{
    // Starting from `_hidden` carries along what has no field, such as the phone and e-mail lists;
    // an empty object would drop them from the save.
    OrgFormControllers v = _hidden;
    const auto text = [this](const char* name) { return _fields.value(QString::fromLatin1(name))->text(); };
    v.inn = text("inn");
    v.ogrn = text("ogrn");
    v.kpp = text("kpp");
    v.fullName = text("fullName");
    v.shortName = text("shortName");
    v.managementPost = text("managementPost");
    v.managementFullName = text("managementFullName");
    v.managementShortName = text("managementShortName");
    v.addressFull = text("addressFull");
    v.actualAddress = text("actualAddress");
    v.branchCount = text("branchCount");
    v.ogrnDate = text("ogrnDate");
    v.registrationDate = text("registrationDate");
    return v;
}

void OrgCardDialog::fill(const OrgFormControllers& v)
{
    // Replaces the values without a field too, so the contact lists of `v` take effect although
    // nothing on the card shows them. `_opened` is not touched.
    _hidden = v;
    const auto set = [this](const char* name, const QString& t) { _fields.value(QString::fromLatin1(name))->setText(t); };
    set("inn", v.inn);
    set("ogrn", v.ogrn);
    set("kpp", v.kpp);
    set("fullName", v.fullName);
    set("shortName", v.shortName);
    set("managementPost", v.managementPost);
    set("managementFullName", v.managementFullName);
    set("managementShortName", v.managementShortName);
    set("addressFull", v.addressFull);
    set("actualAddress", v.actualAddress);
    set("branchCount", v.branchCount);
    set("ogrnDate", v.ogrnDate);
    set("registrationDate", v.registrationDate);
}

QCoro::Task<void> OrgCardDialog::doRefresh(QString inn)
{
    // A second request is ignored while one is out, so two answers cannot fill the fields in turn.
    if (_refreshing || !_callbacks.onFetchOrgData) {
        co_return;
    }
    QPointer<OrgCardDialog> self(this);
    _refreshing = true;
    _refreshButton->hide();
    _refreshRing->show();
    // The copy keeps the callback alive for the whole request even if the card and its
    // `_callbacks` are deleted meanwhile.
    const auto onFetchOrgData = _callbacks.onFetchOrgData;
    auto request = onFetchOrgData(inn);
    const std::optional<Org> result = co_await std::move(request);
    // After a deletion neither the flag nor the widgets exist any more, so nothing below may run.
    if (!self) {
        co_return;
    }
    // None: the callback has said why (a refusal, a failure, a registry
    // that does not know the INN); the fields keep their values.
    if (result) {
        // Overwrites every field, including what the user has typed and not saved.
        fill(OrgFormControllers::fromOrg(*result));
    }
    _refreshing = false;
    _refreshRing->hide();
    _refreshButton->show();
}

QCoro::Task<void> OrgCardDialog::doSave()
{
    if (_saving || !_callbacks.onSave) {
        co_return;
    }
    // Invalid requisites are not saved: every field shows its message.
    bool valid = true;
    // validateNow() stands before `&& valid` on purpose: the other way round, the first unfit
    // field would make the rest skip their check, and only one message would appear.
    for (DirStyledField* f : std::as_const(_fields)) {
        valid = f->validateNow() && valid;
    }
    if (!valid) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("admin_org_fix_fields"));
        co_return;
    }
    QPointer<OrgCardDialog> self(this);
    // No suspension lies between the test of `_saving` and this line, so a second click or submit
    // cannot slip in between.
    _saving = true;
    _buttons->setBusy(true);
    // Bank accounts, branches and the created and updated times cannot be edited in the form, so
    // they are passed on from the opened record.
    const Org edited = values().toOrg(_opened.bankAccounts, _opened.branches, _opened.createdAt, _opened.ogrnDate,
                                      _opened.registrationDate, _opened.updatedAt);
    // A copy: the card, and the callback with it, may be deleted while the
    // save is out.
    const auto onSave = _callbacks.onSave;
    auto request = onSave(edited);
    const bool ok = co_await std::move(request);
    if (!self) {
        co_return;
    }
    // Released whatever the outcome: after a false answer the card stays open with the user's
    // values and can be saved again.
    _saving = false;
    _buttons->setBusy(false);
    if (ok) {
        accept();
    }
}

QCoro::Task<void> OrgCardDialog::openPhones()
{
    // Not a coroutine itself: it hands on the task of openContacts(), and the two member pointers
    // pick which list is meant.
    return openContacts(_callbacks.onOpenPhones, &OrgFormControllers::phones, &Org::phones);
}

QCoro::Task<void> OrgCardDialog::openEmails()
{
    return openContacts(_callbacks.onOpenEmails, &OrgFormControllers::emails, &Org::emails);
}

// `hidden` points to the list as one joined text and `opened` to the same list in the record, so
// both must name the same kind of contact. `open` comes by value and thus lives in the coroutine's
// frame, independent of the card.
QCoro::Task<void> OrgCardDialog::openContacts(ContactsOpener open, QString OrgFormControllers::*hidden,
                                              std::optional<QStringList> Org::*opened)
{
    if (!open) {
        co_return;
    }
    QPointer<OrgCardDialog> self(this);
    Org current = _opened;
    // Taken from `_hidden` because a refresh replaces only that, leaving the list in `_opened`
    // older. The other values passed are those of `_opened`, so text typed in the fields and not
    // yet saved does not reach the dialog.
    current.*opened = OrgFormControllers::_splitList(_hidden.*hidden);
    auto dialog = open(this, current);
    const std::optional<QStringList> list = co_await std::move(dialog);
    // nullopt means the list is not known and changes nothing, while an empty list does clear the
    // stored one.
    if (self && list) {
        // Two entries "1" and "2" are kept as "1, 2", the form that the split above takes apart
        // the next time. Both copies are updated, `_hidden` for the next save and `_opened` for
        // the record passed to later dialogs.
        _hidden.*hidden = list->join(QStringLiteral(", "));
        _opened.*opened = *list;
    }
}

QCoro::Task<void> OrgCardDialog::openBranches()
{
    if (!_callbacks.onOpenBranches) {
        co_return;
    }
    QPointer<OrgCardDialog> self(this);
    const auto onOpenBranches = _callbacks.onOpenBranches;
    // The record's count is passed, not the field's text, so a number typed and not saved is left
    // out; an unknown count goes as 0.
    auto dialog = onOpenBranches(this, _opened.inn, _opened.branchCount.value_or(0));
    const std::optional<int> count = co_await std::move(dialog);
    if (self && count) {
        // The number is kept in three places that have to agree: the record for the next opening,
        // `_hidden` as text, and the field that values() reads. A count of 3 becomes "3" in the
        // field, in place of anything typed there.
        _opened.branchCount = *count;
        _hidden.branchCount = QString::number(*count);
        _fields.value(QStringLiteral("branchCount"))->setText(_hidden.branchCount);
    }
}

#include "moc_org_card_dialog.cpp"
