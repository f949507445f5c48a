#pragma once

// A check shared by the screens that open the product form (the product
// list, the stock and supply-plan screens): the manufacturer's card offers
// the directory's phones, e-mails, branches and bank-accounts dialogs; a
// change made in the phones dialog is what the card then holds and saves,
// read again from the directory without asking the outside registry; and
// every change, the registry refresh included, needs the write rights.

#include "support/coro.h"
#include "support/shown_dialog.h"
#include "support/wait.h"

#include "screens/catalogue/product_form_dialog.h"
#include "screens/directory/org_card_dialog.h"
#include "screens/directory/org_contacts_dialog.h"
#include "screens/directory/org_form_controllers.h"
#include "screens/directory/org_records_dialog.h"

#include "orgs_state.h"

#include <QPushButton>

#include <gtest/gtest.h>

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
    morlan::test::runSync(card->doRefresh(maker.inn));
    EXPECT_EQ(calls("CreateEmail"), 0u);
    EXPECT_EQ(calls("FetchUpdate"), 0u);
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
    service.state().template with<testservice::OrgsState>([&](testservice::OrgsState& o) {
        const morlan::Org& saved = o.directory[inn];
        ASSERT_EQ(saved.phones_size(), 1);
        EXPECT_EQ(saved.phones(0), "89123456789");
    });
}
