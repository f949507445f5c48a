/*
 * Opens the phones, e-mails, branches and bank-accounts dialogs of an organisation and puts a
 * rights check before each change made in them. openers() packs these calls into functions that
 * hold a QPointer to this object, so they may outlive it. openContacts() and openRecords() take
 * the directory's callbacks, wrap create, update and delete in the check and run the dialog;
 * contacts and branch counts are then read again for the caller. The rights are asked for at each
 * change, so losing them while a dialog is open counts from the next change on.
 */
#include "screens/shared/directory/manufacturer_contacts.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/orgs/orgs_use_cases.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_list_screen.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>

// The controller is built from the member `_orgs`, since the parameter of nearly the same name has
// been moved from by then. It is a child of this object and is deleted with it.
ManufacturerContacts::ManufacturerContacts(std::shared_ptr<OrgsUseCases> orgs, std::function<bool()> mayWrite,
                                           QObject* parent)
    : QObject(parent)
    , _orgs(std::move(orgs))
    , _mayWrite(std::move(mayWrite))
    , _directory(new OrgListController(_orgs, this))
{
}

RefusalException ManufacturerContacts::refusal()
{
    return RefusalException(TR_KEY("ws_product_no_rights"));
}

void ManufacturerContacts::showRefusal()
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, refusal().key);
}

QString ManufacturerContacts::refusalText()
{
    return kitTranslate(refusal().key);
}

OrgContactOpeners ManufacturerContacts::openers()
{
    QPointer<ManufacturerContacts> self(this);
    const auto contacts = [self](OrgContactsDialog::Kind kind) {
        return [self, kind](QWidget* context, Org org) {
            // The outer lambda is no coroutine; it calls one without captures and passes
            // everything as parameters. Parameters are copied into the coroutine's frame, while
            // captures would stay in a lambda object that may be destroyed while the dialog is
            // open.
            return [](QPointer<ManufacturerContacts> self, OrgContactsDialog::Kind kind, QWidget* context,
                      Org org) -> QCoro::Task<std::optional<QStringList>> {
                if (!self) {
                    co_return std::nullopt;
                }
                co_return co_await self->openContacts(context, kind, org);
            }(self, kind, context, std::move(org));
        };
    };
    const auto branches = [self](QWidget* context, QString inn, int count) {
        return [](QPointer<ManufacturerContacts> self, QWidget* context, QString inn,
                  int count) -> QCoro::Task<std::optional<int>> {
            if (!self) {
                co_return std::nullopt;
            }
            co_return co_await self->openBranches(context, inn, count);
        }(self, context, std::move(inn), count);
    };
    const auto accounts = [self](QWidget* context, QString inn, int count) {
        return [](QPointer<ManufacturerContacts> self, QWidget* context, QString inn, int count) -> QCoro::Task<void> {
            // With this object gone the task simply completes and no dialog opens.
            if (self) {
                co_await self->openRecords(context, OrgRecordsDialog::Kind::bankAccounts, inn, count);
            }
        }(self, context, std::move(inn), count);
    };
    // Answers no when this object is gone or was given no rights function, so the card gets a
    // definite answer in both cases.
    const auto mayWrite = [self] { return self && self->_mayWrite && self->_mayWrite(); };
    return OrgContactOpeners{contacts(OrgContactsDialog::Kind::phones), contacts(OrgContactsDialog::Kind::emails),
                             branches, accounts, mayWrite};
}

QCoro::Task<std::optional<int>> ManufacturerContacts::openBranches(QWidget* context, QString inn, int count)
{
    QPointer<ManufacturerContacts> self(this);
    co_await openRecords(context, OrgRecordsDialog::Kind::branches, inn, count);
    // `_directory` is deleted together with this object, so it must not be touched if that
    // happened while the dialog was open.
    if (!self) {
        co_return std::nullopt;
    }
    co_return co_await _directory->rereadBranchCount(inn);
}

QCoro::Task<std::optional<QStringList>> ManufacturerContacts::openContacts(QWidget* context,
                                                                          OrgContactsDialog::Kind kind, Org org)
{
    QPointer<ManufacturerContacts> self(this);
    OrgContactsDialog::Callbacks cb = OrgListScreen::contactCallbacks(_directory, kind);
    // The contact operations report their own failures: a refusal too.
    const auto guarded = [self](auto call) {
        // The generic parameter list lets one wrapper serve create, update and delete, whatever
        // arguments each takes.
        return [self, call](auto... args) {
            return [](QPointer<ManufacturerContacts> self, auto call, auto... args) -> QCoro::Task<bool> {
                // A missing rights function counts as a refusal. The answer here is a bool, so the
                // message is shown at this point and false tells the dialog that nothing changed.
                if (!self || !self->_mayWrite || !self->_mayWrite()) {
                    showRefusal();
                    co_return false;
                }
                auto pending = call(args...);
                co_return co_await std::move(pending);
            }(self, call, args...);
        };
    };
    cb.onCreate = guarded(cb.onCreate);
    cb.onUpdate = guarded(cb.onUpdate);
    cb.onDelete = guarded(cb.onDelete);
    // The shared pointer keeps the use cases alive if this object is deleted during the read
    // below, and the INN has to be copied before `org` is moved into the dialog.
    const std::shared_ptr<OrgsUseCases> orgs = _orgs;
    const QString inn = org.inn;
    auto dialog = OrgContactsDialog::run(context, kind, std::move(org), cb);
    const QStringList shown = co_await std::move(dialog);
    if (!self) {
        co_return std::nullopt;
    }
    // The list the directory holds now; when it cannot be read, the list
    // the dialog ended with (the service's own, with every change it took).
    try {
        auto read = orgs->getOrg(inn);
        const Org fresh = co_await std::move(read);
        const std::optional<QStringList>& list = kind == OrgContactsDialog::Kind::emails ? fresh.emails : fresh.phones;
        // An organisation without a list gives an empty one, not nullopt: the card stores an empty
        // list but takes nullopt as unknown and keeps its own.
        co_return list.value_or(QStringList{});
    } catch (...) {
        co_return shown;
    }
}

QCoro::Task<void> ManufacturerContacts::openRecords(QWidget* context, OrgRecordsDialog::Kind kind, QString inn,
                                                    int count)
{
    OrgRecordsDialog::Callbacks cb = kind == OrgRecordsDialog::Kind::bankAccounts
                                         ? OrgListScreen::bankAccountCallbacks(_directory)
                                         : OrgListScreen::branchCallbacks(_directory);
    // The dialogs show a failure's message, a refusal too.
    QPointer<ManufacturerContacts> self(this);
    const auto guarded = [self](auto call) {
        // `value` is generic because the three callbacks may take different types after the INN;
        // both arguments are moved on into the coroutine's frame.
        return [self, call](QString i, auto value) {
            return [](QPointer<ManufacturerContacts> self, auto call, QString i, auto value) -> QCoro::Task<void> {
                // The exception is thrown inside the coroutine, so it is kept in the task and
                // comes out where the dialog awaits it, not at the call.
                if (!self || !self->_mayWrite || !self->_mayWrite()) {
                    // The dialog shows the failure it meets: this one says
                    // why.
                    throw refusal();
                }
                auto pending = call(i, value);
                co_await std::move(pending);
            }(self, call, std::move(i), std::move(value));
        };
    };
    cb.onCreate = guarded(cb.onCreate);
    cb.onUpdate = guarded(cb.onUpdate);
    cb.onDelete = guarded(cb.onDelete);
    // No member is used after this await, so unlike in openBranches() no check of `self` has to
    // follow.
    co_await KitDialogRunner::run(new OrgRecordsDialog(context, kind, std::move(inn), count, cb));
}

#include "moc_manufacturer_contacts.cpp"
