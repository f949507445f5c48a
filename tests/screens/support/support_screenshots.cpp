// Screenshots of the support screens for a person to look at, written to
// the folder in SHOTS (default: the current folder). Run under Xvfb:
//   SHOTS=/tmp/shots xvfb-run -a build/ci/tests/screens/support/support_screenshots

#include "support_fixture.h"

#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "screens/support/create_issue_controller.h"
#include "screens/support/create_issue_dialog.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/issue_list_controller.h"
#include "screens/support/issue_list_screen.h"
#include "ui/theme/app_style.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using morlan::test::runSync;

namespace {

QString shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("SHOTS", QStringLiteral("."));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

class SupportShots : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        AppStyle::init();
        runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        IssueCardServices s = servicesAs(userId, true, true);
        IssueCardServices::current() = [s] { return s; };
        host.resize(1280, 860);
        host.show();
    }
    void TearDown() override
    {
        IssueCardServices::current() = [] { return IssueCardServices::application(); };
        LocalStorage::close();
        SupportFixture::TearDown();
    }
    void save(const QString &name)
    {
        QTest::qWait(300);
        host.grab().save(shot(name));
    }
    QTemporaryDir prefs;
    QWidget host;
};

} // namespace

TEST_F(SupportShots, CardFilesAndLists)
{
    const UserIssue issue = createAsBob(QStringLiteral("Stock balance differs after the inventory count"));
    createAsBob(QStringLiteral("Printer does not print labels"));
    const UserIssue third = createAsBob(QStringLiteral("Scanner beeps twice"));
    runSync(issues->resolve({}, third.id, QStringLiteral("Firmware updated")));
    runSync(issues->addComment(QStringLiteral("Thanks, we are looking into it.\n\n- which **warehouse**?\n- which date?"),
                               {IssueAttachment{QStringLiteral("checklist.txt"), "1. count\n2. compare\n"}},
                               issue.id));
    signInAs(bobId);
    runSync(issues->addComment(QStringLiteral("Main warehouse, *yesterday* evening."),
                               {IssueAttachment{QStringLiteral("count.csv"), "sku;qty\nM8;120\n"}}, issue.id));
    signIn();

    {
        auto *card = new IssueCardDialog(&host, true, issue.id, std::nullopt);
        card->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->polling(); }, 5000));
        save(QStringLiteral("issue_card.png"));
        showIssueRemoteFilesDialog(card, card->controller()->issue()->openingFiles(), issue.id);
        save(QStringLiteral("issue_files.png"));
        for (QWidget *w : host.findChildren<IssueFilesDialog *>())
            static_cast<QDialog *>(w)->reject();
        card->reject();
        QTest::qWait(100);
    }
    {
        auto *admin = new IssueListScreen(true, &host);
        admin->setGeometry(host.rect());
        admin->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return admin->controller()->items.size() == 2; }, 5000));
        admin->controller()->setSelected(issue.id, true);
        save(QStringLiteral("admin_issues.png"));
        delete admin;
    }
    {
        signInAs(bobId);
        IssueCardServices s = servicesAs(bobId, false, false);
        IssueCardServices::current() = [s] { return s; };
        auto *mine = new IssueListScreen(false, &host);
        mine->setGeometry(host.rect());
        mine->show();
        runSync(mine->controller()->toggleStatus(QStringLiteral("resolved")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return mine->controller()->items.size() == 3; }, 5000));
        save(QStringLiteral("my_issues.png"));
        auto *card = new IssueCardDialog(&host, std::nullopt, issue.id, std::nullopt);
        card->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->polling(); }, 5000));
        save(QStringLiteral("issue_card_reporter.png"));
        card->reject();
        CreateIssueController::Env env;
        env.services = s;
        env.buildArchive = [](QString) -> QCoro::Task<SupportLogArchive> {
            co_return SupportLogArchive{QStringLiteral("morlan-logs-20261214.zip"), QByteArray(2048, 'z')};
        };
        auto *create = new CreateIssueDialog(&host, new CreateIssueController(env));
        create->show();
        create->summaryField()->setText(QStringLiteral("Cannot print the supply plan"));
        save(QStringLiteral("create_issue.png"));
        create->reject();
        delete mine;
    }
}
