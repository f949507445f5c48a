/*
 * Lists one organisation's bank accounts or branches page by page, with a filter, and edits a
 * single record in a second form dialog. Everything shown comes from loadPage, which fills the
 * records and the paging state and then lets redraw rebuild the widgets from them; a generation
 * number makes late replies harmless. Adding or editing runs the form, and a change it reports
 * reloads the first page. The form checks its fields, calls the matching callback and shows the
 * outcome in a message scope taken before the request. Both dialogs check that they still exist
 * after a wait before touching their members.
 */
#include "screens/shared/directory/org_records_dialog.h"

#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/russian_org_validators.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using RecordKind = OrgRecordsDialog::Kind;
// Records asked for per request: 45 records would come as pages of 20, 20 and 5.
constexpr int kPageSize = 20;

FormModalTemplateOptions recordListOptions(RecordKind kind)
{
    return dirListDialogOptions(kind == RecordKind::bankAccounts ? TR_KEY("admin_org_bank_accounts")
                                                           : TR_KEY("admin_org_branches"));
}

FormModalTemplateOptions recordFormOptions(RecordKind kind, bool editing)
{
    const QString title = kind == RecordKind::bankAccounts
                              ? (editing ? TR_KEY("admin_edit_bank_account_title")
                                         : TR_KEY("admin_create_bank_account_title"))
                              : (editing ? TR_KEY("admin_edit_branch_title") : TR_KEY("admin_create_branch_title"));
    return dirFormDialogOptions(title, 420, 520, 460);
}

// The first line is a headline that is never blank, and the labelled lines follow only for values
// that are present. A bank account without a bank name has its settlement number as the headline
// and again in the labelled line; with neither it shows a dash.
QString rowText(RecordKind kind, const OrgRecord& r)
{
    // A missing and an empty value both give an empty string, which the callers leave out, so no
    // label stands without a value.
    const auto line = [](const QString& key, const std::optional<QString>& v) {
        return v && !v->isEmpty() ? kitTranslate(key) + QStringLiteral(": ") + *v : QString();
    };
    QStringList lines;
    if (kind == RecordKind::bankAccounts) {
        const OrgBankAccount& a = r.account;
        lines << (a.bankName && !a.bankName->isEmpty()               ? *a.bankName
                  : a.settlementAccount && !a.settlementAccount->isEmpty() ? *a.settlementAccount
                                                                       : QStringLiteral("—"));
        for (const QString& l : {line(TR_KEY("admin_org_settlement_account"), a.settlementAccount), line(TR_KEY("admin_org_bik"), a.bik),
                                 line(TR_KEY("admin_org_correspondent_account"), a.correspondentAccount)}) {
            if (!l.isEmpty()) {
                lines << l;
            }
        }
    } else {
        const OrgBranch& b = r.branch;
        lines << (b.addressFull && !b.addressFull->isEmpty() ? *b.addressFull : QStringLiteral("—"));
        const QString kpp = line(TR_KEY("admin_org_kpp"), b.kpp);
        if (!kpp.isEmpty()) {
            lines << kpp;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Whom what the form says of a change concerns, taken as it starts.
AppMessageScope recordChangeScope(const OrgRecordsDialog::Callbacks& callbacks)
{
    // The scope callback is optional; without it the sign-in messages' scope is used.
    return callbacks.outcomeScope ? callbacks.outcomeScope() : SessionScope::signInMessages();
}

// Blank input becomes no value, so an emptied optional field is sent as absent and not as an empty
// string: "  " gives nothing, " 12 " gives "12".
std::optional<QString> orNone(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Builds the widgets and their connections, draws the state before loading, and leaves the first
// request to the event loop. The count handed in serves as the total until a reply brings the real
// one: with 7 the counter starts as "0 / 7".
OrgRecordsDialog::OrgRecordsDialog(QWidget* context, Kind kind, QString inn, int initialCount, Callbacks callbacks)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), recordListOptions(kind))
    , _kind(kind)
    , _inn(std::move(inn))
    , _callbacks(std::move(callbacks))
    , _total(initialCount)
{
    setObjectName(kind == Kind::bankAccounts ? QStringLiteral("OrgBankAccountsDialog") : QStringLiteral("OrgBranchesDialog"));
    // The cast holds because the initialiser above passes a FormSubmitScope as the body.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<OrgRecordsDialog> self(this);
    // Submitting in this dialog opens the form for a new record, the same as the footer's add
    // button.
    scope->setOnSubmit([self] { if (self) detachTask(self->doAdd()); });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(12);

    auto* searchRow = new QHBoxLayout;
    _edit = new QLineEdit;
    _edit->setObjectName(QStringLiteral("recordsFilter"));
    _edit->setPlaceholderText(kitTranslate(TR_KEY("filter")));
    _edit->setClearButtonEnabled(true);
    _edit->setMinimumHeight(48);
    _edit->addAction(kitGlyphIcon(KitGlyph::search, kitWithAlpha(KitPalette::current().onSurface, 153)),
                     QLineEdit::LeadingPosition);
    searchRow->addWidget(_edit, 1);
    _ring = new KitProgressRing(16, 2);
    searchRow->addWidget(_ring);
    _counter = MyText::data(QString(), MyTextType::bodySmall);
    _counter->setObjectName(QStringLiteral("recordsCounter"));
    _counter->setMuted(true);
    _counter->setFontWeight(600);
    searchRow->addWidget(_counter);
    column->addLayout(searchRow);

    auto* bodyBox = new QWidget;
    // The list, the empty text and the failure box share this space and redraw shows one of them
    // at a time; the fixed height keeps the dialog from jumping between them.
    bodyBox->setFixedHeight(340);
    auto* bodyColumn = kitBareColumn(bodyBox);
    _list = new QListWidget;
    _list->setIconSize(QSize(20, 20));
    _list->setSpacing(4);
    bodyColumn->addWidget(_list, 1);
    _empty = new MyText(QString());
    _empty->setMuted(true);
    _empty->setTextAlign(Qt::AlignCenter);
    bodyColumn->addWidget(_empty, 1);
    // A failed first page: what failed, and the way to ask again.
    _failureBox = new QWidget;
    auto* failureColumn = kitBareColumn(_failureBox);
    failureColumn->addStretch(1);
    _failure = MyText::data(QString());
    _failure->setObjectName(QStringLiteral("recordsFailure"));
    _failure->setTextAlign(Qt::AlignCenter);
    failureColumn->addWidget(_failure);
    // Asks for the first page again with the search in effect, not with text typed since then.
    auto* refresh = new FormTextActionButton(dirButtonLabel(TR_KEY("refresh"), kDirPrimary), [self] {
        if (self) {
            detachTask(self->loadPage(1, self->_search, true));
        }
    });
    refresh->setObjectName(QStringLiteral("recordsRefresh"));
    failureColumn->addLayout(kitCentred(refresh));
    failureColumn->addStretch(1);
    bodyColumn->addWidget(_failureBox, 1);
    column->addWidget(bodyBox);
    column->addWidget(dirListFooter([self] { if (self) detachTask(self->doAdd()); },
                                    [self] { if (self) self->reject(); }));

    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    // Each edit restarts these 400 ms, so a quickly typed word leads to one request and not one
    // per letter.
    _timer->setInterval(400);
    connect(_timer, &QTimer::timeout, this, [this] {
        // The search in effect is stored apart from the field's text, so that later pages are
        // asked for with the same filter as the first.
        _search = _edit->text().trimmed();
        detachTask(loadPage(1, _search, true));
    });
    connect(_edit, &QLineEdit::textEdited, this, [this] { _timer->start(); });
    connect(_edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Emptying the field drops the filter at once. The test of the stored search avoids a
        // reload when no filter was in effect, and stopping the timer avoids a second one for the
        // same text.
        if (t.isEmpty() && !_search.isEmpty()) { // the clear button
            _timer->stop();
            _search.clear();
            detachTask(loadPage(1, QString(), true));
        }
    });
    // The row number serves as the index into the records, which works because redraw adds one row
    // per record in the same order and puts the loader row last.
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { detachTask(editAt(_list->row(item))); });
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    // A search still waiting for its delay must not start a request once the dialog has closed.
    connect(this, &QDialog::finished, _timer, &QTimer::stop);
    redraw();
    // Starts the first load after the constructor has returned, when the event loop next runs.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            detachTask(self->loadPage(1, self->_search, true));
        }
    });
}

// Estimates how far down the list the user has come, over the total. With the scroll bar at 0 and
// a viewport height of 340, 340 / 72 cuts down to 4, so 45 records give "4 / 45".
QString OrgRecordsDialog::counterText() const
{
    int visible = 0;
    if (!_items.isEmpty()) {
        const QScrollBar* bar = _list->verticalScrollBar();
        visible = int((bar->value() + _list->viewport()->height()) / 72);
        // At least 1 and at most the number of loaded records: with 3 loaded, an estimate of 4
        // shows as 3.
        visible = std::clamp(visible, 1, int(_items.size()));
    }
    return QString::number(visible) + QStringLiteral(" / ") + QString::number(_total);
}

// Loads one page and redraws before and after. A reset drops the rows and replaces them with the
// reply; otherwise the reply is appended. Errors end here: they are stored as text for redraw and
// do not reach the caller.
QCoro::Task<void> OrgRecordsDialog::loadPage(int page, QString search, bool reset)
{
    if (!_callbacks.onList) {
        co_return;
    }
    // A newer search or reload supersedes a running request; a next page
    // waits for the running one.
    if (_loading && !reset) {
        co_return;
    }
    // Each request remembers its own number. If a search raises the counter from 4 to 5 while
    // request 4 is running, the reply to 4 no longer matches and is dropped.
    const quint64 generation = ++_generation;
    QPointer<OrgRecordsDialog> self(this);
    _loading = true;
    _failed = false;
    if (reset) {
        _items.clear();
    }
    redraw();
    try {
        // The function is copied into the coroutine's frame, so it outlives the dialog if the
        // dialog is destroyed during the request.
        const auto onList = _callbacks.onList;
        // An empty search is sent as no search at all.
        auto request = onList(_inn, page, kPageSize, search.isEmpty() ? std::nullopt : std::optional<QString>(search));
        const Page reply = co_await std::move(request);
        // The existence check must come first, since the generation is a member. A superseded
        // request also leaves the loading flag alone: it now belongs to the newer one.
        if (!self || generation != _generation) {
            co_return;
        }
        if (reset) {
            _items = reply.items;
        } else {
            _items += reply.items;
        }
        // The page number is taken from a successful reply only. If page 3 fails, it stays at 2
        // and the retry asks for 3 again.
        _page = reply.page;
        _pages = reply.totalPages;
        _total = reply.total;
    } catch (...) {
        // A failure of a superseded request is dropped like its reply, so an old error cannot
        // cover newer results.
        if (!self || generation != _generation) {
            co_return;
        }
        _failed = true;
        _failureText = AppMessageResolver::instance().resolveError(std::current_exception()).text;
    }
    _loading = false;
    // Set after a failure too: it means that the first request has been answered, not that there
    // are records.
    _loaded = true;
    redraw();
}

// Rebuilds all that is shown from the paging state, so that state must be set before the call. The
// list needs records, the failure box needs a failed load without records, and the empty text
// takes the remaining cases.
void OrgRecordsDialog::redraw()
{
    _ring->setVisible(_loading);
    // Rebuilt rows keep the place the user scrolled to.
    const int scrolled = _list->verticalScrollBar()->value();
    _list->clear();
    const QIcon icon = kitGlyphIcon(_kind == Kind::bankAccounts ? KitGlyphs::landmark : KitGlyphs::gitBranch);
    for (const OrgRecord& r : std::as_const(_items)) {
        new QListWidgetItem(icon, rowText(_kind, r), _list);
    }
    // The extra row stands for the next page: a progress ring while more pages remain, or the
    // error with a retry. A failure with no records at all uses the failure box instead.
    if (_loaded && !_items.isEmpty() && (_page < _pages || _failed)) {
        addLoaderRow();
    }
    _list->verticalScrollBar()->setValue(scrolled);
    const bool showList = _loaded && !_items.isEmpty();
    const bool showFailure = _loaded && !_loading && _failed && _items.isEmpty();
    _list->setVisible(showList);
    _failureBox->setVisible(showFailure);
    _failure->setText(_failureText);
    _empty->setVisible(!showList && !showFailure);
    // Before the first answer the text stays blank, so the dialog does not claim that there are no
    // records while it does not know yet.
    if (!_loaded) {
        _empty->setText(QString());
    } else if (!_search.isEmpty()) {
        _empty->setText(TR_KEY("admin_org_not_found"));
    } else {
        _empty->setText(_kind == Kind::bankAccounts ? TR_KEY("admin_org_no_bank_accounts") : TR_KEY("admin_org_no_branches"));
    }
    // Comes last because the counter reads the scroll bar, which the rebuilt rows and the restored
    // position have changed.
    _counter->setText(counterText());
}

void OrgRecordsDialog::addLoaderRow()
{
    auto* item = new QListWidgetItem(_list);
    // Without flags the row can be neither selected nor enabled, as there is no record behind it.
    item->setFlags(Qt::NoItemFlags);
    // The mark by which hasLoaderRow tells this row from the records, which carry no such data.
    item->setData(Qt::UserRole, true);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    line->addStretch(1);
    if (_failed && !_loading) {
        // The next page failed: what failed, and a retry of that page.
        auto* text = MyText::data(_failureText, MyTextType::bodySmall);
        text->setMuted(true);
        line->addWidget(text);
        QPointer<OrgRecordsDialog> self(this);
        // Queued: the reload rebuilds the rows, this button's row with them.
        auto* retry = new FormTextActionButton(dirButtonLabel(TR_KEY("table_retry"), kDirPrimary), [self] {
            // The queued call is tied to the dialog and is dropped if the dialog is destroyed
            // first. The page number is read when the call runs, not when the button was made.
            QMetaObject::invokeMethod(
                self, [self] { detachTask(self->loadPage(self->_page + 1, self->_search, false)); }, Qt::QueuedConnection);
        });
        retry->setObjectName(QStringLiteral("recordsRetry"));
        line->addWidget(retry);
    } else {
        line->addWidget(new KitProgressRing(24, 2));
    }
    line->addStretch(1);
    // An item does not take its size from the widget placed in it, so the hint is passed on, after
    // the row has its full content.
    item->setSizeHint(row->sizeHint());
    _list->setItemWidget(item, row);
}

bool OrgRecordsDialog::hasLoaderRow() const
{
    const int n = _list->count();
    // Looking at the last row is enough, because redraw adds the loader row after the records.
    return n > 0 && _list->item(n - 1)->data(Qt::UserRole).toBool();
}

// Updates the counter and asks for the next page shortly before the end. With a maximum of 900 and
// the bar at 820, 80 remain, which is under 100, so the page after the current one is loaded if
// there is one.
void OrgRecordsDialog::onScrolled()
{
    _counter->setText(counterText());
    const QScrollBar* bar = _list->verticalScrollBar();
    const double remaining = std::max(0, bar->maximum() - bar->value());
    if (remaining < 100 && _page < _pages && !_loading) {
        detachTask(loadPage(_page + 1, _search, false));
    }
}

// An absent record makes the form create a new one. After a change the list starts again from page
// 1 with the same filter, since the new record's place is decided by the service.
QCoro::Task<void> OrgRecordsDialog::doAdd()
{
    QPointer<OrgRecordsDialog> self(this);
    auto form = OrgRecordFormDialog::run(this, _kind, _inn, std::nullopt, _callbacks);
    const bool changed = co_await std::move(form);
    if (self && changed) {
        co_await loadPage(1, _search, true);
    }
}

QCoro::Task<void> OrgRecordsDialog::editAt(int index)
{
    // The upper bound also refuses the loader row, whose index equals the number of records.
    if (index < 0 || index >= _items.size()) {
        co_return;
    }
    QPointer<OrgRecordsDialog> self(this);
    // The form receives its own copy of the record, so a reload of the list behind it does not
    // change what is being edited.
    auto form = OrgRecordFormDialog::run(this, _kind, _inn, _items.at(index), _callbacks);
    const bool changed = co_await std::move(form);
    if (self && changed) {
        co_await loadPage(1, _search, true);
    }
}

// Builds the fields for the kind, filled from the existing record or blank for a new one. The base
// class is initialised before the members, so the title can still ask whether there is an existing
// record before that record is moved into its member.
OrgRecordFormDialog::OrgRecordFormDialog(QWidget* context, RecordKind kind, QString inn, std::optional<OrgRecord> existing,
                                         OrgRecordsDialog::Callbacks callbacks)
    : FormModalTemplate(context, new QWidget, recordFormOptions(kind, existing.has_value()))
    , _kind(kind)
    , _inn(std::move(inn))
    , _existing(std::move(existing))
    , _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("OrgRecordFormDialog"));
    auto* column = kitBareColumn(body());
    column->setSpacing(12);
    // The object name doubles as the key by which checkedRecord finds the field again, so a name
    // changed here must be changed there too.
    const auto add = [&](const char* name, const QString& label, const std::optional<QString>& value,
                         DirStyledField::Options options) {
        auto* f = new DirStyledField(label, value.value_or(QString()), std::move(options));
        f->setObjectName(QString::fromLatin1(name));
        _fields << f;
        column->addWidget(f);
    };
    // Adapts a validator that takes an optional string to the plain string that the field hands
    // over.
    const auto rule = [](std::optional<QString> (*r)(const std::optional<QString>&)) {
        return [r](const QString& t) { return r(t); };
    };
    std::optional<QDateTime> created, updated;
    if (kind == RecordKind::bankAccounts) {
        const OrgBankAccount a = _existing ? _existing->account : OrgBankAccount{};
        add("settlementAccount", kitTranslate(TR_KEY("admin_org_settlement_account")) + QStringLiteral(" *"), a.settlementAccount,
            {.digitsOnly = true, .validator = rule(&RussianOrgValidators::validateSettlementAccount),
             .hint = kitTranslate(TR_KEY("admin_org_settlement_account"))});
        add("bankName", kitTranslate(TR_KEY("admin_org_bank_name")), a.bankName, {});
        add("bik", kitTranslate(TR_KEY("admin_org_bik")), a.bik,
            {.digitsOnly = true, .validator = rule(&RussianOrgValidators::validateBik)});
        add("correspondentAccount", kitTranslate(TR_KEY("admin_org_correspondent_account")), a.correspondentAccount,
            {.digitsOnly = true, .validator = rule(&RussianOrgValidators::validateCorrespondentAccount)});
        // Optional for a bank account: the rule is used without the required check that a branch
        // adds below.
        add("kpp", kitTranslate(TR_KEY("admin_org_kpp")), a.kpp,
            {.digitsOnly = true, .validator = rule(&RussianOrgValidators::validateKpp)});
        created = a.createdAt;
        updated = a.updatedAt;
    } else {
        const OrgBranch b = _existing ? _existing->branch : OrgBranch{};
        const QString caption = kitTranslate(TR_KEY("admin_org_kpp"));
        // A branch must have a KPP, as it is later found by it, so the required check is combined
        // with the check of the number itself.
        auto both = RussianOrgValidators::combine(
            {[caption](const std::optional<QString>& t) { return RussianOrgValidators::validateRequired(t, caption); },
             &RussianOrgValidators::validateKpp});
        add("kpp", caption + QStringLiteral(" *"), b.kpp,
            {.digitsOnly = true, .validator = [both](const QString& t) { return both(t); }, .hint = caption});
        add("addressFull", kitTranslate(TR_KEY("admin_org_full_address")), b.addressFull, {});
        created = b.createdAt;
        updated = b.updatedAt;
    }
    // A new record has no dates, and an existing one may have just one of them; the heading
    // appears only if a date will follow it.
    if (_existing && (created || updated)) {
        column->addWidget(dirSectionHeader(TR_KEY("admin_org_date_reg")));
        if (created) {
            column->addWidget(dirReadonlyDateField(TR_KEY("admin_org_created"), created));
        }
        if (updated) {
            column->addWidget(dirReadonlyDateField(TR_KEY("admin_org_updated"), updated));
        }
    }
    QPointer<OrgRecordFormDialog> self(this);
    _buttons = new DirSaveCancelPair([self] { if (self) detachTask(self->doSubmit()); },
                                     [self] { if (self) self->reject(); });
    column->addWidget(_buttons);
    // The key the service would be asked to delete by. A record stored without it gets no delete
    // button, because there would be nothing to name it with.
    const QString storedId = !_existing ? QString()
                             : kind == RecordKind::bankAccounts ? _existing->account.settlementAccount.value_or(QString())
                                                          : _existing->branch.kpp.value_or(QString());
    if (_existing && _callbacks.onDelete && !storedId.isEmpty()) {
        auto* del = new FormTextActionButton(dirButtonLabel(TR_KEY("delete"), kDirDanger), [self] {
            if (self && !self->_saving) {
                detachTask(self->doDelete());
            }
        });
        del->setObjectName(QStringLiteral("deleteButton"));
        // Stays null for a new record and where deleting is not offered, which is why setSaving
        // tests it.
        _delete = del;
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(del);
        column->addLayout(row);
    }
}

// Shows the form and completes with whether something was saved or deleted; a cancelled form gives
// false.
QCoro::Task<bool> OrgRecordFormDialog::run(QWidget* context, RecordKind kind, QString inn, std::optional<OrgRecord> existing,
                                           OrgRecordsDialog::Callbacks callbacks)
{
    auto* dialog = new OrgRecordFormDialog(context, kind, std::move(inn), std::move(existing), std::move(callbacks));
    bool saved = false;
    // The result is read as the dialog finishes, while it certainly exists, and not after the
    // wait, when it may be gone. The flag written by reference lives in this coroutine's frame,
    // which is still suspended then.
    connect(dialog, &QDialog::finished, dialog, [dialog, &saved] { saved = dialog->saved(); });
    co_await KitDialogRunner::run(dialog);
    co_return saved;
}

// Gives null for a name the current kind does not have. checkedRecord uses the result without a
// test, so it may ask only for names that the constructor added for that kind.
DirStyledField* OrgRecordFormDialog::field(const QString& name) const
{
    for (DirStyledField* f : _fields) {
        if (f->objectName() == name) {
            return f;
        }
    }
    return nullptr;
}

// Builds the record from the trimmed fields, or gives nothing and the key of the first rule
// broken. Lengths are tested first, in the order of the tests below, and the fields' own errors
// last.
std::optional<OrgRecord> OrgRecordFormDialog::checkedRecord(QString* errorKey) const
{
    const auto text = [this](const char* name) { return field(QString::fromLatin1(name))->text().trimmed(); };
    const auto fail = [errorKey](const QString& key) {
        // The caller may pass null if it does not need the reason.
        if (errorKey) {
            *errorKey = key;
        }
        return std::nullopt;
    };
    OrgRecord r;
    if (_kind == RecordKind::bankAccounts) {
        const QString s = text("settlementAccount");
        const QString b = text("bik");
        const QString c = text("correspondentAccount");
        const QString k = text("kpp");
        // The settlement account is required: an empty field has length 0 and is refused just like
        // one of 19 digits.
        if (s.size() != 20) {
            return fail(TR_KEY("admin_bank_account_settlement_invalid"));
        }
        // Optional: an empty value passes, but a started one must be complete, so 5 digits are
        // refused. The two tests below work the same way.
        if (!b.isEmpty() && b.size() != 9) {
            return fail(TR_KEY("admin_bank_account_bik_invalid"));
        }
        if (!c.isEmpty() && c.size() != 20) {
            return fail(TR_KEY("admin_bank_account_correspondent_invalid"));
        }
        if (!k.isEmpty() && k.size() != 9) {
            return fail(TR_KEY("admin_branch_kpp_invalid"));
        }
        r.account.settlementAccount = s;
        r.account.bankName = orNone(text("bankName"));
        r.account.bik = orNone(b);
        r.account.correspondentAccount = orNone(c);
        r.account.kpp = orNone(k);
    } else {
        const QString k = text("kpp");
        // Unlike the bank account's KPP, an empty one is refused here.
        if (k.size() != 9) {
            return fail(TR_KEY("admin_branch_kpp_invalid"));
        }
        r.branch.kpp = k;
        r.branch.addressFull = orNone(text("addressFull"));
    }
    // Of the right length but not all digits: its field says why.
    for (const DirStyledField* f : _fields) {
        if (f->currentError()) {
            return fail(TR_KEY("admin_org_fix_fields"));
        }
    }
    return r;
}

// Locks the buttons for the length of a request; the flag also turns away a submit or delete that
// does not come through a disabled button.
void OrgRecordFormDialog::setSaving(bool saving)
{
    _saving = saving;
    _buttons->setBusy(saving);
    if (_delete) {
        _delete->setEnabled(!saving);
    }
}

// Checks the fields, then updates the existing record or creates a new one. Success closes the
// form with a positive result; a failure shows its message and unlocks the form with the typed
// values kept.
QCoro::Task<void> OrgRecordFormDialog::doSubmit()
{
    if (_saving) {
        co_return;
    }
    QString errorKey;
    const std::optional<OrgRecord> record = checkedRecord(&errorKey);
    if (!record) {
        // Each refused field says why beneath it, also one never touched.
        for (DirStyledField* f : std::as_const(_fields)) {
            f->validateNow();
        }
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, errorKey);
        co_return;
    }
    QPointer<OrgRecordFormDialog> self(this);
    // Its outcome is said to its user whatever becomes of the form.
    const AppMessageScope said = recordChangeScope(_callbacks);
    setSaving(true);
    const bool bank = _kind == RecordKind::bankAccounts;
    try {
        if (_existing) {
            // Copied into the frame, because the form and its callbacks may be destroyed while the
            // request is running.
            const auto onUpdate = _callbacks.onUpdate;
            auto call = onUpdate(_inn, *record);
            co_await std::move(call);
            // Entered after the wait, so the scope covers the message alone and is not held while
            // the coroutine is suspended.
            const AppMessageScopeGuard within(said);
            dirShowInfo(bank ? TR_KEY("admin_org_bank_account_updated") : TR_KEY("admin_org_branch_updated"));
        } else {
            const auto onCreate = _callbacks.onCreate;
            auto call = onCreate(_inn, *record);
            co_await std::move(call);
            const AppMessageScopeGuard within(said);
            dirShowInfo(bank ? TR_KEY("admin_org_bank_account_created") : TR_KEY("admin_org_branch_created"));
        }
        if (self) {
            // Must be set before accept, which emits the finished signal where run reads the
            // result.
            _result = true;
            accept();
        }
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
        // The message above is shown even if the form is gone; only the unlocking needs it.
        if (self) {
            setSaving(false);
        }
    }
}

// Asks for confirmation, then deletes the stored record. It ends like a save, with a positive
// result, so the list behind reloads and the deleted row disappears.
QCoro::Task<void> OrgRecordFormDialog::doDelete()
{
    if (!_existing || !_callbacks.onDelete) {
        co_return;
    }
    QPointer<OrgRecordFormDialog> self(this);
    // Its outcome is said to its user whatever becomes of the form.
    const AppMessageScope said = recordChangeScope(_callbacks);
    const bool bank = _kind == RecordKind::bankAccounts;
    auto ask = showDeleteConfirmDialog(this, kitTranslate(bank ? TR_KEY("admin_delete_bank_account_title") : TR_KEY("admin_delete_branch_title")),
                                       kitTranslate(bank ? TR_KEY("admin_delete_bank_account_warning") : TR_KEY("admin_delete_branch_warning")));
    const bool confirmed = co_await std::move(ask);
    // The form may have been closed while the question was open; its members are not read until
    // this check has passed.
    if (!self || !confirmed) {
        co_return;
    }
    // By the number or KPP the record was loaded with, not the edited field.
    const QString id = bank ? _existing->account.settlementAccount.value_or(QString()) : _existing->branch.kpp.value_or(QString());
    // The form is locked only after the confirmation, so declining leaves it as it was.
    setSaving(true);
    try {
        const auto onDelete = _callbacks.onDelete;
        auto call = onDelete(_inn, id);
        co_await std::move(call);
        {
            // The inner block ends the message scope before the form is accepted, so whatever
            // reacts to the closing runs outside it.
            const AppMessageScopeGuard within(said);
            dirShowInfo(bank ? TR_KEY("admin_org_bank_account_deleted") : TR_KEY("admin_org_branch_deleted"));
        }
        if (self) {
            _result = true;
            accept();
        }
    } catch (...) {
        // A failed delete shows its message; the form stays open.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), ERR_KEY("root.update_org.failed"));
        if (self) {
            setSaving(false);
        }
    }
}

#include "moc_org_records_dialog.cpp"
