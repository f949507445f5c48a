/*
 * Shows an organisation list page with its toolbar, table and create button, and runs the dialogs
 * that add, edit and delete organisations. Both constructors fill the options and the controller,
 * then call setUp, which builds the widgets and registers a toolbar view with the controller; from
 * then on rebuildToolbar redraws the buttons and the count from the controller's state. Clicks and
 * table callbacks start detached coroutines that open a dialog and pass its work to the
 * controller. The static callback builders hold the controller weakly, since a dialog's coroutine
 * may resume after the controller is gone.
 */
#include "screens/shared/directory/org_list_screen.h"

#include "app/controller_registry.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/directory/admin_orgs_table_box.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/confirm_list_delete.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// The object name is set here because the glyph button factory takes just the glyph, the tooltip
// and the colour; without a colour the factory's own default applies.
QToolButton* iconButton(char32_t glyph, const QString& tooltipKey, const QString& name,
                        std::optional<QColor> color = std::nullopt)
{
    QToolButton* b = kitGlyphToolButton(glyph, tooltipKey, std::move(color));
    b->setObjectName(name);
    return b;
}

// The controller's calls for one kind of an organisation's records (bank
// accounts, branches) and where a record of that kind sits in OrgRecord.
template <typename Item, typename Paged>
struct OrgRecordCalls
{
    // Pages and limits pass straight through from the dialog; an absent search means no filter.
    QCoro::Task<Paged> (OrgListController::*list)(QString inn, int page, int limit, std::optional<QString> search);
    QCoro::Task<QString> (OrgListController::*create)(QString inn, Item item);
    QCoro::Task<QString> (OrgListController::*update)(QString inn, Item item);
    // The id is what the records form sends for the stored record: the settlement account number
    // of a bank account, or the KPP of a branch.
    QCoro::Task<QString> (OrgListController::*remove)(QString inn, QString id);
    // Points at the member of OrgRecord that holds this kind, so the same code can read and write
    // either the account or the branch.
    Item OrgRecord::*field;
};

// The records dialog's callbacks over those calls (but its outcome scope);
// each does nothing once the controller is gone.
template <typename Item, typename Paged>
OrgRecordsDialog::Callbacks orgRecordCallbacks(QPointer<OrgListController> c, OrgRecordCalls<Item, Paged> calls)
{
    using Calls = OrgRecordCalls<Item, Paged>;
    OrgRecordsDialog::Callbacks r;
    // The outer lambda copies its captures into the parameters of an inner coroutine lambda that
    // captures nothing. Parameters are kept in the coroutine frame, while captures stay in the
    // closure object and would dangle if that object died while the call was suspended. The other
    // callbacks here follow the same pattern.
    r.onList = [c, calls](QString i, int page, int limit, std::optional<QString> search) {
        return [](QPointer<OrgListController> c, Calls calls, QString i, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<OrgRecordsDialog::Page> {
            if (!c) {
                // With no controller the dialog gets a page without records instead of an
                // exception, so it shows its empty state and not its failure box.
                co_return OrgRecordsDialog::Page{};
            }
            auto call = (c.data()->*calls.list)(i, page, limit, search);
            const Paged reply = co_await std::move(call);
            // The values follow the order of the page's fields: records, page number, total,
            // number of pages. The total is narrowed to int, and the records are filled in below.
            OrgRecordsDialog::Page out{{}, reply.page, int(reply.total), reply.totalPages};
            for (const Item& item : reply.items) {
                OrgRecord record;
                // Only the member for this kind is filled; the other one keeps its default value,
                // so a reader must go by the dialog's kind.
                record.*calls.field = item;
                out.items << record;
            }
            co_return out;
        }(c, calls, std::move(i), page, limit, std::move(search));
    };
    r.onCreate = [c, calls](QString i, OrgRecord rec) {
        return [](QPointer<OrgListController> c, Calls calls, QString i, OrgRecord rec) -> QCoro::Task<void> {
            if (c) {
                // The controller's call takes the plain account or branch, so the member is picked
                // out of the record here.
                auto call = (c.data()->*calls.create)(i, rec.*calls.field);
                co_await std::move(call);
            }
        }(c, calls, std::move(i), std::move(rec));
    };
    r.onUpdate = [c, calls](QString i, OrgRecord rec) {
        return [](QPointer<OrgListController> c, Calls calls, QString i, OrgRecord rec) -> QCoro::Task<void> {
            if (c) {
                auto call = (c.data()->*calls.update)(i, rec.*calls.field);
                co_await std::move(call);
            }
        }(c, calls, std::move(i), std::move(rec));
    };
    r.onDelete = [c, calls](QString i, QString id) {
        return [](QPointer<OrgListController> c, Calls calls, QString i, QString id) -> QCoro::Task<void> {
            if (c) {
                auto call = (c.data()->*calls.remove)(i, id);
                co_await std::move(call);
            }
        }(c, calls, std::move(i), std::move(id));
    };
    return r;
}

} // namespace

// The stand-alone page makes its own controller and puts it into the registry. The keys must be
// set before setUp, which reads the options while it builds the page.
OrgListScreen::OrgListScreen(QWidget* parent)
    : ListScreen(parent)
{
    _controller = ControllerRegistry::instance().put(new OrgListController);
    _options.titleKey = TR_KEY("admin_orgs");
    _options.deleteWarningKey = TR_KEY("admin_delete_org_warning");
    setUp();
}

// For a derived page: the caller brings the controller, already registered, and the options, so
// nothing is registered here.
OrgListScreen::OrgListScreen(OrgListController* controller, Options options, QWidget* parent)
    : ListScreen(parent)
    , _options(std::move(options))
{
    _controller = controller;
    setUp();
}

// Builds the page once. The order matters at the end: every widget that rebuildToolbar touches
// must exist before the view is registered and the first rebuild runs.
void OrgListScreen::setUp()
{
    setObjectName(_options.objectName);

    _headerRefresh = iconButton(KitGlyphs::refresh, TR_KEY("refresh"), QStringLiteral("orgListRefresh"));
    // The table box is created further down; the lambda reads the member at the click, when it is
    // already set.
    connect(_headerRefresh, &QToolButton::clicked, this, [this] { _box->restartPaging(); });

    auto* toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("orgListToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _selected = MyText::data(QString(), MyTextType::bodySmall);
    _selected->setObjectName(QStringLiteral("orgSelectedCount"));
    _selected->setFontWeight(600);
    _selectionRefresh = iconButton(KitGlyphs::refresh, TR_KEY("refresh"), QStringLiteral("orgSelectionRefresh"),
                                   QColor::fromRgb(0x43A047));
    _selectionDelete = iconButton(KitGlyphs::trash, TR_KEY("admin_bulk_delete"), QStringLiteral("orgSelectionDelete"),
                                  kitDestructiveColor);
    // A click handler cannot await, so the coroutine is detached and runs on by itself.
    connect(_selectionRefresh, &QToolButton::clicked, this, [this] { detachTask(_controller->refreshSelectedOrgs()); });
    connect(_selectionDelete, &QToolButton::clicked, this, [this] { detachTask(showDeleteSelectedOrgsDialog()); });
    row->addWidget(_selected);
    row->addWidget(_selectionRefresh);
    row->addWidget(_selectionDelete);
    // This comes after the button was added to the row, which gave it a parent. Showing a button
    // that has no parent would open it as a window of its own.
    _selectionRefresh->setVisible(_options.selectionRefresh);
    row->addStretch(1);

    // The table's callbacks hold the screen weakly and do nothing once it is destroyed.
    QPointer<OrgListScreen> self(this);
    AdminOrgsTableBox::Callbacks callbacks;
    // The row's organisation arrives by reference but is copied into the coroutine's by-value
    // parameter, so the dialog keeps its own copy when the table's rows change.
    callbacks.onEdit = [self](const Org& org) { if (self) detachTask(self->showEditOrgDialog(org)); };
    callbacks.onDelete = [self](const Org& org) { if (self) detachTask(self->showDeleteOrgDialog(org)); };
    // The option covers the refresh of a single row as well as the selection's button: without it
    // the callback stays empty.
    if (_options.selectionRefresh) {
        callbacks.onRefresh = [self](const Org& org) { if (self) detachTask(self->refreshOrg(org)); };
    }
    _box = new AdminOrgsTableBox(_controller, std::move(callbacks));

    _create = new QPushButton(kitGlyphIcon(KitGlyphs::plus, QColor(Qt::white)), kitTranslate(TR_KEY("admin_create_org_title")));
    _create->setObjectName(_options.createObjectName);
    _create->setCursor(Qt::PointingHandCursor);
    _create->setStyleSheet(QStringLiteral("QPushButton { background: #1E88E5; color: white; border-radius: 16px;"
                                          " padding: 10px 18px; font-weight: 600; }"
                                          "QPushButton:disabled { background: #90CAF9; }"));
    connect(_create, &QPushButton::clicked, this, [this] { detachTask(showCreateOrgDialog()); });
    // The caption was translated once when the button was made, so it has to be set again when the
    // mixin fires.
    new ThemeRebuildMixin(_create, [create = _create] { create->setText(kitTranslate(TR_KEY("admin_create_org_title"))); });
    // The selection count follows a change of language.
    new ThemeRebuildMixin(this, [this] { rebuildToolbar(); });

    // The create right is read once, while the page is built; the bulk right is read again at each
    // toolbar rebuild.
    const bool mayCreate = _controller->rights().allows(ListRights::Action::create);
    if (!mayCreate) {
        // No create button on the page (kept, hidden, for the toolbar's state).
        _create->setParent(this);
        // rebuildToolbar sets the button's enabled state without a null check, so the button must
        // exist for a user who may not create too. The screen as its parent keeps it owned though
        // it is on no layout.
        _create->hide();
    }
    setUpPage(_options.titleKey, _headerRefresh, toolbar, _box, mayCreate ? _create : nullptr);
    // The controller reruns the toolbar through this view's id; the direct call after it gives the
    // buttons their first state.
    _controller->addView(this, [this] { rebuildToolbar(); }, OrgListController::toolbarId);
    rebuildToolbar();
}

OrgListScreen::~OrgListScreen() = default;

// Derives the toolbar's whole state from the controller each time and keeps nothing between calls,
// so it can run after any change. With 3 organisations selected and one row busy, the count still
// shows but the refresh and delete buttons are both disabled.
void OrgListScreen::rebuildToolbar()
{
    const bool busy = _controller->hasBusyRows();
    // The refresh and the delete take the selected organisations the search
    // shows: what the count says.
    const int count = _controller->bulkCount();
    const bool any = count > 0;
    // The list's refresh depends on loading and busy rows, not on the selection, so it works with
    // nothing selected.
    _headerRefresh->setEnabled(!_controller->isLoading() && !busy);
    _selected->setText(listSelectionCountText(*_controller));
    _selectionRefresh->setEnabled(any && !busy);
    _selectionDelete->setEnabled(any && !busy);
    // A missing right hides the button, while an empty selection or a busy row merely disables it.
    _selectionDelete->setVisible(_controller->rights().allows(ListRights::Action::bulk));
    // The colour rule is set only while the button can be used; the empty style sheet takes it off
    // again.
    _selectionRefresh->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #43A047; }") : QString());
    _selectionDelete->setStyleSheet(any && !busy ? QStringLiteral("QToolButton { color: #DC3545; }") : QString());
    _create->setEnabled(!_controller->isCreateOrgSubmitting());
}

// Opens the search dialog and waits until it closes. The search goes to the controller; a pick
// goes to submitCreateOrgFromSearch, which closes the dialog itself and then creates the
// organisation.
QCoro::Task<void> OrgListScreen::showCreateOrgDialog()
{
    QPointer<OrgListScreen> self(this);
    // Each opening starts with the pick guard cleared, whatever an earlier dialog left behind.
    _createSubmitting = false;
    QPointer<OrgListController> controller(_controller);
    OrgSearchDialog::Search search = [controller](QString query) {
        return [](QPointer<OrgListController> controller, QString query) -> QCoro::Task<QList<Org>> {
            if (!controller) {
                // Without a controller the search simply finds nothing.
                co_return QList<Org>{};
            }
            co_return co_await controller->searchOrgsForAdd(query);
        }(controller, std::move(query));
    };
    OrgSearchDialog::Pick pick = [self](QDialog* dialog, const Org& org) {
        if (self) {
            detachTask(self->submitCreateOrgFromSearch(dialog, org));
        }
    };
    auto* dialog = new OrgSearchDialog(this, _options.pickExisting, kitTranslate(TR_KEY("admin_create_org_title")), search, pick);
    co_await KitDialogRunner::run(dialog);
    // The screen may have been destroyed while the dialog ran, so the member is written only after
    // this check.
    if (self) {
        _createSubmitting = false;
    }
}

// Takes the first pick, closes the dialog and only then sends the request, so the user does not
// wait for the create in front of the search.
QCoro::Task<void> OrgListScreen::submitCreateOrgFromSearch(QWidget* dialog, Org org)
{
    if (_createSubmitting) {
        co_return;
    }
    // Set before the dialog is accepted, so that another pick arriving while it closes is turned
    // away by the check above.
    _createSubmitting = true;
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        d->accept();
    }
    // The controller may already be creating an organisation; this pick then ends here, with the
    // dialog closed and no second request.
    if (_controller->isCreateOrgSubmitting()) {
        co_return;
    }
    QPointer<OrgListScreen> self(this);
    co_await _controller->createOrg(org);
    if (self) {
        _createSubmitting = false;
    }
}

// The organisation is taken by value so that it lives in the coroutine's frame until the
// controller's call completes.
QCoro::Task<void> OrgListScreen::refreshOrg(Org org)
{
    co_await _controller->refreshOrg(org);
}

// The confirmation gets two functions: one tells whether this organisation is busy, the other does
// the delete. Both capture the controller and copies of the data, not the screen.
QCoro::Task<void> OrgListScreen::showDeleteOrgDialog(Org org)
{
    OrgListController* c = _controller;
    const QString inn = org.inn;
    // Awaited by name: GCC 12 destroys the captures of a lambda written
    // inside a co_await expression twice.
    auto shown = confirmListDelete(
        this, c, [c, inn] { return c->isBusy(inn); }, [c, org] { return c->deleteOrg(org); },
        kitTranslate(TR_KEY("admin_delete_org_title")), kitTranslate(_options.deleteWarningKey),
        OrgListController::dialogsId);
    co_await std::move(shown);
}

QCoro::Task<void> OrgListScreen::showDeleteSelectedOrgsDialog()
{
    // The same condition that disables the toolbar's button, repeated because the method can also
    // be called directly.
    if (_controller->bulkCount() == 0 || _controller->hasBusyRows()) {
        co_return;
    }
    OrgListController* c = _controller;
    // The count in the message is taken once, as the dialog opens, whereas the busy test is a
    // function that reads the controller anew when called.
    auto shown = confirmListDelete(
        this, c, [c] { return c->hasBusyRows(); },
        deleteSelectedCall(c, &OrgListController::deleteSelectedOrgs),
        kitTranslate(TR_KEY("admin_bulk_delete")), listBulkMessage(c->bulkCount(), _options.deleteWarningKey),
        OrgListController::dialogsId);
    co_await std::move(shown);
}

std::function<AppMessageScope()> OrgListScreen::outcomeScopeOf(QPointer<OrgListController> controller)
{
    // The scope is looked up at each call of the returned function. Once the controller is gone
    // the sign-in messages' scope stands in, so the caller still gets a scope to use.
    return [controller] { return controller ? controller->outcomeScope() : SessionScope::signInMessages(); };
}

OrgRecordsDialog::Callbacks OrgListScreen::bankAccountCallbacks(OrgListController* controller)
{
    // The order must be list, create, update, remove, field. Create and update have the same type,
    // so swapping them would compile and send new accounts to the update call.
    const OrgRecordCalls<OrgBankAccount, PaginatedBankAccounts> calls{
        &OrgListController::listBankAccounts, &OrgListController::createBankAccount,
        &OrgListController::updateBankAccount, &OrgListController::deleteBankAccount, &OrgRecord::account};
    OrgRecordsDialog::Callbacks r = orgRecordCallbacks(controller, calls);
    r.outcomeScope = outcomeScopeOf(controller);
    return r;
}

OrgRecordsDialog::Callbacks OrgListScreen::branchCallbacks(OrgListController* controller)
{
    // The order matters here as it does for the bank accounts: swapped create and update calls
    // would still compile.
    const OrgRecordCalls<OrgBranch, PaginatedBranches> calls{
        &OrgListController::listBranches, &OrgListController::createBranch, &OrgListController::updateBranch,
        &OrgListController::deleteBranch, &OrgRecord::branch};
    OrgRecordsDialog::Callbacks r = orgRecordCallbacks(controller, calls);
    r.outcomeScope = outcomeScopeOf(controller);
    return r;
}

// Serves both contact dialogs with one set of callbacks, each of which chooses the e-mail or the
// phone call when it runs. Without a controller, reading gives an empty list and a change gives
// false.
OrgContactsDialog::Callbacks OrgListScreen::contactCallbacks(OrgListController* controller, OrgContactsDialog::Kind kind)
{
    OrgContactsDialog::Callbacks callbacks;
    QPointer<OrgListController> c(controller);
    callbacks.outcomeScope = outcomeScopeOf(c);
    // Whatever is not the e-mail kind is handled as phones.
    const bool email = kind == OrgContactsDialog::Kind::emails;
    callbacks.onGet = [c, email](QString inn) {
        return [](QPointer<OrgListController> c, bool email, QString inn) -> QCoro::Task<QStringList> {
            if (!c) {
                co_return QStringList{};
            }
            if (email) {
                auto call = c->getEmails(inn);
                co_return co_await std::move(call);
            }
            auto call = c->getPhones(inn);
            co_return co_await std::move(call);
        }(c, email, std::move(inn));
    };
    callbacks.onCreate = [c, email](QString inn, QString v) {
        return [](QPointer<OrgListController> c, bool email, QString inn, QString v) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            if (email) {
                auto call = c->createEmail(inn, v);
                co_return co_await std::move(call);
            }
            auto call = c->createPhone(inn, v);
            co_return co_await std::move(call);
        }(c, email, std::move(inn), std::move(v));
    };
    // An entry has no id of its own here: the old value tells which one to change, so both values
    // are passed on.
    callbacks.onUpdate = [c, email](QString inn, QString oldV, QString newV) {
        return [](QPointer<OrgListController> c, bool email, QString inn, QString oldV,
                  QString newV) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            if (email) {
                auto call = c->updateEmail(inn, oldV, newV);
                co_return co_await std::move(call);
            }
            auto call = c->updatePhone(inn, oldV, newV);
            co_return co_await std::move(call);
        }(c, email, std::move(inn), std::move(oldV), std::move(newV));
    };
    callbacks.onDelete = [c, email](QString inn, QString v) {
        return [](QPointer<OrgListController> c, bool email, QString inn, QString v) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            if (email) {
                auto call = c->deleteEmail(inn, v);
                co_return co_await std::move(call);
            }
            auto call = c->deletePhone(inn, v);
            co_return co_await std::move(call);
        }(c, email, std::move(inn), std::move(v));
    };
    return callbacks;
}

// Runs the branch dialog, then asks the controller for the count again. If it opened with 4 and
// the service then holds 5, the result is 5. No value means the controller is gone and the count
// is unknown, which is not the same as zero.
QCoro::Task<std::optional<int>> OrgListScreen::openBranches(QPointer<OrgListController> c, QWidget* context,
                                                            QString inn, int count)
{
    if (!c) {
        co_return std::nullopt;
    }
    auto* dialog = new OrgRecordsDialog(context, OrgRecordsDialog::Kind::branches, inn, count, branchCallbacks(c));
    co_await KitDialogRunner::run(dialog);
    // Checked a second time because the dialog can stay open for long and the controller may have
    // gone meanwhile.
    if (!c) {
        co_return std::nullopt;
    }
    // The count the service now holds, in the list's row and the card.
    co_return co_await c->rereadBranchCount(inn);
}

// Gathers the card's callbacks over a weak controller pointer and waits for the card to close.
// Nothing of the screen is used after that wait, so no check of the screen follows it.
QCoro::Task<void> OrgListScreen::showEditOrgDialog(Org org)
{
    QPointer<OrgListController> c(_controller);
    OrgCardDialog::Callbacks cb;
    cb.onFetchOrgData = [c](QString inn) {
        return [](QPointer<OrgListController> c, QString inn) -> QCoro::Task<std::optional<Org>> {
            if (!c) {
                co_return std::nullopt;
            }
            co_return co_await c->fetchOrgData(inn);
        }(c, std::move(inn));
    };
    cb.onSave = [c](Org o) {
        return [](QPointer<OrgListController> c, Org o) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->updateOrg(o);
        }(c, std::move(o));
    };
    // Makes the opener for one contact kind; the phone and e-mail callbacks differ in nothing but
    // that kind.
    const auto contacts = [c](OrgContactsDialog::Kind kind) {
        return [c, kind](QWidget* context, Org o) {
            return [](QPointer<OrgListController> c, OrgContactsDialog::Kind kind, QWidget* context,
                      Org o) -> QCoro::Task<std::optional<QStringList>> {
                if (!c) {
                    co_return std::nullopt;
                }
                // The callbacks and the organisation live in this coroutine's frame until the
                // contacts dialog has finished.
                OrgContactsDialog::Callbacks callbacks = contactCallbacks(c, kind);
                auto dialog = OrgContactsDialog::run(context, kind, o, callbacks);
                QStringList list = co_await std::move(dialog);
                co_return list;
            }(c, kind, context, std::move(o));
        };
    };
    // The dialog is detached and nothing comes back to the card, unlike the branches below, whose
    // new count is returned to it.
    cb.onOpenBankAccounts = [c](QWidget* context, QString inn, int count) {
        if (c) {
            detachTask(KitDialogRunner::run(
                new OrgRecordsDialog(context, OrgRecordsDialog::Kind::bankAccounts, inn, count, bankAccountCallbacks(c))));
        }
    };
    cb.onOpenBranches = [c](QWidget* context, QString inn, int count) {
        return openBranches(c, context, std::move(inn), count);
    };
    cb.onOpenEmails = contacts(OrgContactsDialog::Kind::emails);
    cb.onOpenPhones = contacts(OrgContactsDialog::Kind::phones);
    auto* dialog = new OrgCardDialog(this, org, cb);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_org_list_screen.cpp"
