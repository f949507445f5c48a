#pragma once

#include "core/errors/refusal_exception.h"
#include "domain/orgs/org.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_records_dialog.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class OrgListController;
class OrgsUseCases;
class QWidget;

// The openers of an organisation's phones, e-mails, branches and bank
// accounts dialogs, as an organisation card calls them. The phones and
// e-mails openers complete with the organisation's list as the directory
// holds it after the dialog (none when it is not known), so that the card
// never saves an older one back.
struct OrgContactOpeners {
    std::function<QCoro::Task<std::optional<QStringList>>(QWidget* context, Org org)> openPhones;
    std::function<QCoro::Task<std::optional<QStringList>>(QWidget* context, Org org)> openEmails;
    // Completes with the branch count the directory holds after the dialog.
    std::function<QCoro::Task<std::optional<int>>(QWidget* context, QString inn, int branchCount)> openBranches;
    std::function<QCoro::Task<void>(QWidget* context, QString inn, int bankAccountCount)> openBankAccounts;
    // Whether the member may change the organisation now (unset: may); the
    // card offers its registry refresh only then.
    std::function<bool()> mayWrite;
};

// The contact, branch and bank-account dialogs of a product's manufacturer,
// an organisation of the directory, for every screen that opens the product
// form. Reading is open to every member; each change needs the rights that
// `mayWrite` reports (the manager rights every manufacturer edit needs) and
// is refused with `refusal()` before any call otherwise. After a
// phones or e-mails dialog the organisation is read again from the
// directory only: the outside registry is never asked here.
class ManufacturerContacts : public QObject
{
    Q_OBJECT

public:
    ManufacturerContacts(std::shared_ptr<OrgsUseCases> orgs, std::function<bool()> mayWrite,
                         QObject* parent = nullptr);

    // Openers bound to this object; once it is gone they open nothing.
    OrgContactOpeners openers();
    // What a change of a manufacturer that the member may not make is
    // refused with, wherever the product form was opened: the product
    // form's own refusal, whose message follows a change of language.
    static RefusalException refusal();
    // Shows the refusal as an error.
    static void showRefusal();
    // The refusal's text in the language of the moment.
    static QString refusalText();

    QCoro::Task<std::optional<QStringList>> openContacts(QWidget* context, OrgContactsDialog::Kind kind, Org org);
    QCoro::Task<void> openRecords(QWidget* context, OrgRecordsDialog::Kind kind, QString inn, int count);
    // The branches dialog, then the branch count the directory holds.
    QCoro::Task<std::optional<int>> openBranches(QWidget* context, QString inn, int count);

private:
    std::shared_ptr<OrgsUseCases> _orgs;
    std::function<bool()> _mayWrite;
    // The directory's operations over the same organisations.
    OrgListController* _directory;
};
