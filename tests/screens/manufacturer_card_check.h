#pragma once

// A check shared by the screens that open the product form (the product
// list, the stock and supply-plan screens): the manufacturer's card offers
// the directory's phones, e-mails, branches and bank-accounts dialogs; a
// change made in the phones dialog is what the card then holds and saves,
// read again from the directory without asking the outside registry; and
// every change, the registry refresh included, needs the write rights: a
// refresh pressed without them is refused once, with the product form's
// refusal, and a card opened without them offers no refresh.

#include "support/coro.h"
#include "support/shown_dialog.h"
#include "support/wait.h"

#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_form_controllers.h"
#include "screens/shared/directory/directory_dialog_kit.h"
#include "screens/shared/directory/org_records_dialog.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/shared/directory/manufacturer_contacts.h"

#include "orgs_state.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

// The messages shown while it is installed, in place of the notifier's sink.
struct ManufacturerCardMessages : AppMessageSink {
    ManufacturerCardMessages() : before(AppTooltipNotifier::instance().sink())
    {
        AppTooltipNotifier::instance().setSink(this);
    }
    ~ManufacturerCardMessages() override { AppTooltipNotifier::instance().setSink(before); }
    void showAppMessage(const QString&, const ResolvedAppMessage& m) override
    {
        texts << m.text;
        keys << m.key.value_or(QString());
    }
    AppMessageSink* before;
    QStringList texts;
    QStringList keys;
};

// `form` is open; `mayWrite` is what the screen's controller asks for the
// member's rights.
template <typename Service>
void expectManufacturerCardReachesTheDirectorysDialogs(Service& service, ProductFormDialog* form, bool& mayWrite)
{
    using morlan::test::shownDialog;
    const std::string inn = "7700000091"; // in the directory only, not in the registry
    service.state().template with<testservice::OrgsState>([&](testservice::OrgsState& o) {
        morlan::Org known;
        known.set_inn(inn);
        known.set_ogrn("1027700000091");
        known.set_fullname("Maker");
        o.directory[inn] = known;
    });
    Org maker;
    maker.inn = QString::fromStdString(inn);
    maker.ogrn = QStringLiteral("1027700000091");
    maker.fullName = QStringLiteral("Maker");
    maker.source = QStringLiteral("db");
    form->setManufacturer(maker);
    const auto calls = [&](const char* method) {
        return service.recorder().count(std::string("/morlan.OrgsService/") + method);
    };

    auto edit = form->editManufacturer();
    OrgCardDialog* card = shownDialog<OrgCardDialog>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<QPushButton*>(QStringLiteral("admin_org_branches")));
    QPushButton* accountsButton = card->findChild<QPushButton*>(QStringLiteral("admin_org_bank_accounts"));
    ASSERT_TRUE(accountsButton);

    // A phone added in its dialog: the card takes the directory's list over.
    service.recorder().clear();
    auto phones = card->openPhones();
    OrgContactsDialog* contacts = shownDialog<OrgContactsDialog>();
    ASSERT_TRUE(contacts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !contacts->isLoading(); }, morlan::test::kWaitMs));
    morlan::test::runSync(contacts->addValue(QStringLiteral("89123456789")));
    contacts->reject();
    morlan::test::runSync(std::move(phones));
    EXPECT_EQ(calls("CreatePhone"), 1u);
    EXPECT_EQ(calls("FetchUpdate"), 0u) << "closing a contacts dialog never asks the registry";
    EXPECT_GE(calls("Get"), 1u);
    EXPECT_EQ(card->values().phones, QStringLiteral("89123456789"));

    // Without the rights nothing is changed, the registry refresh included.
    mayWrite = false;
    auto emails = card->openEmails();
    contacts = shownDialog<OrgContactsDialog>();
    ASSERT_TRUE(contacts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !contacts->isLoading(); }, morlan::test::kWaitMs));
    morlan::test::runSync(contacts->addValue(QStringLiteral("sales@maker.test")));
    EXPECT_TRUE(contacts->values().isEmpty());
    contacts->reject();
    morlan::test::runSync(std::move(emails));
    {
        ManufacturerCardMessages seen;
        morlan::test::runSync(card->doRefresh(maker.inn));
        EXPECT_EQ(seen.texts, QStringList{ManufacturerContacts::refusalText()}) << "one message, the refusal";
    }
    EXPECT_EQ(calls("CreateEmail"), 0u);
    EXPECT_EQ(calls("FetchUpdate"), 0u);
    // A bank account added without them: its form says why, not that
    // something unknown went wrong.
    accountsButton->click();
    OrgRecordsDialog* refusedAccounts = shownDialog<OrgRecordsDialog>();
    ASSERT_TRUE(refusedAccounts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refusedAccounts->isLoading(); }, morlan::test::kWaitMs));
    auto adding = refusedAccounts->doAdd();
    OrgRecordFormDialog* accountForm = shownDialog<OrgRecordFormDialog>();
    ASSERT_TRUE(accountForm);
    accountForm->field(QStringLiteral("settlementAccount"))->setText(QStringLiteral("40702810900000000001"));
    {
        ManufacturerCardMessages seen;
        morlan::test::runSync(accountForm->doSubmit());
        EXPECT_EQ(seen.texts, QStringList{ManufacturerContacts::refusalText()}) << "one message, the refusal";
        EXPECT_EQ(seen.keys, QStringList{ManufacturerContacts::refusal().key});
    }
    EXPECT_EQ(calls("CreateBankAccount"), 0u);
    accountForm->reject();
    morlan::test::runSync(std::move(adding));
    refusedAccounts->reject();
    service.recorder().clear();
    mayWrite = true;

    // The bank accounts of the directory.
    accountsButton->click();
    OrgRecordsDialog* accounts = shownDialog<OrgRecordsDialog>();
    ASSERT_TRUE(accounts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !accounts->isLoading() && calls("ListBankAccounts") == 1u; }, morlan::test::kWaitMs));
    EXPECT_FALSE(accounts->hasFailed());
    accounts->reject();

    // The card's save keeps the new phone.
    morlan::test::runSync(card->doSave());
    morlan::test::runSync(std::move(edit));

    // Opened without the rights, the card offers no refresh.
    mayWrite = false;
    auto view = form->editManufacturer();
    OrgCardDialog* readOnly = shownDialog<OrgCardDialog>();
    ASSERT_TRUE(readOnly);
    auto* refresh = readOnly->findChild<QToolButton*>(QStringLiteral("orgFill"));
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->isVisible());
    readOnly->reject();
    morlan::test::runSync(std::move(view));
    mayWrite = true;
    service.state().template with<testservice::OrgsState>([&](testservice::OrgsState& o) {
        const morlan::Org& saved = o.directory[inn];
        ASSERT_EQ(saved.phones_size(), 1);
        EXPECT_EQ(saved.phones(0), "89123456789");
    });
}
