#pragma once

#include "domain/orgs/org.h"
#include "screens/shared/directory/org_form_controllers.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QHash>

#include <functional>
#include <optional>

class DirSaveCancelPair;
class DirStyledField;
class KitProgressRing;
class QToolButton;

// The organisation card: requisites, director, addresses, branch count and
// dates of one organisation, a refill from the outside registry, and the
// buttons of its phones, e-mails, branches and bank accounts. It reaches
// the service only through the caller's callbacks.
class OrgCardDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    struct Callbacks
    {
        // The refresh from the outside registry: the organisation read
        // again, or none, having told the user why (its refusal or failure,
        // a registry that does not know the INN). Absent: the refresh is
        // not offered.
        std::function<QCoro::Task<std::optional<Org>>(QString inn)> onFetchOrgData;
        std::function<QCoro::Task<bool>(Org org)> onSave;
        // The contact dialogs complete with the organisation's list as the
        // service holds it after the dialog (none when unknown); the card
        // takes it over, so a save never writes back an older list.
        using ContactsOpener = std::function<QCoro::Task<std::optional<QStringList>>(QWidget* context, Org org)>;
        ContactsOpener onOpenPhones;
        ContactsOpener onOpenEmails;
        // Absent: the button is not shown. The branches dialog completes
        // with the organisation's branch count as the service holds it
        // afterwards (none when unknown); the card takes it over, so a save
        // never writes back an older count.
        std::function<QCoro::Task<std::optional<int>>(QWidget* context, QString inn, int count)> onOpenBranches;
        std::function<void(QWidget* context, QString inn, int count)> onOpenBankAccounts;
    };

    OrgCardDialog(QWidget* context, Org org, Callbacks callbacks);

    const Org& openedOrg() const { return _opened; }
    // The fields' texts as they stand (hidden ones included).
    OrgFormControllers values() const;
    DirStyledField* field(const QString& name) const { return _fields.value(name); }
    DirSaveCancelPair* buttons() const { return _buttons; }
    bool isSaving() const { return _saving; }
    bool isRefreshing() const { return _refreshing; }

    QCoro::Task<void> doRefresh(QString inn);
    QCoro::Task<void> doSave();
    QCoro::Task<void> openPhones();
    QCoro::Task<void> openEmails();
    QCoro::Task<void> openBranches();

private:
    using ContactsOpener = Callbacks::ContactsOpener;

    void fill(const OrgFormControllers& values);
    // The phones or e-mails dialog (`open`, a copy: the card may go while
    // it is open) over the card's list, which it takes over afterwards.
    QCoro::Task<void> openContacts(ContactsOpener open, QString OrgFormControllers::*hidden,
                                   std::optional<QStringList> Org::*opened);

    Org _opened;
    Callbacks _callbacks;
    // The values without a field: okved .. okfs, phones, emails.
    OrgFormControllers _hidden;
    QHash<QString, DirStyledField*> _fields;
    DirSaveCancelPair* _buttons = nullptr;
    QToolButton* _refreshButton = nullptr;
    KitProgressRing* _refreshRing = nullptr;
    bool _saving = false;
    bool _refreshing = false;
};
